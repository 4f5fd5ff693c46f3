/*
 * Mirrors a CListControl in a combo box, using revision numbers to see which side is newer.
 * SyncFromStorage refills the control when the storage has moved on, and TakeUserSelection carries
 * the user's choice back.
 */
#include "platform/win32/CWin32DropDownList.h"

#include "platform/win32/Win32Text.h"

namespace {

// A group name longer than this is cut for the screen.
constexpr std::size_t kLongestEntryText = 1024;

}  // namespace

// One less than the current revision never equals it, so the first sync fills the control.
CWin32DropDownList::CWin32DropDownList(HWND control, CListControl& storage)
    : m_control(control), m_storage(storage), m_shownRevision(storage.Revision() - 1) {
    SyncFromStorage();
}

int CWin32DropDownList::Id() const {
    return ::GetDlgCtrlID(m_control);
}

void CWin32DropDownList::SyncFromStorage() {
    if (m_storage.Revision() == m_shownRevision) {
        return;
    }
    ::SendMessageW(m_control, WM_SETREDRAW, FALSE, 0);
    ::SendMessageW(m_control, CB_RESETCONTENT, 0, 0);
    for (const CListControl::Entry& entry : m_storage.Entries()) {
        std::wstring text = RowText(entry.text, kLongestEntryText);
        // Inserted, not added: a sorted list keeps the storage's order then.
        ::SendMessageW(m_control, CB_INSERTSTRING, static_cast<WPARAM>(-1),
                       reinterpret_cast<LPARAM>(text.c_str()));
    }
    ::SendMessageW(m_control, CB_SETCURSEL, static_cast<WPARAM>(m_storage.GetCurSel()), 0);
    ::SendMessageW(m_control, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(m_control, nullptr, TRUE);
    m_shownRevision = m_storage.Revision();
}

void CWin32DropDownList::TakeUserSelection() {
    // The control still shows older entries, so its index could mean another one; the storage's
    // selection wins.
    if (m_storage.Revision() != m_shownRevision) {
        return;
    }
    m_storage.SetCurSel(static_cast<int>(::SendMessageW(m_control, CB_GETCURSEL, 0, 0)));
    // The control already shows this selection, so recording the revision saves a needless refill.
    m_shownRevision = m_storage.Revision();
}
