#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/CShopDatabaseBuilder.h"
#include "tests/support/CTempFolder.h"
#include "tests/windows/wine/CScreen.h"
#include "tests/windows/wine/CWineDesktop.h"
#include "tests/windows/wine/CZolvandUnderWine.h"

// The ids of the main window's controls, as the dialog data gives them.
enum WineControlId {
    kGroupList = 1011,
    kGoodsList = 1012,
    kChosenList = 1013,
    kMoveToChosen = 1014,
    kMoveToGoods = 1015,
    kConvertButton = 1,
    kCloseButton = 2,
};

// A shop folder of the test's own with Zolvand.exe in it, run on the
// session's desktop; helpers that wait for what a person would wait for
// and act as a person does.
class CWineTest : public ::testing::Test {
public:
    // The session's desktop, started once by main.
    static CWineDesktop* s_desktop;

protected:
    // The builder's shop as shop.db and a local-mode shop.ini, in `folder`
    // (the test's own folder when empty).
    void WriteShop(const CShopDatabaseBuilder& shop, const std::string& folder = std::string());
    const std::string& Folder() const { return m_folder.Path(); }
    std::unique_ptr<CZolvandUnderWine> Start(const std::string& folder = std::string());

    // The screen once the main window is the active window.
    CScreen MainWindow(CZolvandUnderWine& tool);
    // The screen once a message box of the tool (caption "Zolvand") is active.
    CScreen MessageBox(CZolvandUnderWine& tool);
    // The message box's text: the system box's static or the own box's edit.
    static std::string MessageText(const CScreen& screen);
    // Closes the active message box with `key` and waits for the main window.
    CScreen Answer(CZolvandUnderWine& tool, const std::string& key = "Return");

    void Keys(const std::vector<std::string>& keys);
    void Click(const CScreen::Item& control);
    // Clicks row `row` of a list box that shows it.
    void ClickRow(const CScreen::Item& list, int row);
    // A control of the main window on `screen`.
    static const CScreen::Item& MainControl(const CScreen& screen, int id);

    // The sqlite3 shell's answer on the test folder's shop.db.
    std::string Query(const std::string& sql, const std::string& folder = std::string());

private:
    CTempFolder m_folder;
};
