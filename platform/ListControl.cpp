/*
 * Keeps the entries and the selected index of a list in step: an insert or a delete moves the
 * selection along with the entry it names, and each change raises the revision that a face
 * compares. An index out of range leaves the list as it was, except in SetCurSel, where it clears
 * the selection.
 */
#include "platform/ListControl.h"

#include <utility>

void CListControl::ResetContent() {
    m_entries.clear();
    m_selection = -1;
    Changed();
}

int CListControl::InsertString(int index, std::string text) {
    if (index == -1) {
        index = GetCount();
    }
    if (index < 0 || index > GetCount()) {
        return -1;
    }
    m_entries.insert(m_entries.begin() + index, Entry{std::move(text), 0});
    // With entry 2 selected, an insert at 2 makes it 3, while one at 3 leaves it alone. No
    // selection (-1) lies below any valid index and stays.
    if (m_selection >= index) {
        ++m_selection;
    }
    Changed();
    return index;
}

bool CListControl::SetItemData(int index, std::int32_t data) {
    if (index < 0 || index >= GetCount()) {
        return false;
    }
    m_entries[index].data = data;
    Changed();
    return true;
}

std::int32_t CListControl::GetItemData(int index) const {
    if (index < 0 || index >= GetCount()) {
        return 0;
    }
    return m_entries[index].data;
}

void CListControl::SetCurSel(int index) {
    m_selection = (index >= 0 && index < GetCount()) ? index : -1;
    Changed();
}

std::string CListControl::GetText(int index) const {
    if (index < 0 || index >= GetCount()) {
        return std::string();
    }
    return m_entries[index].text;
}

int CListControl::DeleteString(int index) {
    if (index < 0 || index >= GetCount()) {
        return -1;
    }
    m_entries.erase(m_entries.begin() + index);
    if (m_selection == index) {
        m_selection = -1;
    } else if (m_selection > index) {
        --m_selection;
    }
    Changed();
    return GetCount();
}
