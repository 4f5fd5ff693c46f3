/*
 * Keeps a choice control and its storage in step by revision number: rows are copied in when the
 * numbers differ, and the user's pick is written back only while they agree, since in a changed
 * storage its index could name another entry.
 */
#include "platform/wx/CWxDropDownList.h"

#include <wx/arrstr.h>

#include "platform/wx/Windows1251.h"

CWxDropDownList::CWxDropDownList(wxWindow* parent, int id, const wxPoint& position,
                                 const wxSize& size, CListControl& storage)
    : wxChoice(parent, id, position, size),
      m_storage(storage),
      m_shownRevision(storage.Revision() - 1) {
    Bind(wxEVT_CHOICE, &CWxDropDownList::OnChoice, this);
    // The shown revision starts one off the storage's, so this first call fills the control.
    SyncFromStorage();
}

void CWxDropDownList::SyncFromStorage() {
    if (m_storage.Revision() == m_shownRevision) {
        return;
    }
    wxArrayString texts;
    texts.reserve(m_storage.Entries().size());
    for (const CListControl::Entry& entry : m_storage.Entries()) {
        texts.push_back(Windows1251ToRowText(entry.text));
    }
    Set(texts);
    SetSelection(m_storage.GetCurSel() < 0 ? wxNOT_FOUND : m_storage.GetCurSel());
    m_shownRevision = m_storage.Revision();
}

void CWxDropDownList::OnChoice(wxCommandEvent& event) {
    // The storage is what the program reads; the window's handler that this
    // event goes on to reports the change.
    if (m_storage.Revision() == m_shownRevision) {
        m_storage.SetCurSel(GetSelection());
        // Taking over the revision here spares a rebuild for the user's own pick.
        m_shownRevision = m_storage.Revision();
    }
    event.Skip();
}
