#pragma once

#include <string>
#include <string_view>

// Windows-1251 and UTF-16 as the system's own conversions under that ANSI
// code page answer: every byte has a character (0x98, undefined in the code
// page, is U+0098), so a text survives the way there and back unchanged; the
// way back takes the system's best fit (Latin letters with marks lose them,
// fullwidth forms become ASCII) and '?' for every other character, each
// surrogate included.
char16_t Windows1251ByteToUtf16(unsigned char byte);
std::u16string Windows1251ToUtf16(std::string_view text);
std::string Utf16ToWindows1251(std::u16string_view text);
