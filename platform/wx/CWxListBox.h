#pragma once

#include <cstdint>

#include <wx/listctrl.h>

#include "platform/ListControl.h"

// A list box over a CListControl: a virtual one-column report list, so a
// list of 100,000 entries costs the toolkit only the rows on screen. The
// entries stay in the storage; the texts are converted as rows are drawn.
class CWxListBox : public wxListCtrl {
public:
    CWxListBox(wxWindow* parent, int id, const wxPoint& position, const wxSize& size, long style,
               CListControl& storage);

    // Redraws from the storage when it changed since the last call.
    void SyncFromStorage();
    int GetShownSelection() const;

protected:
    wxString OnGetItemText(long item, long column) const override;

private:
    void ShowSelection(int index);
    void FitColumnToWidth();
    void OnItemSelected(wxListEvent& event);
    void OnItemDeselected(wxListEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void TakeUserSelection(int index);

    CListControl& m_storage;
    std::uint64_t m_shownRevision;
    bool m_syncing = false;
};
