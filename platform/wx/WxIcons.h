#pragma once

#include <wx/bitmap.h>
#include <wx/iconbndl.h>

struct CIconResource;

// The icon's picture at the sizes a window manager asks for.
wxIconBundle IconBundleFromResource(const CIconResource& icon);
// The icon's picture scaled to fit `size`, keeping its proportions.
wxBitmap BitmapFromResource(const CIconResource& icon, const wxSize& size);
