#include "platform/wx/CWxCharWidths.h"

#include <wx/window.h>

namespace {

// Measured as a run of copies, so the width keeps its fraction of a pixel,
// which adds up over a line.
const int kCopies = 32;

}  // namespace

CWxCharWidths::CWxCharWidths(const wxWindow& window) : m_window(window) {}

double CWxCharWidths::Of(wchar_t character) {
    auto known = m_widths.find(character);
    if (known != m_widths.end()) {
        return known->second;
    }
    double width =
        static_cast<double>(m_window.GetTextExtent(wxString(wxUniChar(character), kCopies)).x) /
        kCopies;
    m_widths.emplace(character, width);
    return width;
}

double CWxCharWidths::OfText(const std::wstring& text) const {
    return m_window.GetTextExtent(wxString(text)).x;
}
