// Input: a first line "section|key", then the profile text. The parser must
// neither crash nor read outside the text, and on Windows-1251 text must
// agree with a plain line-by-line reading of the same rules.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ProfileParser.h"

namespace {

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

const char kBlanks[] = " \t\v\f\x1A";

std::string Trim(const std::string& text) {
    std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos) {
        return std::string();
    }
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::string UpToNul(const std::string& text) {
    return text.substr(0, text.find('\0'));
}

std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c + ('a' - 'A'));
        }
    }
    return text;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            end = text.size();
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// The reader's rules on a Windows-1251 text, the plain way.
bool ReferenceLookup(const std::string& text, std::string section, std::string key,
                     std::string& value) {
    section = Lower(Trim(UpToNul(section)));
    key = Lower(Trim(UpToNul(key)));
    bool inside = section.empty();
    for (const std::string& raw : SplitLines(text)) {
        std::string line = Trim(raw);
        if (line.empty()) {
            continue;
        }
        std::size_t close = line.rfind(']');
        if (line[0] == '[' && close != std::string::npos) {
            if (inside) {
                return false;
            }
            inside = Lower(UpToNul(Trim(line.substr(1, close - 1)))) == section;
            continue;
        }
        std::size_t equals = line.find('=');
        if (!inside || Lower(UpToNul(Trim(line.substr(0, equals)))) != key) {
            continue;
        }
        if (equals == std::string::npos) {
            return false;
        }
        value = UpToNul(Trim(line.substr(equals + 1)));
        return true;
    }
    return false;
}

bool StartsWithByteOrderMark(const std::string& text) {
    return text.compare(0, 3, "\xEF\xBB\xBF") == 0 || text.compare(0, 2, "\xFF\xFE") == 0 ||
           text.compare(0, 2, "\xFE\xFF") == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    std::size_t headerEnd = input.find('\n');
    std::string header = input.substr(0, headerEnd);
    std::string text = headerEnd == std::string::npos ? std::string() : input.substr(headerEnd + 1);
    std::size_t bar = header.find('|');
    std::string section = header.substr(0, bar);
    std::string key = bar == std::string::npos ? std::string() : header.substr(bar + 1);

    // The text is handed over in a buffer of its exact size, so that
    // AddressSanitizer sees any read past its end.
    std::vector<char> exact(text.begin(), text.end());
    std::string value = "untouched";
    bool found =
        FindProfileValue(std::string_view(exact.data(), exact.size()), section, key, value);

    if (found) {
        Require(value.find('\n') == std::string::npos && value.find('\r') == std::string::npos);
    }
    // Text in UTF-8 or UTF-16 is decoded first; the plain reading knows only
    // Windows-1251.
    if (!StartsWithByteOrderMark(text)) {
        std::string expected = "untouched";
        Require(found == ReferenceLookup(text, section, key, expected));
        Require(value == expected);
        Require(!found || value.size() <= text.size());
    }
    return 0;
}
