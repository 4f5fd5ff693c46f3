// Input: a first line "section|key", then the profile text. The parser must
// neither crash nor read outside the text, and must agree with a plain
// line-by-line reading of the same rules.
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

std::string Trim(const std::string& text) {
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return std::string();
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c + ('a' - 'A'));
        }
    }
    return text;
}

std::vector<std::string> SplitLines(std::string text) {
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        text.erase(0, 3);
    }
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

bool ReferenceLookup(const std::string& text, const std::string& section, const std::string& key,
                     std::string& value) {
    enum { kBefore, kInside } state = kBefore;
    for (const std::string& raw : SplitLines(text)) {
        std::string line = Trim(raw);
        if (line.empty() || line[0] == ';') {
            continue;
        }
        if (line[0] == '[') {
            if (state == kInside) {
                return false;
            }
            std::string name = line.substr(1);
            std::size_t close = name.find(']');
            if (close != std::string::npos) {
                name.resize(close);
            }
            if (Lower(Trim(name)) == Lower(section)) {
                state = kInside;
            }
            continue;
        }
        std::size_t equals = line.find('=');
        if (state != kInside || equals == std::string::npos) {
            continue;
        }
        if (Lower(Trim(line.substr(0, equals))) == Lower(key)) {
            std::string found = Trim(line.substr(equals + 1));
            if (found.size() >= 2 && (found[0] == '"' || found[0] == '\'') &&
                found.back() == found[0]) {
                found = found.substr(1, found.size() - 2);
            }
            value = found;
            return true;
        }
    }
    return false;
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

    std::string expected = "untouched";
    Require(found == ReferenceLookup(text, section, key, expected));
    Require(value == expected);
    if (found) {
        Require(value.size() <= text.size());
        Require(value.find('\n') == std::string::npos);
    }
    return 0;
}
