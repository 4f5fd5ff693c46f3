/*
 * Checks that the cursor is busy in a command handler before and after a message box, but not
 * while the box is up. The probe dialog notes the state on both sides of its box, and the
 * fixture's record of the box supplies the state in between.
 */
#include <wx/utils.h>

#include "platform/Dialog.h"
#include "tests/wx/WindowTest.h"

namespace {

const int kProbeButton = 1000;

const CDialogTemplate kProbeTemplate = {
    1,
    "Probe",
    100,
    40,
    "MS Shell Dlg",
    8,
    kDialogCaption | kDialogSysMenu,
    {{kProbeButton, ControlKind::PushButton, 10, 10, 50, 14, "Probe", kStyleTabStop}},
};

// Notes whether the cursor is busy while its handler runs, around a message
// box that it shows.
class CProbeDialog : public CDialog {
public:
    explicit CProbeDialog(IDialogHost& host) : CDialog(host, kProbeTemplate) {}

    void OnCommand(int id, int notification) override {
        if (id == kProbeButton) {
            busyBefore = wxIsBusy();
            MessageBox("probe");
            busyAfter = wxIsBusy();
            return;
        }
        CDialog::OnCommand(id, notification);
    }

    bool busyBefore = false;
    bool busyAfter = false;
};

}  // namespace

using BusyCursorTest = WindowTest;

TEST_F(BusyCursorTest, ShowsWhileAHandlerRunsButNotWhileItsMessageBoxIsUp) {
    CProbeDialog probe(m_host);
    ExpectBox("probe");
    // Queued before DoModal, which blocks; the script then runs inside the dialog's loop.
    wxTheApp->CallAfter([&] {
        CWindowDriver driver(m_host, probe);
        if (driver.WaitForWindow()) {
            driver.Click(kProbeButton);
            EXPECT_TRUE(WaitForBoxes(1));
        } else {
            ADD_FAILURE() << "the probe window did not come up";
        }
        EXPECT_FALSE(wxIsBusy());
        // Reached on both branches, because DoModal returns only once the dialog is ended.
        probe.EndDialog(kIdCancel);
    });
    probe.DoModal();
    EXPECT_TRUE(probe.busyBefore);
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_FALSE(m_boxes[0].busyCursor);
    EXPECT_TRUE(probe.busyAfter);
}
