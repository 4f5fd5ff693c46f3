/*
 * Turns the program's single-byte texts into UTF-16 for the Windows controls. List rows and edit
 * texts each get a further pass, since the two treat control characters and line ends differently.
 */
#include "platform/win32/Win32Text.h"

#include "platform/win32/Win32Headers.h"

namespace {

constexpr UINT kWindows1251 = 1251;

}  // namespace

std::wstring Windows1251ToWide(const std::string& text) {
    if (text.empty()) {
        return std::wstring();
    }
    // Each byte of the code page is one UTF-16 unit.
    std::wstring wide(text.size(), L'\0');
    // The length is given explicitly, so zero bytes inside the text are converted too and no
    // terminator is counted.
    int length = ::MultiByteToWideChar(kWindows1251, 0, text.data(), static_cast<int>(text.size()),
                                       &wide[0], static_cast<int>(wide.size()));
    // A failed conversion returns 0 and so yields an empty string.
    wide.resize(length > 0 ? static_cast<std::size_t>(length) : 0);
    return wide;
}

std::wstring RowText(const std::string& text, std::size_t longest) {
    // Cut before converting, so a huge text costs no more than its row; with one byte per
    // character the cut cannot split one.
    std::wstring row = Windows1251ToWide(text.size() > longest ? text.substr(0, longest) : text);
    for (wchar_t& c : row) {
        if (c < L' ') {
            c = L' ';
        }
    }
    return row;
}

std::wstring WithWindowsLineEnds(const std::wstring& text) {
    std::wstring result;
    result.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        wchar_t c = text[i];
        if (c == L'\r') {
            result += L"\r\n";
            // A CR LF pair counts as one line end: "a\r\nb\rc\n" becomes "a\r\nb\r\nc\r\n".
            if (i + 1 < text.size() && text[i + 1] == L'\n') {
                ++i;
            }
        } else if (c == L'\n') {
            result += L"\r\n";
        } else {
            result += c;
        }
    }
    return result;
}
