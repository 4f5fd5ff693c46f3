#pragma once

#include <string>

// One value as a field of the query export: every double quote doubled, then
// CR and LF written as the two characters \r and \n, all between double
// quotes. Backslashes already in the value are left as they are.
std::string FormatExportField(const std::string& value);
