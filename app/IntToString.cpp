/*
 * Converts an int to decimal text with std::to_chars, which ignores the locale.
 */
#include "app/IntToString.h"

#include <charconv>

std::string IntToString(int value) {
    // Room for "-2147483648".
    char text[11];
    const std::to_chars_result written = std::to_chars(text, text + sizeof(text), value);
    return std::string(text, written.ptr);
}
