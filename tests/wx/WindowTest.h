#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CZolvandDlg.h"
#include "app/Resources.h"
#include "platform/wx/CWxDialogHost.h"
#include "platform/wx/Windows1251.h"
#include "tests/support/CTempFolder.h"
#include "tests/wx/CWindowDriver.h"
#include "tools/demoshop/CShopDatabaseBuilder.h"

// A shop folder of its own and the real main window on it, on the wx face.
// Message boxes are answered by the test unless it lets the real ones show.
class WindowTest : public ::testing::Test {
protected:
    struct ShownBox {
        std::string caption;
        std::string text;
        MessageBoxButtons buttons;
        bool ownerShown;
        bool busyCursor;
    };

    void SetUp() override;

    std::string DatabasePath() const { return m_folder.Path() + "/shop.db"; }
    void WriteShop(const CShopDatabaseBuilder& shop);
    void WriteSettings(const std::string& content);
    // The first column of the first row, through a connection of its own.
    std::string QueryShop(const std::string& sql);
    // Lets the real message boxes show.
    void UseRealMessageBoxes() { m_host.SetMessageBoxPresenter(nullptr); }

    // Opens the main window, runs `script` once the window is on screen and
    // focused, and returns the modal result. A window the script leaves open
    // is closed after it.
    int RunMainWindow(const std::function<void(CWindowDriver&)>& script);

    CListControl& List(int id) { return *m_dialog->GetListControl(id); }
    std::vector<std::string> Texts(int id);
    // Waits for the storage list to reach `count` entries.
    bool WaitForCount(int id, int count);
    bool WaitForBoxes(std::size_t count);

    CTempFolder m_folder;
    CWxDialogHost m_host;
    std::unique_ptr<CZolvandDlg> m_dialog;
    std::vector<ShownBox> m_boxes;
    std::deque<int> m_answers;
};

inline wxString W(const std::string& text) {
    return Windows1251ToWx(text);
}
