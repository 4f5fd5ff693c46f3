/*
 * Splits text in one pass, flipping a flag at each double quote; the quotes stay in the pieces.
 */
#include "db/firebird/SplitOutsideQuotes.h"

namespace {

bool IsCut(char c, char separator) {
    if (separator == '\0') {
        return c == ',' || c == ';';
    }
    return c == separator;
}

}  // namespace

void SplitOutsideQuotes(const std::string& text, std::vector<std::string>& pieces, char separator) {
    bool insideQuotes = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!insideQuotes && IsCut(c, separator)) {
            pieces.push_back(text.substr(start, i - start));
            start = i + 1;
        }
        if (c == '"') {
            insideQuotes = !insideQuotes;
        }
    }
    // A separator at the very end adds no empty piece, though inner ones do: "a,,b," gives "a", ""
    // and "b".
    if (start < text.size()) {
        pieces.push_back(text.substr(start));
    }
}
