#pragma once

#include <cstdint>

#include "platform/ListControl.h"
#include "platform/win32/Win32Headers.h"

// A list box over a CListControl: owner-drawn and without data of its own
// (LBS_NODATA), so it holds only a count, and a list of 100,000 entries
// costs the window only the rows on screen. Rows are drawn from the storage.
class CWin32ListBox {
public:
    CWin32ListBox(HWND control, CListControl& storage);

    int Id() const;
    // Shows the storage's count and selection when it changed since the
    // last call.
    void SyncFromStorage();
    // Takes the user's selection into the storage.
    void TakeUserSelection();
    void Draw(const DRAWITEMSTRUCT& item) const;
    // The entry after the caret, going round, whose text begins with the
    // typed character (in any letter case); -2 when there is none, which
    // tells the list box that nothing is to be done.
    int FindByFirstCharacter(wchar_t typed) const;

private:
    HWND m_control;
    CListControl& m_storage;
    std::uint64_t m_shownRevision;
};
