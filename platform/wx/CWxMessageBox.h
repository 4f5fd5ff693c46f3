#pragma once

#include <string>

#include <wx/dialog.h>

class wxBoxSizer;
class wxStaticText;

// A message box as Windows draws one: the warning icon, the text wrapped to
// a readable width, and the buttons, the whole box within the screen's work
// area. A text too long for that is shown in a read-only scrolling area
// inside the box, so that every character of it can still be read.
class CWxMessageBox : public wxDialog {
public:
    // The box's icon and buttons, hidden, without its message yet: it can be
    // built before there is anything to say.
    CWxMessageBox(wxWindow* parent, bool yesNo);
    // The box with its message. `text` holds line feeds as its line breaks.
    CWxMessageBox(wxWindow* parent, const wxString& caption, const wxString& text, bool yesNo);

    // Gives a box built without its message the caption and text, and its
    // size and place; once only.
    void SetMessage(const wxString& caption, const wxString& text);
    bool IsYesNo() const { return m_yesNo; }

    // The text as the box was given it.
    const wxString& GetText() const { return m_text; }
    // A wxStaticText, or for a long text a read-only wxTextCtrl.
    wxWindow* GetTextWindow() const { return m_textWindow; }

private:
    void AddButtons(wxBoxSizer* sizer, bool yesNo);
    bool ShowAsLabel(const wxRect& workArea);
    void ShowInScrollArea(const wxRect& workArea);
    void FitToContents(const wxRect& workArea);
    void PlaceWithin(const wxWindow* parent, const wxRect& workArea);
    void OnInitDialog(wxInitDialogEvent& event);
    void OnActivate(wxActivateEvent& event);
    void OnButton(wxCommandEvent& event);

    bool m_yesNo;
    wxString m_text;
    wxBoxSizer* m_textRow = nullptr;
    wxStaticText* m_label = nullptr;
    wxWindow* m_textWindow = nullptr;
    wxWindow* m_defaultButton = nullptr;
    bool m_paintedOnActivation = false;
};
