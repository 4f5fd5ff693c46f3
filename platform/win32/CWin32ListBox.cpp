/*
 * Shows a CListControl in a list box that is told just the number of rows and the selection.
 * SyncFromStorage passes these on when the storage's revision has changed, Draw fetches a row's
 * text at the moment it is painted, and TakeUserSelection brings the user's choice back. Since the
 * control knows no text, typing a letter is answered by FindByFirstCharacter.
 */
#include "platform/win32/CWin32ListBox.h"

#include <algorithm>

#include "platform/win32/Win32Text.h"

namespace {

// No row is wider than this many characters on any screen; a longer name
// is cut before it is drawn, so that a huge name costs no more than others.
constexpr std::size_t kLongestRowText = 1024;
// Room between the border and a row's text, in pixels, as a list box keeps it.
constexpr int kRowTextMargin = 2;

wchar_t UpperCase(wchar_t c) {
    // CharUpperW takes a single character in place of a pointer when the high bits are zero, and
    // returns it the same way.
    return static_cast<wchar_t>(reinterpret_cast<std::uintptr_t>(::CharUpperW(
        reinterpret_cast<LPWSTR>(static_cast<std::uintptr_t>(static_cast<unsigned short>(c))))));
}

}  // namespace

// Starting one revision behind forces the first sync to run.
CWin32ListBox::CWin32ListBox(HWND control, CListControl& storage)
    : m_control(control), m_storage(storage), m_shownRevision(storage.Revision() - 1) {
    SyncFromStorage();
}

int CWin32ListBox::Id() const {
    return ::GetDlgCtrlID(m_control);
}

void CWin32ListBox::SyncFromStorage() {
    if (m_storage.Revision() == m_shownRevision) {
        return;
    }
    int count = m_storage.GetCount();
    // Read before the count is set, which loses the scroll position. It is then limited to the
    // last row: with row 90 on top and 40 entries left, min(90, 39) gives 39.
    LRESULT top = ::SendMessageW(m_control, LB_GETTOPINDEX, 0, 0);
    ::SendMessageW(m_control, WM_SETREDRAW, FALSE, 0);
    if (::SendMessageW(m_control, LB_GETCOUNT, 0, 0) != count) {
        ::SendMessageW(m_control, LB_SETCOUNT, static_cast<WPARAM>(count), 0);
        if (count > 0) {
            ::SendMessageW(m_control, LB_SETTOPINDEX,
                           static_cast<WPARAM>(std::min<LRESULT>(top, count - 1)), 0);
        }
    }
    ::SendMessageW(m_control, LB_SETCURSEL, static_cast<WPARAM>(m_storage.GetCurSel()), 0);
    ::SendMessageW(m_control, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(m_control, nullptr, TRUE);
    m_shownRevision = m_storage.Revision();
}

void CWin32ListBox::TakeUserSelection() {
    // With a newer storage the control's index may point at a different entry, so the storage
    // keeps its own selection until the next sync.
    if (m_storage.Revision() != m_shownRevision) {
        return;
    }
    m_storage.SetCurSel(static_cast<int>(::SendMessageW(m_control, LB_GETCURSEL, 0, 0)));
    m_shownRevision = m_storage.Revision();
}

void CWin32ListBox::Draw(const DRAWITEMSTRUCT& item) const {
    RECT rect = item.rcItem;
    // DrawFocusRect inverts pixels, so the same call draws the frame when the focus comes and
    // erases it when it goes. Repainting the row here would upset that pairing.
    if (item.itemAction == ODA_FOCUS) {
        ::DrawFocusRect(item.hDC, &rect);
        return;
    }
    int index = static_cast<int>(item.itemID);
    // An empty list box sends itemID -1 to have its focus shown. The upper check covers a storage
    // that has shrunk before the control got the new count.
    if (index < 0 || index >= m_storage.GetCount()) {
        if (item.itemState & ODS_FOCUS) {
            ::DrawFocusRect(item.hDC, &rect);
        }
        return;
    }
    bool selected = (item.itemState & ODS_SELECTED) != 0;
    ::FillRect(item.hDC, &rect, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    int textColor = (item.itemState & ODS_DISABLED) ? COLOR_GRAYTEXT
                    : selected                      ? COLOR_HIGHLIGHTTEXT
                                                    : COLOR_WINDOWTEXT;
    COLORREF oldColor = ::SetTextColor(item.hDC, ::GetSysColor(textColor));
    int oldMode = ::SetBkMode(item.hDC, TRANSPARENT);
    std::wstring text =
        RowText(m_storage.Entries()[static_cast<std::size_t>(index)].text, kLongestRowText);
    RECT textRect = rect;
    textRect.left += kRowTextMargin;
    ::DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &textRect,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
    ::SetBkMode(item.hDC, oldMode);
    ::SetTextColor(item.hDC, oldColor);
    if (item.itemState & ODS_FOCUS) {
        ::DrawFocusRect(item.hDC, &rect);
    }
}

int CWin32ListBox::FindByFirstCharacter(wchar_t typed) const {
    int count = m_storage.GetCount();
    if (count == 0) {
        return -2;
    }
    wchar_t wanted = UpperCase(typed);
    int caret = static_cast<int>(::SendMessageW(m_control, LB_GETCARETINDEX, 0, 0));
    for (int step = 1; step <= count; ++step) {
        // With 5 entries and the caret on 3, the steps visit 4, 0, 1, 2 and lastly 3 itself, so
        // typing a letter again moves to its next match. Without a caret (-1) the search starts at
        // 0.
        int index = ((caret < 0 ? -1 : caret) + step) % count;
        const std::string& text = m_storage.Entries()[static_cast<std::size_t>(index)].text;
        // In Windows-1251 one byte is one character, so converting the first byte is enough and a
        // long name costs nothing extra.
        if (!text.empty() && UpperCase(Windows1251ToWide(text.substr(0, 1))[0]) == wanted) {
            return index;
        }
    }
    return -2;
}
