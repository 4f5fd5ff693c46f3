#pragma once

#include <cstddef>
#include <string>

// Reads one value of a profile (.ini) file as Windows' own reader,
// GetPrivateProfileStringA, does: on Windows it is that call; elsewhere the
// rules of ProfileParser.h on the text of ProfileText.h. A missing file,
// section or key, or a key without a value, gives `defaultValue`; a key
// present with an empty value gives empty text; the result is cut to
// bufferSize - 1 bytes (see CopyProfileValue). Windows-1251 bytes pass
// unchanged; a file in UTF-8 or UTF-16 with its byte-order mark is read and
// its value comes back in Windows-1251.
//
// Elsewhere only a regular file is read (a folder, a FIFO or a device counts
// as missing, and is never waited on), and only its first
// kLongestProfileFile bytes, up to the last whole line within them.
std::string ReadProfileString(const std::string& section, const std::string& key,
                              const std::string& defaultValue, std::size_t bufferSize,
                              const std::string& path);

// Far beyond any real settings file (a few hundred bytes), small enough for
// memory.
constexpr std::size_t kLongestProfileFile = std::size_t(16) << 20;
