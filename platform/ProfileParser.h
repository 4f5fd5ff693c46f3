#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The rules by which the system's profile reader (GetPrivateProfileStringA)
// finds a value in the text of a file, as measured under Wine.
//
// Lines end at LF or at CR. Blanks are space, tab, vertical tab, form feed
// and Ctrl-Z (0x1A). A line whose first non-blank character is '[' and which holds a ']'
// opens a section, named by what lies between the '[' and the last ']';
// every other non-blank line is a key: its name is what comes before the
// first '=', its value what follows it; a line without '=' is a key without
// a value. Names and values are trimmed of blanks and then end at their
// first NUL. Lines before the first section belong to the section of the
// empty name. Only the first section of a name is searched, and its first
// key of the name answers; names match without regard to ASCII case, other
// characters as they are. ';' starts no comment: such a line is a key like
// any other.

// Looks `key` up in `section` of `text` (section and key as the caller asks
// for them, see AskedProfileName). True with the value when the key is there
// and has one; false when the section or the key is missing or the key has no
// value, and `value` is then left as it was.
bool FindProfileValue(std::u16string_view text, std::u16string_view section,
                      std::u16string_view key, std::u16string& value);

// The same on the bytes of a whole file (see DecodeProfileText), with names
// and value in Windows-1251.
bool FindProfileValue(std::string_view fileBytes, std::string_view section, std::string_view key,
                      std::string& value);

// A section or key name as the reader compares it: up to its first NUL,
// trimmed of blanks.
std::u16string AskedProfileName(std::string_view name);

// The default as the reader hands it out: up to its first NUL, without
// trailing spaces.
std::u16string ProfileDefault(std::string_view defaultValue);

// What the reader copies into a buffer of `bufferSize` characters: at most
// bufferSize - 1 of them. A value of two characters or more that begins and
// ends with the same quote (" or ') loses its opening quote, and its last
// character is dropped whenever the buffer holds at least as many characters
// as remain: for a quoted value that fits, the closing quote; for one that
// fits only without it, its last character as well.
std::u16string CopyProfileValue(std::u16string_view value, std::size_t bufferSize);
