#pragma once

#include <string>

// The integer that leading white space, an optional sign and decimal digits
// of `text` make, as atoi reads it; 0 when there are no digits. Beyond the
// range of int it stays at the nearest end of that range.
int LeadingInteger(const std::string& text);
