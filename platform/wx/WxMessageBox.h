#pragma once

#include <string>

#include "platform/MessageBoxStyle.h"

class wxWindow;

// A message box with the warning icon and buttons labelled in Russian;
// returns kIdOk, kIdYes or kIdNo.
int ShowWxMessageBox(wxWindow* parent, const std::string& caption, const std::string& text,
                     MessageBoxButtons buttons);
