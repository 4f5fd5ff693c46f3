#pragma once

#include <cstdint>

#include <wx/choice.h>

#include "platform/ListControl.h"

// A drop-down list without an edit field over a CListControl. The entries
// are few, so the control is rebuilt whole whenever the storage changed.
class CWxDropDownList : public wxChoice {
public:
    CWxDropDownList(wxWindow* parent, int id, const wxPoint& position, const wxSize& size,
                    CListControl& storage);

    // Rebuilds from the storage when it changed since the last call.
    void SyncFromStorage();

private:
    void OnChoice(wxCommandEvent& event);

    CListControl& m_storage;
    std::uint64_t m_shownRevision;
};
