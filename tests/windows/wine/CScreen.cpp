/*
 * Turns the window reader's text into windows and controls that tests can query. Parse recodes the
 * whole text to Windows-1251, then goes line by line: a "window" line opens a window, and each
 * "control" line after it joins the latest one. Both kinds carry tab-separated name=value fields
 * with escaped values. Lookups answer a missing field or control with a default instead of
 * failing, so a test can ask about a window that is not complete yet.
 */
#include "tests/windows/wine/CScreen.h"

#include <iconv.h>

#include <cstdlib>
#include <map>
#include <sstream>

namespace {

// The code points of Windows-1251's upper half, by iconv.
std::map<unsigned, char> UpperHalfOfWindows1251() {
    // Decodes each byte from 0x80 to 0xFF and keys the table by its code point, put together from
    // four little-endian bytes. Byte 0xC0 gives 10 04 00 00, so table[0x410] is 0xC0. A byte iconv
    // cannot decode gets no entry.
    std::map<unsigned, char> table;
    iconv_t converter = ::iconv_open("UTF-32LE", "CP1251");
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        char in = static_cast<char>(byte);
        unsigned char out[4] = {};
        char* inPointer = &in;
        char* outPointer = reinterpret_cast<char*>(out);
        std::size_t inLeft = 1;
        std::size_t outLeft = 4;
        if (::iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) !=
            static_cast<std::size_t>(-1)) {
            table[out[0] | out[1] << 8 | out[2] << 16 | static_cast<unsigned>(out[3]) << 24] =
                static_cast<char>(byte);
        }
    }
    ::iconv_close(converter);
    return table;
}

// The reader writes UTF-8; the tests, like the program, hold Windows-1251.
// A character that code page lacks becomes a question mark.
std::string Utf8ToWindows1251(const std::string& text) {
    // Built at the first call and kept for later ones.
    static const std::map<unsigned, char> table = UpperHalfOfWindows1251();
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        // The mask drops the length bits of the lead byte. For D0 90 the length is 2 and the mask
        // 0x1F, leaving 0x10; the next byte adds its six low bits, giving 0x10 << 6 | 0x10 =
        // 0x410, which the table turns into 0xC0.
        unsigned point = length == 1 ? lead : lead & (0x3F >> (length - 1));
        // The bound on the text's size stops a character cut off at the end from reading past it.
        for (int k = 1; k < length && i + k < text.size(); ++k) {
            point = point << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        i += static_cast<std::size_t>(length);
        if (point < 0x80) {
            result += static_cast<char>(point);
        } else {
            auto found = table.find(point);
            result += found == table.end() ? '?' : found->second;
        }
    }
    return result;
}

// Undoes the escapes that let a value hold tabs and line ends inside a one-line record. After a
// backslash n, r and t become control characters and any other character stands for itself; a lone
// backslash at the very end is kept.
std::string Unescaped(const std::string& text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            result += text[i];
            continue;
        }
        char next = text[++i];
        result += next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : next;
    }
    return result;
}

// Splits at tabs first and unescapes afterwards, so an escaped tab cannot split a value. Only the
// first equals sign divides: "text=a=b" gives the field text with the value "a=b". A piece without
// one is skipped, and a repeated name keeps its last value.
CScreen::Item ParseItem(const std::string& line) {
    CScreen::Item item;
    std::istringstream fields(line);
    std::string field;
    std::getline(fields, field, '\t');  // the kind of line
    while (std::getline(fields, field, '\t')) {
        std::size_t equals = field.find('=');
        if (equals != std::string::npos) {
            item.fields[field.substr(0, equals)] = Unescaped(field.substr(equals + 1));
        }
    }
    return item;
}

}  // namespace

std::string CScreen::Item::Field(const std::string& name) const {
    auto found = fields.find(name);
    return found == fields.end() ? std::string() : found->second;
}

// A missing field gives -999, which keeps it apart from a real 0. Text that is no number gives 0.
int CScreen::Item::Number(const std::string& name) const {
    auto found = fields.find(name);
    return found == fields.end() ? -999 : std::atoi(found->second.c_str());
}

const CScreen::Item& CScreen::Window::Control(int id) const {
    // Static, so that the reference returned for a missing control stays valid.
    static const Item none;
    for (const Item& control : controls) {
        if (control.Number("id") == id) {
            return control;
        }
    }
    return none;
}

std::string CScreen::Window::StaticTexts() const {
    std::string texts;
    for (const Item& control : controls) {
        // The icon field must be there and be 0: without it Number gives -999 and the static is
        // left out.
        if (control.Field("class") == "Static" && control.Number("icon") == 0) {
            texts += (texts.empty() ? "" : "\n") + control.Field("text");
        }
    }
    return texts;
}

CScreen CScreen::Parse(const std::string& readerOutput) {
    CScreen screen;
    screen.m_text = Utf8ToWindows1251(readerOutput);
    std::istringstream lines(screen.m_text);
    std::string line;
    while (std::getline(lines, line)) {
        // getline removes only the line feed, so a carriage return before it would otherwise stay
        // in the last field.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.rfind("window\t", 0) == 0) {
            Window window;
            window.fields = ParseItem(line).fields;
            // The window is stored before its controls arrive; they are added to the stored copy.
            // A control line before any window is dropped.
            screen.m_windows.push_back(window);
        } else if (line.rfind("control\t", 0) == 0 && !screen.m_windows.empty()) {
            screen.m_windows.back().controls.push_back(ParseItem(line));
        }
    }
    return screen;
}

// Matches the whole title exactly. The pointer leads into this screen's own list, so it is lost
// when the screen is assigned anew or destroyed.
const CScreen::Window* CScreen::Find(const std::string& title) const {
    for (const Window& window : m_windows) {
        if (window.Field("title") == title) {
            return &window;
        }
    }
    return nullptr;
}

// Meant for failure messages, hence cut to the first 8000 bytes.
std::string CScreen::Describe() const {
    return m_text.size() > 8000 ? m_text.substr(0, 8000) + "..." : m_text;
}
