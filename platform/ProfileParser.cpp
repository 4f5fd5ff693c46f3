/*
 * Finds a value in one forward pass over views into the text, cutting off a line at a time and
 * copying only the value that answers. AskedProfileName prepares the names, FindProfileValue
 * searches, and ProfileDefault and CopyProfileValue shape what is handed out. The overload for
 * bytes wraps the UTF-16 one with decoding before and encoding after. Names given to the UTF-16
 * search must be prepared already, as it trims only what it reads from the file.
 */
#include "platform/ProfileParser.h"

#include "platform/CodePage1251.h"
#include "platform/ProfileText.h"

namespace {

// Ctrl-Z too: old editors end a file with it.
bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f' || c == 0x1A;
}

bool IsLineEnd(char16_t c) {
    return c == u'\n' || c == u'\r';
}

std::u16string_view TrimBlanks(std::u16string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::u16string_view UpToNul(std::u16string_view text) {
    // Without a NUL, find gives npos and substr keeps the whole text.
    return text.substr(0, text.find(u'\0'));
}

// A name or a value as it is stored: trimmed first, then ended at a NUL.
std::u16string_view StoredText(std::u16string_view text) {
    return UpToNul(TrimBlanks(text));
}

char16_t ToLowerAscii(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

bool EqualsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ToLowerAscii(a[i]) != ToLowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

// Cuts the next line off `text`, without its line end.
std::u16string_view TakeLine(std::u16string_view& text) {
    std::size_t end = 0;
    while (end < text.size() && !IsLineEnd(text[end])) {
        ++end;
    }
    std::u16string_view line = text.substr(0, end);
    // One line end goes with the line. For CR LF the LF then yields an empty line, which the
    // search skips.
    text.remove_prefix(end < text.size() ? end + 1 : end);
    return line;
}

bool IsSectionHeader(std::u16string_view line) {
    return !line.empty() && line.front() == u'[' && line.rfind(u']') != std::u16string_view::npos;
}

std::u16string_view SectionNameOf(std::u16string_view headerLine) {
    std::size_t close = headerLine.rfind(u']');
    // Relies on IsSectionHeader having found both brackets. For "[a]b]" the last ']' is at 4, so
    // three characters from 1 are taken: "a]b".
    return StoredText(headerLine.substr(1, close - 1));
}

}  // namespace

bool FindProfileValue(std::u16string_view text, std::u16string_view section,
                      std::u16string_view key, std::u16string& value) {
    // The lines before the first header form the section of the empty name.
    bool inSection = section.empty();
    while (!text.empty()) {
        std::u16string_view line = TrimBlanks(TakeLine(text));
        if (line.empty()) {
            continue;
        }
        if (IsSectionHeader(line)) {
            if (inSection) {
                return false;  // a later section of the same name is never searched
            }
            inSection = EqualsIgnoringAsciiCase(SectionNameOf(line), section);
            continue;
        }
        if (!inSection) {
            continue;
        }
        std::size_t equals = line.find(u'=');
        // Without '=' the position is npos and the whole line is the name.
        if (!EqualsIgnoringAsciiCase(StoredText(line.substr(0, equals)), key)) {
            continue;
        }
        if (equals == std::u16string_view::npos) {
            return false;  // the first key of the name has no value
        }
        value.assign(StoredText(line.substr(equals + 1)));
        return true;
    }
    return false;
}

bool FindProfileValue(std::string_view fileBytes, std::string_view section, std::string_view key,
                      std::string& value) {
    std::u16string found;
    if (!FindProfileValue(DecodeProfileText(fileBytes), AskedProfileName(section),
                          AskedProfileName(key), found)) {
        return false;
    }
    value = Utf16ToWindows1251(found);
    return true;
}

std::u16string AskedProfileName(std::string_view name) {
    // The NUL cut comes before the trim, the reverse of StoredText: "a ", a NUL and "b" gives "a"
    // here but "a " there. The result is copied into a string of its own, since the trimmed view
    // points into a temporary.
    return std::u16string(TrimBlanks(Windows1251ToUtf16(name.substr(0, name.find('\0')))));
}

std::u16string ProfileDefault(std::string_view defaultValue) {
    std::u16string text = Windows1251ToUtf16(defaultValue.substr(0, defaultValue.find('\0')));
    // Only spaces go; a trailing tab or a leading blank stays, unlike in TrimBlanks.
    while (!text.empty() && text.back() == u' ') {
        text.pop_back();
    }
    return text;
}

std::u16string CopyProfileValue(std::u16string_view value, std::size_t bufferSize) {
    if (bufferSize == 0) {
        return std::u16string();
    }
    std::size_t room = bufferSize - 1;
    // The size check keeps a lone quote from counting as both the opening and the closing one.
    bool quoted = value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
                  value.back() == value.front();
    if (!quoted) {
        return std::u16string(value.substr(0, room));
    }
    std::u16string_view rest = value.substr(1);
    std::u16string copied(rest.substr(0, room));
    // Take "abc" in its quotes, so that `rest` has 4 characters. A buffer of 5 copies all 4 and
    // drops the quote, giving abc; a buffer of 4 copies abc and drops the c; a buffer of 3 copies
    // ab and drops nothing. The check for empty text matters for a pair of quotes with nothing
    // between and a buffer of 1, where there is nothing to pop.
    if (bufferSize >= rest.size() && !copied.empty()) {
        copied.pop_back();
    }
    return copied;
}
