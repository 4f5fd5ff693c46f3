#include "platform/wx/WxMessageBox.h"

#include "platform/wx/CWxMessageBox.h"
#include "platform/wx/Windows1251.h"

int ShowWxMessageBox(wxWindow* parent, const std::string& caption, const std::string& text,
                     MessageBoxButtons buttons) {
    bool yesNo = buttons == kMessageBoxYesNo;
    CWxMessageBox box(parent, Windows1251ToScreenText(caption), Windows1251ToScreenText(text),
                      yesNo);
    int answer = box.ShowModal();
    if (!yesNo) {
        return kIdOk;
    }
    // Closing the question any other way than by Yes counts as No.
    return answer == wxID_YES ? kIdYes : kIdNo;
}
