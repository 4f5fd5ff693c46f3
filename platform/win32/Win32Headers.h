#pragma once

// windows.h for the face, without the macros that would rename the layer's
// own names (CDialog::MessageBox, GetModuleFileName).
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#undef MessageBox
#undef GetModuleFileName
