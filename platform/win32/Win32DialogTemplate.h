#pragma once

#include "platform/win32/CWin32TemplateWriter.h"

struct CDialogTemplate;

// The dialog data as a Windows dialog template: the same controls, ids,
// places, tab order and styles. The list boxes are drawn by the face from the
// layer's own storage (owner-drawn, without data of their own), so they take
// no sorted style; entries are always inserted at their place anyway.
void WriteDialogTemplate(const CDialogTemplate& dialogTemplate, CWin32TemplateWriter& writer);
