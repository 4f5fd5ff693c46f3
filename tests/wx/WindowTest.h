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
// Message boxes are answered by the test unless it lets the real ones show:
// each box must be one the test expects, in order, and every box it expects
// must come, or the test fails.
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
    void TearDown() override;

    std::string DatabasePath() const { return m_folder.Path() + "/shop.db"; }
    void WriteShop(const CShopDatabaseBuilder& shop);
    void WriteSettings(const std::string& content);
    // The first column of the first row, through a connection of its own.
    std::string QueryShop(const std::string& sql);
    // Lets the real message boxes show.
    void UseRealMessageBoxes() { m_host.SetMessageBoxPresenter(nullptr); }
    // The next box is expected to show `text` (or a text beginning with
    // `prefix`), and is answered with `answer`.
    void ExpectBox(const std::string& text, int answer = kIdOk);
    void ExpectBoxStartingWith(const std::string& prefix, int answer = kIdOk);
    // Fails the test for every expected box that has not come, and forgets them.
    void CheckExpectedBoxesCame();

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

private:
    struct ExpectedBox {
        std::string text;
        bool wholeText;
        int answer;
    };

    int AnswerBox(const std::string& text, MessageBoxButtons buttons);

    std::deque<ExpectedBox> m_expected;
};

inline wxString W(const std::string& text) {
    return Windows1251ToWx(text);
}

// A Windows-1251 text as a failure message can show it.
inline std::string Readable(const std::string& text) {
    return W(text).utf8_string();
}
