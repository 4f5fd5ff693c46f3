/*
 * Checks the keyboard and the ways of closing on the real main window, with the demo shop written
 * anew for each test. Each script runs while the window is modal, sends input through the driver
 * and waits for list counts, selections or message boxes. What must not happen, such as a second
 * convert command, is given time to happen before the check. Results in the database are read
 * after the run has ended.
 */
#include <wx/listctrl.h>

#include "platform/wx/CWxDialogWindow.h"
#include "tests/support/FileBytes.h"
#include "tests/support/Messages.h"
#include "tests/wx/WindowTest.h"
#include "tools/demoshop/DemoShop.h"

namespace {

// Puts the first good of the whole catalogue into the chosen list.
void ChooseFirstGood(CWindowDriver& driver, CListControl& chosen) {
    // The click selects the row that the button then moves. A failed assertion leaves only this
    // helper, and the calling script goes on.
    driver.ClickListRow(IDC_GOODS_LIST, 0);
    driver.Click(IDC_MOVE_TO_CHOSEN);
    ASSERT_TRUE(CWindowDriver::WaitUntil([&] { return chosen.GetCount() == 1; }));
}

}  // namespace

class KeysTest : public WindowTest {
protected:
    // The shop must be written before a test opens the main window.
    void SetUp() override {
        WindowTest::SetUp();
        WriteShop(DemoShop());
    }
};

// Enter where no push button has the focus is the convert command, once.
class EnterConverts : public KeysTest, public ::testing::WithParamInterface<int> {};

TEST_P(EnterConverts, OnceAndMovesNothing) {
    const int focused = GetParam();
    std::string chosenId;
    ExpectBox(kConverted);
    RunMainWindow([&](CWindowDriver& driver) {
        ChooseFirstGood(driver, List(IDC_CHOSEN_LIST));
        // Read before Enter is pressed, because the conversion empties the chosen list and the id
        // is needed for the query afterwards.
        chosenId = std::to_string(List(IDC_CHOSEN_LIST).GetItemData(0));
        // The group list is a drop-down, not a list control, so it has no rows for ClickListRow
        // and is focused directly.
        if (focused == IDC_GROUP_LIST) {
            driver.Control(IDC_GROUP_LIST)->SetFocus();
        } else {
            driver.ClickListRow(focused, 0);
        }
        // Without this check a lost focus would let the test pass for the wrong control.
        ASSERT_EQ(wxWindow::FindFocus(), driver.Control(focused));
        // Counted after the first good has left the list, so an Enter that also moved a good would
        // change the number.
        int goods = List(IDC_GOODS_LIST).GetCount();
        driver.PressKey(WXK_RETURN);
        ASSERT_TRUE(WaitForBoxes(1));
        // Long enough for a second command from an activation or a default
        // button to have come.
        CWindowDriver::Settle(800);
        EXPECT_EQ(List(IDC_GOODS_LIST).GetCount(), goods);
        EXPECT_EQ(List(IDC_CHOSEN_LIST).GetCount(), 0);
        EXPECT_TRUE(driver.Window()->IsModal());
    });
    EXPECT_EQ(QueryShop("SELECT good_type FROM goods WHERE id=" + chosenId), "1");
}

INSTANTIATE_TEST_SUITE_P(Keys, EnterConverts,
                         ::testing::Values(IDC_GROUP_LIST, IDC_GOODS_LIST, IDC_CHOSEN_LIST));

TEST_F(KeysTest, EnterWithNothingChosenTellsSoOnce) {
    ExpectBox(kNothingChosen);
    RunMainWindow([&](CWindowDriver& driver) {
        driver.PressKey(WXK_RETURN);
        ASSERT_TRUE(WaitForBoxes(1));
        // Leaves time for a second box to appear after the expected one.
        CWindowDriver::Settle(800);
    });
}

TEST_F(KeysTest, EnterOnAPushButtonPressesThatButton) {
    RunMainWindow([&](CWindowDriver& driver) {
        driver.ClickListRow(IDC_GOODS_LIST, 0);
        driver.Control(IDC_MOVE_TO_CHOSEN)->SetFocus();
        driver.PressKey(WXK_RETURN);
        ASSERT_TRUE(WaitForCount(IDC_CHOSEN_LIST, 1));
        // The good just moved is taken back without a new click in the chosen list, so the test
        // relies on it being selected there after the move.
        driver.Control(IDC_MOVE_TO_GOODS)->SetFocus();
        driver.PressKey(WXK_RETURN);
        ASSERT_TRUE(WaitForCount(IDC_CHOSEN_LIST, 0));
        CWindowDriver::Settle(500);
    });
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(KeysTest, ArrowKeysMoveTheSelectionOfAList) {
    RunMainWindow([&](CWindowDriver& driver) {
        driver.ClickListRow(IDC_GOODS_LIST, 0);
        // From row 0, two presses must end at index 2; End must then reach the last index, which
        // is the count less one.
        driver.PressKey(WXK_DOWN);
        driver.PressKey(WXK_DOWN);
        EXPECT_TRUE(
            CWindowDriver::WaitUntil([&] { return List(IDC_GOODS_LIST).GetCurSel() == 2; }));
        driver.PressKey(WXK_END);
        EXPECT_TRUE(CWindowDriver::WaitUntil([&] {
            return List(IDC_GOODS_LIST).GetCurSel() == List(IDC_GOODS_LIST).GetCount() - 1;
        }));
    });
}

// Every way of closing ends the run as a cancel, without a question, and
// leaves the database as it was, also with goods chosen.
enum class CloseWay { Escape, CloseButton, CloseBox };

class ClosingEnds : public KeysTest, public ::testing::WithParamInterface<CloseWay> {};

TEST_P(ClosingEnds, WithoutAQuestionAndTheDatabaseUntouched) {
    // The whole file is compared, so even a write that leaves the goods unchanged would show. The
    // empty check keeps an unreadable file from matching itself.
    const std::string before = ReadFileBytes(DatabasePath());
    ASSERT_FALSE(before.empty());
    bool closed = false;
    int result = RunMainWindow([&](CWindowDriver& driver) {
        ChooseFirstGood(driver, List(IDC_CHOSEN_LIST));
        switch (GetParam()) {
            case CloseWay::Escape:
                // Puts the focus in a list, so that Escape is tried away from the push buttons.
                driver.ClickListRow(IDC_CHOSEN_LIST, 0);
                driver.PressKey(WXK_ESCAPE);
                break;
            case CloseWay::CloseButton:
                driver.Click(kIdCancel);
                break;
            case CloseWay::CloseBox:
                // The window manager's close, as from the title bar.
                driver.PressKeyWith(WXK_F4, wxMOD_ALT);
                break;
        }
        closed = CWindowDriver::WaitUntil([&] { return !driver.Window()->IsModal(); });
    });
    EXPECT_TRUE(closed);
    EXPECT_EQ(result, kIdCancel);
    EXPECT_TRUE(m_boxes.empty());
    // The dialog is destroyed before the file is read again, so anything it writes on its way out
    // is caught too.
    m_dialog.reset();
    // Compared inside EXPECT_TRUE so that a failure does not print the database's bytes.
    EXPECT_TRUE(ReadFileBytes(DatabasePath()) == before);
}

INSTANTIATE_TEST_SUITE_P(Keys, ClosingEnds,
                         ::testing::Values(CloseWay::Escape, CloseWay::CloseButton,
                                           CloseWay::CloseBox));
