#include "app/IntToString.h"

#include <cstdio>

std::string IntToString(int value) {
    // Room for "-2147483648" and its terminating zero.
    char text[12];
    std::snprintf(text, sizeof(text), "%d", value);
    return text;
}
