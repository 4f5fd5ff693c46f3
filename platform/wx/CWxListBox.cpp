#include "platform/wx/CWxListBox.h"

#include <wx/settings.h>

#include "platform/wx/Windows1251.h"

CWxListBox::CWxListBox(wxWindow* parent, int id, const wxPoint& position, const wxSize& size,
                       long style, CListControl& storage)
    : wxListCtrl(parent, id, position, size,
                 style | wxLC_REPORT | wxLC_VIRTUAL | wxLC_NO_HEADER | wxLC_SINGLE_SEL),
      m_storage(storage),
      m_shownRevision(storage.Revision() - 1) {
    AppendColumn(wxString());
    FitColumnToWidth();
    Bind(wxEVT_LIST_ITEM_SELECTED, &CWxListBox::OnItemSelected, this);
    Bind(wxEVT_LIST_ITEM_DESELECTED, &CWxListBox::OnItemDeselected, this);
    // A click below the last entry would clear the selection, which a list
    // box never does. Where the rows are drawn by a window of their own, the
    // click goes to that window.
    wxWindow* rows = GetChildren().empty() ? this : GetChildren().front();
    rows->Bind(wxEVT_LEFT_DOWN, &CWxListBox::OnLeftDown, this);
    SyncFromStorage();
}

void CWxListBox::SyncFromStorage() {
    if (m_storage.Revision() == m_shownRevision) {
        return;
    }
    m_syncing = true;
    SetItemCount(m_storage.GetCount());
    ShowSelection(m_storage.GetCurSel());
    Refresh();
    m_syncing = false;
    m_shownRevision = m_storage.Revision();
}

int CWxListBox::GetShownSelection() const {
    return static_cast<int>(GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

wxString CWxListBox::OnGetItemText(long item, long) const {
    if (item < 0 || item >= m_storage.GetCount()) {
        return wxString();
    }
    return Windows1251ToRowText(m_storage.Entries()[item].text);
}

void CWxListBox::ShowSelection(int index) {
    int shown = GetShownSelection();
    if (shown >= 0 && shown != index) {
        SetItemState(shown, 0, wxLIST_STATE_SELECTED);
    }
    if (index < 0) {
        return;
    }
    SetItemState(index, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                 wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    EnsureVisible(index);
}

void CWxListBox::FitColumnToWidth() {
    // The scroll bar's room is kept free whether or not it shows, so the
    // column never needs a horizontal scroll bar.
    int width = GetClientSize().x - wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    SetColumnWidth(0, width > 0 ? width : GetClientSize().x);
}

void CWxListBox::OnItemSelected(wxListEvent& event) {
    TakeUserSelection(static_cast<int>(event.GetIndex()));
    event.Skip();
}

void CWxListBox::OnItemDeselected(wxListEvent& event) {
    if (GetShownSelection() < 0) {
        TakeUserSelection(-1);
    }
    event.Skip();
}

void CWxListBox::OnLeftDown(wxMouseEvent& event) {
    int flags = 0;
    if (HitTest(event.GetPosition(), flags) == wxNOT_FOUND) {
        SetFocus();
        return;
    }
    event.Skip();
}

void CWxListBox::TakeUserSelection(int index) {
    if (m_syncing || m_storage.Revision() != m_shownRevision) {
        return;
    }
    m_storage.SetCurSel(index);
    m_shownRevision = m_storage.Revision();
}
