/*
 * Drives the tool with keys and mouse clicks sent through one shared desktop, and reads the
 * outcome from screen snapshots and from shop.db. A test writes a shop, starts the tool on the
 * same folder, waits for a window, acts, and takes a new snapshot, since a snapshot does not
 * follow later changes. The desktop pointer must be set before the tool is started or input is
 * sent. A failed wait is recorded and the helper still returns, so its screen may not show the
 * window asked for.
 */
#include "tests/windows/wine/WineTest.h"

#include <fstream>

#include "tests/windows/wine/SQLiteShell.h"

CWineDesktop* CWineTest::s_desktop = nullptr;

namespace {

const char kMessageCaption[] = "Zolvand";

}  // namespace

void CWineTest::WriteShop(const CShopDatabaseBuilder& shop, const std::string& folder) {
    std::string target = folder.empty() ? Folder() : folder;
    std::string error;
    ASSERT_TRUE(shop.WriteSQLiteFile(target + "/shop.db", error)) << error;
    // Binary mode keeps the \r\n pairs as written. The temporary stream closes at the end of the
    // statement, so the file is complete before the tool can be started.
    std::ofstream(target + "/shop.ini", std::ios::binary) << "[General]\r\nNETWORK MODE=0\r\n";
}

std::unique_ptr<CZolvandUnderWine> CWineTest::Start(const std::string& folder) {
    auto tool = std::make_unique<CZolvandUnderWine>(*s_desktop, folder.empty() ? Folder() : folder);
    std::string error;
    EXPECT_TRUE(tool->Start(error)) << error;
    return tool;
}

CScreen CWineTest::MainWindow(CZolvandUnderWine& tool) {
    CScreen screen;
    EXPECT_TRUE(tool.WaitForActive(CZolvandUnderWine::kMainTitle, screen))
        << "the main window is not the active window:\n"
        << screen.Describe();
    return screen;
}

CScreen CWineTest::MessageBox(CZolvandUnderWine& tool) {
    CScreen screen;
    EXPECT_TRUE(tool.WaitForActive(kMessageCaption, screen))
        << "no message box is the active window:\n"
        << screen.Describe();
    return screen;
}

std::string CWineTest::MessageText(const CScreen& screen) {
    const CScreen::Window* box = screen.Find(kMessageCaption);
    if (box == nullptr) {
        return std::string();
    }
    // An edit's text wins over the static texts. Without a box on the screen the result is an
    // empty string, not a failure.
    for (const CScreen::Item& control : box->controls) {
        if (control.Field("class") == "Edit") {
            return control.Field("text");
        }
    }
    return box->StaticTexts();
}

CScreen CWineTest::Answer(CZolvandUnderWine& tool, const std::string& key) {
    Keys({key});
    CScreen screen;
    EXPECT_TRUE(tool.WaitFor(
        [](const CScreen& seen) {
            // Both conditions are needed: between the box closing and the main window becoming
            // active, a next key could go astray.
            const CScreen::Window* main = seen.Find(CZolvandUnderWine::kMainTitle);
            return seen.Find(kMessageCaption) == nullptr && main != nullptr &&
                   main->Number("active") == 1;
        },
        screen))
        << "the message box did not close:\n"
        << screen.Describe();
    return screen;
}

void CWineTest::Keys(const std::vector<std::string>& keys) {
    std::string error;
    EXPECT_TRUE(s_desktop->Keys(keys, error)) << error;
}

void CWineTest::Click(const CScreen::Item& control) {
    std::string error;
    EXPECT_TRUE(s_desktop->Click(control.Number("x") + control.Number("width") / 2,
                                 control.Number("y") + control.Number("height") / 2, error))
        << error;
}

void CWineTest::ClickRow(const CScreen::Item& list, int row) {
    int rowHeight = list.Number("rowheight");
    // Rows are counted from the first one shown: row 7 with top 5 and a row height of 16 is
    // clicked at y + 1 + 32 + 8.
    int shown = row - list.Number("top");
    ASSERT_GT(rowHeight, 0) << "not a list box";
    ASSERT_GE(shown, 0);
    std::string error;
    // The border is a pixel wide.
    EXPECT_TRUE(s_desktop->Click(list.Number("x") + list.Number("width") / 3,
                                 list.Number("y") + 1 + shown * rowHeight + rowHeight / 2, error))
        << error;
}

const CScreen::Item& CWineTest::MainControl(const CScreen& screen, int id) {
    // Static, because the function returns a reference that must outlive the call.
    static const CScreen::Item none;
    const CScreen::Window* main = screen.Find(CZolvandUnderWine::kMainTitle);
    return main == nullptr ? none : main->Control(id);
}

std::string CWineTest::Query(const std::string& sql, const std::string& folder) {
    std::string output;
    EXPECT_TRUE(
        QueryWithSQLiteShell((folder.empty() ? Folder() : folder) + "/shop.db", sql, output))
        << output;
    return output;
}
