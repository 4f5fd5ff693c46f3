/*
 * Shows a modal message box, taking one built beforehand when its parent and buttons match, and
 * afterwards queues the building of the next, so that a later call may only need to fill in the
 * message.
 */
#include "platform/wx/WxMessageBox.h"

#include <memory>

#include <wx/app.h>
#include <wx/weakref.h>

#include "platform/wx/CWxMessageBox.h"
#include "platform/wx/Windows1251.h"

namespace {

// The box PrepareWxMessageBoxWhenIdle built last; gone with its parent.
wxWeakRef<CWxMessageBox> g_preparedBox;

// On a mismatch the prepared box stays for a later call; on a match the weak reference lets go and
// the caller owns the box.
std::unique_ptr<CWxMessageBox> TakePreparedBox(wxWindow* parent, bool yesNo) {
    CWxMessageBox* box = g_preparedBox.get();
    if (box == nullptr || box->GetParent() != parent || box->IsYesNo() != yesNo) {
        return nullptr;
    }
    g_preparedBox.Release();
    return std::unique_ptr<CWxMessageBox>(box);
}

void PrepareWxMessageBox(wxWindow* parent) {
    if (g_preparedBox.get() != nullptr) {
        if (g_preparedBox->GetParent() == parent) {
            return;
        }
        delete g_preparedBox.get();
    }
    // Only the OK kind is prepared, so a yes/no question builds its own. Until taken, the box
    // belongs to its parent window.
    g_preparedBox = new CWxMessageBox(parent, false);
}

}  // namespace

int ShowWxMessageBox(wxWindow* parent, const std::string& caption, const std::string& text,
                     MessageBoxButtons buttons) {
    bool yesNo = buttons == kMessageBoxYesNo;
    std::unique_ptr<CWxMessageBox> box = TakePreparedBox(parent, yesNo);
    if (box == nullptr) {
        box.reset(new CWxMessageBox(parent, yesNo));
    }
    box->SetMessage(Windows1251ToScreenText(caption), Windows1251ToScreenText(text));
    int answer = box->ShowModal();
    box.reset();
    PrepareWxMessageBoxWhenIdle(parent);
    if (!yesNo) {
        return kIdOk;
    }
    // Closing the question any other way than by Yes counts as No.
    return answer == wxID_YES ? kIdYes : kIdNo;
}

void PrepareWxMessageBoxWhenIdle(wxWindow* parent) {
    if (parent == nullptr || wxTheApp == nullptr) {
        return;
    }
    // The parent may be gone before the queued call runs; the weak reference then reads null and
    // nothing is built.
    wxWeakRef<wxWindow> target(parent);
    wxTheApp->CallAfter([target] {
        if (target.get() != nullptr && !target->IsBeingDeleted()) {
            PrepareWxMessageBox(target.get());
        }
    });
}
