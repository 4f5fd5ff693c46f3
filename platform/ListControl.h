#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A list box or drop-down list: entries of Windows-1251 text with a signed
// 32-bit item each, and at most one selected entry. The entries live here,
// not in the toolkit, so reading them costs a vector access; the face that
// shows the list redraws it from here at its sync points.
class CListControl {
public:
    struct Entry {
        std::string text;
        std::int32_t data;
    };

    void ResetContent();
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    // Inserts at `index` (-1 or the count: at the end) without re-sorting;
    // returns the new entry's index, or -1 for an index out of range. The
    // text is taken by value, so that a text read for the list moves in
    // instead of being copied once more.
    int InsertString(int index, std::string text);
    bool SetItemData(int index, std::int32_t data);
    // 0 for an index out of range.
    std::int32_t GetItemData(int index) const;
    int GetCurSel() const { return m_selection; }
    // -1, or an index out of range, selects nothing.
    void SetCurSel(int index);
    // Empty text for an index out of range.
    std::string GetText(int index) const;
    // Returns the new count, or -1 for an index out of range.
    int DeleteString(int index);

    const std::vector<Entry>& Entries() const { return m_entries; }
    // Grows with every change; a face compares it to know what to redraw.
    std::uint64_t Revision() const { return m_revision; }

private:
    void Changed() { ++m_revision; }

    std::vector<Entry> m_entries;
    int m_selection = -1;
    std::uint64_t m_revision = 0;
};
