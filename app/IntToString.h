#pragma once

#include <string>

// Signed decimal text, as "%d" writes it.
std::string IntToString(int value);
