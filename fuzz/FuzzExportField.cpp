// FormatExportField must give one quoted field that holds no line break and
// that reads back to the value. A backslash already in the value is written
// as it is, so "\r" in the value and a CR both come out as \r: the value is
// recovered exactly only when it holds no backslash, and otherwise up to that.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "db/ExportField.h"

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// The value with CR and LF spelled out, as a reader of the field sees it.
std::string WithLineBreaksSpelledOut(const std::string& value) {
    std::string spelled;
    for (char c : value) {
        if (c == '\r') {
            spelled += "\\r";
        } else if (c == '\n') {
            spelled += "\\n";
        } else {
            spelled += c;
        }
    }
    return spelled;
}

// The inside of the field with doubled quotes undone; false when a quote
// stands alone, which would end the field early.
bool UndoQuoteDoubling(const std::string& inside, std::string& text) {
    for (std::size_t i = 0; i < inside.size(); ++i) {
        if (inside[i] == '"') {
            if (i + 1 >= inside.size() || inside[i + 1] != '"') {
                return false;
            }
            ++i;
        }
        text += inside[i];
    }
    return true;
}

std::string UnescapeLineBreaks(const std::string& text) {
    std::string value;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'r' || text[i + 1] == 'n')) {
            value += text[i + 1] == 'r' ? '\r' : '\n';
            ++i;
        } else {
            value += text[i];
        }
    }
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string value(reinterpret_cast<const char*>(data), size);
    std::string field = FormatExportField(value);

    Require(field.size() >= 2 && field.front() == '"' && field.back() == '"');
    Require(field.find('\r') == std::string::npos && field.find('\n') == std::string::npos);

    std::string text;
    Require(UndoQuoteDoubling(field.substr(1, field.size() - 2), text));
    Require(text == WithLineBreaksSpelledOut(value));
    if (value.find('\\') == std::string::npos) {
        Require(UnescapeLineBreaks(text) == value);
    }
    return 0;
}
