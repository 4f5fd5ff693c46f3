#pragma once

#include <cstdint>

#include "platform/ListControl.h"
#include "platform/win32/Win32Headers.h"

// A drop-down list without an edit field over a CListControl. Its entries are
// few (the groups), so the control is refilled whole when the storage changed.
class CWin32DropDownList {
public:
    CWin32DropDownList(HWND control, CListControl& storage);

    int Id() const;
    void SyncFromStorage();
    void TakeUserSelection();

private:
    HWND m_control;
    CListControl& m_storage;
    std::uint64_t m_shownRevision;
};
