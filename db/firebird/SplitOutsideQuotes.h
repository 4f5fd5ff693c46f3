#pragma once

#include <string>
#include <vector>

// Cuts `text` at `separator` (the zero character: at commas and semicolons)
// wherever it stands outside double quotes, and appends the pieces, untrimmed,
// to `pieces`.
void SplitOutsideQuotes(const std::string& text, std::vector<std::string>& pieces, char separator);
