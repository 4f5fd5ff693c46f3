/*
 * Opens the about box through the context menu with simulated input and checks that it is modal
 * over the main window, shows an icon and closes by its button. The main script makes the right
 * click, and a queue of timer steps does the rest, because the menu and the nested dialog run
 * loops of their own. The steps store what they see in locals, which are checked after the main
 * window has ended.
 */
#include <wx/button.h>
#include <wx/statbmp.h>
#include <wx/uiaction.h>

#include "platform/wx/CWxDialogWindow.h"
#include "tests/wx/CStepTimer.h"
#include "tests/wx/WindowTest.h"
#include "tools/demoshop/DemoShop.h"

namespace {

// Gives null unless the dialog is both on screen and active, so a box that is still opening does
// not count yet.
CWxDialogWindow* ActiveDialogOfTemplate(int templateId) {
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<CWxDialogWindow*>(window);
        if (dialog != nullptr && dialog->Dialog().Template().id == templateId &&
            dialog->IsShownOnScreen() && dialog->IsActive()) {
            return dialog;
        }
    }
    return nullptr;
}

bool ShowsAnIcon(wxWindow* window) {
    for (wxWindow* child : window->GetChildren()) {
        auto* bitmap = dynamic_cast<wxStaticBitmap*>(child);
        if (bitmap != nullptr && bitmap->GetBitmap().IsOk()) {
            return true;
        }
    }
    return false;
}

}  // namespace

class AboutBoxTest : public WindowTest {
protected:
    // A step that acts once `ticks` timer ticks have passed, for a menu that
    // has no window the test can see.
    CStepTimer::Step After(int ticks, std::function<void()> action) {
        // The count is shared, so copies of the step go on counting together. With 8 ticks the
        // first seven calls return false and the eighth acts, about 400 ms after the step's turn
        // came.
        auto left = std::make_shared<int>(ticks);
        return [left, action] {
            if (--*left > 0) {
                return false;
            }
            action();
            return true;
        };
    }

    wxUIActionSimulator m_simulator;
};

// GTK has no window menu a program may extend: the about entry stands in a
// context menu of the window, after a separator.
TEST_F(AboutBoxTest, OpensFromTheContextMenuModallyAndClosesByItsButton) {
    WriteShop(DemoShop());
    wxString title;
    bool nested = false;
    bool icon = false;
    bool focusOnButton = false;
    CStepTimer steps;
    steps.Add(After(8, [this] { m_simulator.Char(WXK_DOWN); }));
    steps.Add(After(2, [this] { m_simulator.Char(WXK_RETURN); }));
    steps.Add([&] {
        CWxDialogWindow* about = ActiveDialogOfTemplate(IDD_ABOUTBOX);
        if (about == nullptr) {
            return false;
        }
        // The state has to be read before Return is sent, as that key closes the box.
        title = about->GetTitle();
        nested = about->IsModal() && about->GetParent() != nullptr &&
                 static_cast<wxDialog*>(about->GetParent())->IsModal();
        icon = ShowsAnIcon(about);
        focusOnButton = wxWindow::FindFocus() == about->FindWindow(kIdOk);
        m_simulator.Char(WXK_RETURN);
        return true;
    });
    // The queue empties only when the box is gone, so waiting for IsDone also waits for the close.
    steps.Add([] { return ActiveDialogOfTemplate(IDD_ABOUTBOX) == nullptr; });
    RunMainWindow([&](CWindowDriver& driver) {
        CWxDialogWindow* window = driver.Window();
        // The timer must run before the click, since the menu may hold up the script until it
        // closes.
        steps.Begin();
        // The background between the two lists.
        driver.RightClickAt(
            window->ClientToScreen(window->ConvertDialogToPixels(wxPoint(165, 120))));
        EXPECT_TRUE(CWindowDriver::WaitUntil([&] { return steps.IsDone(); }, 15000));
        EXPECT_TRUE(window->IsModal());
        EXPECT_EQ(ActiveDialogOfTemplate(IDD_ZOLVAND_DIALOG), window);
    });
    // Needed when the wait timed out with steps left; a finished queue has already stopped its
    // timer.
    steps.Stop();
    EXPECT_EQ(title, W("О проекте Zolvand"));
    EXPECT_TRUE(nested);
    EXPECT_TRUE(icon);
    EXPECT_TRUE(focusOnButton);
    EXPECT_TRUE(m_boxes.empty());
}
