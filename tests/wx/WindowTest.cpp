#include "tests/wx/WindowTest.h"

#include <wx/app.h>
#include <wx/utils.h>

#include "platform/wx/CWxDialogWindow.h"
#include "tests/support/QuerySQLiteValue.h"

void WindowTest::SetUp() {
    ASSERT_FALSE(m_folder.Path().empty());
    m_host.RegisterIcon(MainIcon());
    m_host.SetMessageBoxPresenter([this](wxWindow* owner, const std::string& caption,
                                         const std::string& text, MessageBoxButtons buttons) {
        m_boxes.push_back(ShownBox{caption, text, buttons,
                                   owner != nullptr && owner->IsShownOnScreen(), wxIsBusy()});
        if (!m_answers.empty()) {
            int answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        }
        return static_cast<int>(buttons == kMessageBoxYesNo ? kIdYes : kIdOk);
    });
}

void WindowTest::WriteShop(const CShopDatabaseBuilder& shop) {
    std::string error;
    ASSERT_TRUE(shop.WriteSQLiteFile(DatabasePath(), error)) << error;
}

void WindowTest::WriteSettings(const std::string& content) {
    m_folder.WriteFile("shop.ini", content);
}

std::string WindowTest::QueryShop(const std::string& sql) {
    std::string value;
    std::string error;
    if (!QuerySQLiteValue(DatabasePath(), sql, value, error)) {
        ADD_FAILURE() << sql << ": " << error;
    }
    return value;
}

int WindowTest::RunMainWindow(const std::function<void(CWindowDriver&)>& script) {
    m_dialog = std::make_unique<CZolvandDlg>(m_host, m_folder.Path());
    wxTheApp->CallAfter([this, &script] {
        CWindowDriver driver(m_host, *m_dialog);
        if (driver.WaitForWindow()) {
            script(driver);
        } else {
            ADD_FAILURE() << "the main window did not come up with the focus";
        }
        CWxDialogWindow* window = driver.Window();
        if (window != nullptr && window->IsModal()) {
            m_dialog->EndDialog(kIdCancel);
        }
    });
    return m_dialog->DoModal();
}

std::vector<std::string> WindowTest::Texts(int id) {
    std::vector<std::string> texts;
    for (const CListControl::Entry& entry : List(id).Entries()) {
        texts.push_back(entry.text);
    }
    return texts;
}

bool WindowTest::WaitForCount(int id, int count) {
    return CWindowDriver::WaitUntil([this, id, count] { return List(id).GetCount() == count; });
}

bool WindowTest::WaitForBoxes(std::size_t count) {
    return CWindowDriver::WaitUntil([this, count] { return m_boxes.size() >= count; });
}
