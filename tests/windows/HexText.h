#pragma once

#include <string>

// Bytes as lowercase hex and back, so texts cross a console or a command line
// of either platform unchanged.
std::string ToHex(const std::string& bytes);
// False when `hex` is not pairs of hex digits.
bool FromHex(const std::string& hex, std::string& bytes);
