/*
 * Opens the main window on shop folders that cannot be loaded and checks that one message comes
 * first and an empty but usable window follows. Each case prepares its folder and queues the
 * expected message before RunMainWindow, because the message appears while the window is still
 * starting.
 */
#include <wx/choice.h>
#include <wx/listctrl.h>

#include "platform/ProgramPath.h"
#include "tests/support/Messages.h"
#include "tests/wx/WindowTest.h"

// A start-up that fails shows its message before the window, and the window
// opens after it all the same, with every list empty.
struct StartUpCase {
    const char* name;
    const char* settings;  // shop.ini; null for none
    // A file of zero bytes is a valid SQLite database without tables, so opening it works and the
    // first query fails.
    bool emptyDatabaseFile;
    const char* messagePrefix;
};

class StartUpTest : public WindowTest, public ::testing::WithParamInterface<StartUpCase> {};

TEST_P(StartUpTest, ShowsItsMessageAndThenTheWindowWithEmptyLists) {
    const StartUpCase& startUp = GetParam();
    if (startUp.settings != nullptr) {
        WriteSettings(startUp.settings);
    }
    if (startUp.emptyDatabaseFile) {
        m_folder.WriteFile("shop.db", "");
    }
    // Shows that the script, and with it the checks inside the window, really ran.
    bool windowSeen = false;
    ExpectBoxStartingWith(startUp.messagePrefix);
    RunMainWindow([&](CWindowDriver& driver) {
        windowSeen = true;
        EXPECT_EQ(dynamic_cast<wxChoice*>(driver.Control(IDC_GROUP_LIST))->GetCount(), 0u);
        EXPECT_EQ(driver.List(IDC_GOODS_LIST)->GetItemCount(), 0);
        EXPECT_EQ(driver.List(IDC_CHOSEN_LIST)->GetItemCount(), 0);
        EXPECT_EQ(wxWindow::FindFocus(), driver.Control(IDC_GROUP_LIST));
    });
    EXPECT_TRUE(windowSeen);
    ASSERT_EQ(m_boxes.size(), 1u);
    const WindowTest::ShownBox& box = m_boxes[0];
    // Something must follow the fixed beginning, so that the message also gives a reason.
    EXPECT_GT(box.text.size(), std::string(startUp.messagePrefix).size());
    EXPECT_EQ(box.caption, GetApplicationName());
    EXPECT_EQ(box.buttons, kMessageBoxOk);
    // The message comes before the window is on screen, so there is no visible owner at that
    // moment.
    EXPECT_FALSE(box.ownerShown);
    EXPECT_FALSE(box.busyCursor);
    // The dialog object outlives its window, so the storage lists can still be read here.
    EXPECT_EQ(List(IDC_GROUP_LIST).GetCount(), 0);
    EXPECT_EQ(List(IDC_GOODS_LIST).GetCount(), 0);
}

// "ServerRefuses" relies on nothing listening on port 1 of the local machine. The last argument
// turns the case names into test names, so they may hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    StartUp, StartUpTest,
    ::testing::Values(StartUpCase{"NoTables", nullptr, true, kGroupListFailed},
                      StartUpCase{"NoShopFileAtAll", nullptr, false, kGroupListFailed},
                      StartUpCase{
                          "ServerRefuses",
                          "[General]\r\nNETWORK MODE=1\r\nFIREBIRD SERVER ADDRESS=127.0.0.1/1\r\n",
                          false, kConnectionFailed}),
    [](const ::testing::TestParamInfo<StartUpCase>& info) { return info.param.name; });
