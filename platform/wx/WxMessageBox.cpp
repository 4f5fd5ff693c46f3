#include "platform/wx/WxMessageBox.h"

#include <wx/generic/msgdlgg.h>

#include "platform/wx/Windows1251.h"

int ShowWxMessageBox(wxWindow* parent, const std::string& caption, const std::string& text,
                     MessageBoxButtons buttons) {
    // The generic box, since GTK's own shows no icon.
    bool yesNo = buttons == kMessageBoxYesNo;
    wxGenericMessageDialog box(parent, Windows1251ToScreenText(text),
                               Windows1251ToScreenText(caption),
                               (yesNo ? wxYES_NO : wxOK) | wxICON_WARNING | wxCENTRE);
    if (yesNo) {
        box.SetYesNoLabels(Windows1251ToWx("Да"), Windows1251ToWx("Нет"));
    } else {
        box.SetOKLabel(Windows1251ToWx("ОК"));
    }
    int answer = box.ShowModal();
    if (!yesNo) {
        return kIdOk;
    }
    // Closing the question any other way than by Yes counts as No.
    return answer == wxID_YES ? kIdYes : kIdNo;
}
