#pragma once

#include <cstddef>
#include <string>

// Reads one value of a profile (.ini) file the way Windows'
// GetPrivateProfileStringA does: section and key are matched without regard
// to case; a missing file, section or key gives `defaultValue`; a key present
// with an empty value gives empty text; the result is cut to bufferSize - 1
// bytes. Bytes pass unchanged (the file is Windows-1251).
std::string ReadProfileString(const std::string& section, const std::string& key,
                              const std::string& defaultValue, std::size_t bufferSize,
                              const std::string& path);
