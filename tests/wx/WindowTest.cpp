/*
 * Runs the main window modally for a test and plays the user's part. SetUp puts a presenter in the
 * host that records each box and answers it from a queue filled by ExpectBox and
 * ExpectBoxStartingWith; TearDown reports what is left in that queue. RunMainWindow queues the
 * script before the modal loop starts, since DoModal does not return until the window ends.
 */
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
        // Recorded before it is answered, so boxes that fail the test are in m_boxes too. The
        // owner may be null, and the busy cursor is read at the moment of showing.
        m_boxes.push_back(ShownBox{caption, text, buttons,
                                   owner != nullptr && owner->IsShownOnScreen(), wxIsBusy()});
        return AnswerBox(text, buttons);
    });
}

void WindowTest::TearDown() {
    CheckExpectedBoxesCame();
}

void WindowTest::ExpectBox(const std::string& text, int answer) {
    m_expected.push_back(ExpectedBox{text, true, answer});
}

void WindowTest::ExpectBoxStartingWith(const std::string& prefix, int answer) {
    m_expected.push_back(ExpectedBox{prefix, false, answer});
}

void WindowTest::CheckExpectedBoxesCame() {
    for (const ExpectedBox& expected : m_expected) {
        ADD_FAILURE() << "an expected message box never came: \"" << Readable(expected.text)
                      << "\"";
    }
    m_expected.clear();
}

// An unexpected question is answered No, so that nothing goes on from it.
int WindowTest::AnswerBox(const std::string& text, MessageBoxButtons buttons) {
    const int refusal = buttons == kMessageBoxYesNo ? kIdNo : kIdOk;
    if (m_expected.empty()) {
        ADD_FAILURE() << "a message box the test did not expect: \"" << Readable(text) << "\"";
        return refusal;
    }
    // Copied because pop_front destroys the entry. It is removed before matching, so a wrong box
    // does not shift the ones after it.
    const ExpectedBox expected = m_expected.front();
    m_expected.pop_front();
    // rfind from position 0 can match at the very start alone, which makes it a "begins with"
    // test.
    const bool matches =
        expected.wholeText ? text == expected.text : text.rfind(expected.text, 0) == 0;
    if (!matches) {
        ADD_FAILURE() << "a message box \"" << Readable(text) << "\" where the test expected "
                      << (expected.wholeText ? "\"" : "one beginning with \"")
                      << Readable(expected.text) << "\"";
        return refusal;
    }
    return expected.answer;
}

void WindowTest::WriteShop(const CShopDatabaseBuilder& shop) {
    std::string error;
    // A failed ASSERT returns from this helper only; the calling test goes on.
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
    // Kept after the run, so List() and Texts() work once the window has closed; before the first
    // run there is no dialog for them to use.
    m_dialog = std::make_unique<CZolvandDlg>(m_host, m_folder.Path());
    // Runs from the modal loop. Holding `script` by reference is sound because DoModal has not
    // returned by then.
    wxTheApp->CallAfter([this, &script] {
        CWindowDriver driver(m_host, *m_dialog);
        if (driver.WaitForWindow()) {
            script(driver);
        } else {
            ADD_FAILURE() << "the main window did not come up with the focus";
        }
        CWxDialogWindow* window = driver.Window();
        // The script may have closed the window itself. Otherwise, also when it never got the
        // focus, ending it here lets DoModal return instead of hanging the test.
        if (window != nullptr && window->IsModal()) {
            m_dialog->EndDialog(kIdCancel);
        }
    });
    return m_dialog->DoModal();
}

// Raw Windows-1251 texts from storage, not what the control shows.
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
    // At least `count`, so an extra box does not stall the wait; the presenter has already failed
    // the test for it.
    return CWindowDriver::WaitUntil([this, count] { return m_boxes.size() >= count; });
}
