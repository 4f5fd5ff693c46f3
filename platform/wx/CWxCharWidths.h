#pragma once

#include <string>
#include <unordered_map>

class wxWindow;

// The width of each character in a window's font, measured once per
// character, so that a long text is measured by adding in one pass rather
// than by laying all of it out; and of a short run, laid out whole.
class CWxCharWidths {
public:
    explicit CWxCharWidths(const wxWindow& window);

    double Of(wchar_t character);
    double OfText(const std::wstring& text) const;

private:
    const wxWindow& m_window;
    std::unordered_map<wchar_t, double> m_widths;
};
