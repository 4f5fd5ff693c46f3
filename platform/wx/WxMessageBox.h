#pragma once

#include <string>

#include "platform/MessageBoxStyle.h"

class wxWindow;

// A message box with the warning icon and buttons labelled in Russian;
// returns kIdOk, kIdYes or kIdNo.
int ShowWxMessageBox(wxWindow* parent, const std::string& caption, const std::string& text,
                     MessageBoxButtons buttons);

// Once the toolkit is idle, builds the icon and button of the next OK box
// over `parent`, hidden, so that ShowWxMessageBox over that parent has only
// the message left to lay out. One such box waits at a time.
void PrepareWxMessageBoxWhenIdle(wxWindow* parent);
