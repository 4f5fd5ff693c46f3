#pragma once

#include <string>

// The bytes editors write for a settings text, in the encodings a shop.ini
// may come in.
std::string Utf16Le(const std::u16string& text);
std::string Utf16Be(const std::u16string& text);
// Plain UTF-8; a lone surrogate is written as its own three bytes (malformed,
// as some writers make it).
std::string Utf8(const std::u16string& text);

// The byte-order marks (functions, so tables of other files may use them
// while they are made).
std::string LittleEndianMark();
std::string BigEndianMark();
std::string Utf8Mark();
