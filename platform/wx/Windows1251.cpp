#include "platform/wx/Windows1251.h"

#include <algorithm>

#include "platform/CodePage1251.h"

namespace {

// 0x98 is undefined in the code page and shows as the replacement character:
// a library converter would turn the whole text containing it into an empty
// one.
const unsigned char kUndefinedByte = 0x98;

// More than the widest screen shows in a row: the toolkit measures a row's
// whole text each time it draws it, which for a name of a megabyte takes
// most of a second.
const std::size_t kMaxRowChars = 4096;

wxUniChar CharOfByte(unsigned char byte) {
    return byte == kUndefinedByte ? wxUniChar(0xFFFD) : wxUniChar(Windows1251ByteToUtf16(byte));
}

}  // namespace

wxString Windows1251ToWx(const std::string& text) {
    wxString result;
    result.reserve(text.size());
    for (char c : text) {
        result += CharOfByte(static_cast<unsigned char>(c));
    }
    return result;
}

wxString Windows1251ToScreenText(const std::string& text) {
    wxString result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;
        }
        result += CharOfByte(static_cast<unsigned char>(text[i]));
    }
    return result;
}

wxString Windows1251ToRowText(const std::string& text) {
    std::size_t shown = std::min(text.size(), kMaxRowChars);
    wxString result;
    result.reserve(shown);
    for (std::size_t i = 0; i < shown; ++i) {
        char c = text[i];
        bool breaksRow = c == '\n' || c == '\r' || c == '\t';
        result += breaksRow ? wxUniChar(' ') : CharOfByte(static_cast<unsigned char>(c));
    }
    return result;
}
