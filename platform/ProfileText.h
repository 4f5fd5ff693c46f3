#pragma once

#include <string>
#include <string_view>

// The text of a profile file as the system's reader takes it, in UTF-16:
// - after the UTF-8 byte-order mark EF BB BF, the UTF-8 that follows; each
//   malformed piece becomes one U+FFFD (a lead byte with the one byte after
//   it that rules the sequence out, or a lead with the continuation bytes
//   before the break, or one stray byte);
// - after FF FE or FE FF, UTF-16 of that byte order; an odd last byte is
//   dropped;
// - otherwise Windows-1251, byte for byte.
// Only the first mark counts; a second one is a character of the text.
std::u16string DecodeProfileText(std::string_view bytes);

// Drops everything after the last line end (LF or CR): a file read only up
// to a bound ends with its last whole line, never with half a line.
void DropUnfinishedLine(std::u16string& text);
