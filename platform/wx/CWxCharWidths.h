#pragma once

#include <unordered_map>

class wxWindow;

// The width of each character in a window's font, measured once per
// character, so that a long text is measured by adding in one pass rather
// than by laying all of it out.
class CWxCharWidths {
public:
    explicit CWxCharWidths(const wxWindow& window);

    double Of(wchar_t character);

private:
    const wxWindow& m_window;
    std::unordered_map<wchar_t, double> m_widths;
};
