#include "platform/wx/CWxMessageBox.h"

#include <algorithm>

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "platform/wx/CLineWrapper.h"
#include "platform/wx/CWxCharWidths.h"
#include "platform/wx/Windows1251.h"

namespace {

const int kBorder = 10;
const int kIconGap = 20;
// A line of the text is at most this share of the work area's width.
const int kTextWidthDivisor = 2;
// The box leaves this share of the work area's height for the frame that
// the window manager draws around it.
const int kHeightPercent = 90;
// GTK's text area keeps a margin inside its frame; the text is wrapped this
// much narrower, so the area need not wrap it again.
const int kScrollAreaPadding = 16;
const int kScrollAreaMinLines = 3;

// The box is created at this size and then given its own from its contents:
// a default size would be read from the screen, a round trip to the X
// server for nothing.
const wxSize kFirstSize(400, 250);

// The display is found from the parent's place, which the toolkit knows,
// not from its window, which it would ask the X server about; the work area
// itself is asked for once, and every size and place below comes from it.
wxRect WorkAreaOf(const wxWindow* parent) {
    int index = parent == nullptr ? wxNOT_FOUND
                                  : wxDisplay::GetFromPoint(parent->GetScreenRect().GetPosition() +
                                                            parent->GetSize() / 2);
    return wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetClientArea();
}

int MaxBoxHeight(const wxRect& workArea) {
    return workArea.height * kHeightPercent / 100;
}

int MaxTextWidth(const wxRect& workArea) {
    return workArea.width / kTextWidthDivisor;
}

// Windows breaks a line at a carriage return too, and shows a tab as a gap;
// a blank keeps the measured width true.
std::wstring TextToWrap(const wxString& text) {
    std::wstring result = text.ToStdWstring();
    std::replace(result.begin(), result.end(), L'\r', L'\n');
    std::replace(result.begin(), result.end(), L'\t', L' ');
    return result;
}

// The theme's icon is looked up and scaled once; every box shows the same.
const wxBitmap& WarningIcon() {
    static const wxBitmap icon = wxArtProvider::GetMessageBoxIcon(wxICON_WARNING);
    return icon;
}

CLineWrapper::Result WrapFor(wxWindow& window, const wxString& text, int width) {
    CWxCharWidths widths(window);
    CLineWrapper wrapper([&widths](wchar_t character) { return widths.Of(character); }, width,
                         [&widths](const std::wstring& run) { return widths.OfText(run); });
    return wrapper.Wrap(TextToWrap(text));
}

}  // namespace

CWxMessageBox::CWxMessageBox(wxWindow* parent, bool yesNo)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, kFirstSize, wxDEFAULT_DIALOG_STYLE),
      m_yesNo(yesNo) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_textRow = new wxBoxSizer(wxHORIZONTAL);
    m_textRow->Add(new wxStaticBitmap(this, wxID_ANY, WarningIcon()),
                   wxSizerFlags().Top().Border(wxRIGHT, kIconGap));
    top->Add(m_textRow, wxSizerFlags(1).Expand().Border(wxALL, kBorder));
    AddButtons(top, yesNo);
    SetSizer(top);
    // Most messages fit a label; it is made here with the rest, and dropped
    // for a text that needs the scrolling area.
    m_label = new wxStaticText(this, wxID_ANY, wxString());
    Bind(wxEVT_BUTTON, &CWxMessageBox::OnButton, this);
    Bind(wxEVT_INIT_DIALOG, &CWxMessageBox::OnInitDialog, this);
    Bind(wxEVT_ACTIVATE, &CWxMessageBox::OnActivate, this);
}

CWxMessageBox::CWxMessageBox(wxWindow* parent, const wxString& caption, const wxString& text,
                             bool yesNo)
    : CWxMessageBox(parent, yesNo) {
    SetMessage(caption, text);
}

void CWxMessageBox::SetMessage(const wxString& caption, const wxString& text) {
    SetTitle(caption);
    m_text = text;
    wxRect workArea = WorkAreaOf(GetParent());
    if (!ShowAsLabel(workArea)) {
        ShowInScrollArea(workArea);
    }
    PlaceWithin(GetParent(), workArea);
}

void CWxMessageBox::AddButtons(wxBoxSizer* sizer, bool yesNo) {
    auto* buttons = new wxStdDialogButtonSizer;
    wxButton* first = nullptr;
    if (yesNo) {
        first = new wxButton(this, wxID_YES, Windows1251ToWx("Да"));
        buttons->AddButton(first);
        buttons->AddButton(new wxButton(this, wxID_NO, Windows1251ToWx("Нет")));
        // Escape and the close box answer No: only Yes itself converts.
        SetEscapeId(wxID_NO);
    } else {
        first = new wxButton(this, wxID_OK, Windows1251ToWx("ОК"));
        buttons->AddButton(first);
        SetEscapeId(wxID_OK);
    }
    SetAffirmativeId(first->GetId());
    first->SetDefault();
    m_defaultButton = first;
    buttons->Realize();
    sizer->Add(CreateSeparatedSizer(buttons),
               wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxBOTTOM, kBorder));
}

bool CWxMessageBox::ShowAsLabel(const wxRect& workArea) {
    wxStaticText* label = m_label;
    m_label = nullptr;
    CLineWrapper::Result wrapped = WrapFor(*label, m_text, MaxTextWidth(workArea));
    // A text far taller than the screen is never laid out as a label: that
    // alone would take seconds.
    if (static_cast<long long>(wrapped.lineCount) * label->GetCharHeight() > workArea.height) {
        label->Destroy();
        return false;
    }
    label->SetLabelText(wxString(wrapped.text));
    m_textRow->Add(label, wxSizerFlags(1));
    FitToContents(workArea);
    wxSize size = GetSize();
    if (size.y > MaxBoxHeight(workArea) || size.x > workArea.width) {
        m_textRow->Detach(label);
        label->Destroy();
        return false;
    }
    m_textWindow = label;
    return true;
}

void CWxMessageBox::ShowInScrollArea(const wxRect& workArea) {
    int scrollBar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this);
    int textWidth = std::max(MaxTextWidth(workArea) - scrollBar - kScrollAreaPadding, 1);
    auto* area = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                                wxTE_MULTILINE | wxTE_READONLY);
    int lineHeight = area->GetCharHeight();
    area->SetMinSize(wxSize(MaxTextWidth(workArea), lineHeight * kScrollAreaMinLines));
    m_textRow->Add(area, wxSizerFlags(1).Expand());
    // The rest of the box's height goes to the area.
    int rest = ClientToWindowSize(GetSizer()->GetMinSize()).y - area->GetMinSize().y;
    int room = MaxBoxHeight(workArea) - rest;
    area->SetMinSize(
        wxSize(MaxTextWidth(workArea), std::max(room, lineHeight * kScrollAreaMinLines)));
    FitToContents(workArea);
    // Wrapped here, one pass: GTK lays out a paragraph of a megabyte in
    // seconds, lines of a screen's width at once.
    area->ChangeValue(wxString(WrapFor(*area, m_text, textWidth).text));
    area->SetInsertionPoint(0);
    m_textWindow = area;
}

void CWxMessageBox::FitToContents(const wxRect& workArea) {
    // What SetSizeHints does, with the work area known already: wx would ask
    // the X server for it now and, on GTK, again when the box is shown.
    wxSize size = GetSizer()->GetMinSize();
    size.DecTo(WindowToClientSize(workArea.GetSize()));
    SetMinClientSize(size);
    SetClientSize(size);
}

void CWxMessageBox::PlaceWithin(const wxWindow* parent, const wxRect& workArea) {
    // Centred over the parent, as Centre would, and moved into the work area
    // as little as it takes.
    wxRect over = parent == nullptr ? workArea : parent->GetScreenRect();
    if (!over.Intersects(workArea)) {
        over = workArea;
    }
    wxRect box = GetRect().CentreIn(over);
    int x = std::max(workArea.x, std::min(box.x, workArea.GetRight() + 1 - box.width));
    int y = std::max(workArea.y, std::min(box.y, workArea.GetBottom() + 1 - box.height));
    Move(x, y);
}

void CWxMessageBox::OnInitDialog(wxInitDialogEvent& event) {
    // Enter answers with the default button, as on Windows, also when the
    // text area would come first.
    m_defaultButton->SetFocus();
    event.Skip();
}

void CWxMessageBox::OnActivate(wxActivateEvent& event) {
    // Painted at once when it takes the focus: the toolkit would first
    // repaint the window it took the focus from, as long again.
    if (event.GetActive() && !m_paintedOnActivation) {
        m_paintedOnActivation = true;
        Update();
    }
    event.Skip();
}

void CWxMessageBox::OnButton(wxCommandEvent& event) {
    EndModal(event.GetId());
}
