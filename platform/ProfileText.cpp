/*
 * Turns the bytes of a settings file into UTF-16, choosing the decoder by the byte-order mark and
 * leaving that mark out of the text. UTF-8 is taken one sequence at a time: ReadLead tells what
 * the first byte allows, DecodeUtf8Sequence checks the bytes after it, and AppendCodePoint writes
 * one or two units. A malformed piece adds a replacement character and decoding goes on; each step
 * moves at least one byte forward, so the loop ends.
 */
#include "platform/ProfileText.h"

#include "platform/CodePage1251.h"

namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool StartsWith(std::string_view bytes, std::string_view mark) {
    return bytes.substr(0, mark.size()) == mark;
}

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

void AppendCodePoint(std::u16string& text, char32_t codePoint) {
    if (codePoint < 0x10000) {
        text += static_cast<char16_t>(codePoint);
        return;
    }
    // Beyond 16 bits a surrogate pair is needed. U+1F600 leaves 0xF600, whose upper bits 0x3D give
    // D83D and whose lower ten bits 0x200 give DE00.
    codePoint -= 0x10000;
    text += static_cast<char16_t>(0xD800 + (codePoint >> 10));
    text += static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
}

// What a lead byte promises: how many continuation bytes follow, and the
// range its first continuation byte must lie in (which rules out overlong
// forms, surrogates and values past U+10FFFF).
struct Lead {
    int continuations = 0;
    unsigned char lowest = 0x80;
    unsigned char highest = 0xBF;
    char32_t bits = 0;
};

bool ReadLead(unsigned char byte, Lead& lead) {
    // C0 and C1 could only start overlong forms, 80 to BF are continuation bytes and F5 upwards
    // lies past U+10FFFF, so these all fall through to false.
    if (byte >= 0xC2 && byte <= 0xDF) {
        lead = {1, 0x80, 0xBF, static_cast<char32_t>(byte & 0x1F)};
    } else if (byte >= 0xE0 && byte <= 0xEF) {
        // E0 followed by less than A0 would encode a value below U+0800, which fits in two bytes;
        // ED followed by A0 or more would be a surrogate.
        lead = {2, static_cast<unsigned char>(byte == 0xE0 ? 0xA0 : 0x80),
                static_cast<unsigned char>(byte == 0xED ? 0x9F : 0xBF),
                static_cast<char32_t>(byte & 0x0F)};
    } else if (byte >= 0xF0 && byte <= 0xF4) {
        // F0 followed by less than 90 would stay below U+10000, and F4 followed by 90 or more
        // would pass U+10FFFF.
        lead = {3, static_cast<unsigned char>(byte == 0xF0 ? 0x90 : 0x80),
                static_cast<unsigned char>(byte == 0xF4 ? 0x8F : 0xBF),
                static_cast<char32_t>(byte & 0x07)};
    } else {
        return false;
    }
    return true;
}

// Decodes the sequence at `at` and returns where the next one starts.
std::size_t DecodeUtf8Sequence(std::string_view bytes, std::size_t at, std::u16string& text) {
    unsigned char first = static_cast<unsigned char>(bytes[at]);
    if (first < 0x80) {
        text += first;
        return at + 1;
    }
    Lead lead;
    if (!ReadLead(first, lead)) {
        text += kReplacement;
        return at + 1;
    }
    std::size_t next = at + 1;
    // The byte that breaks the sequence is not consumed, as it may start one of its own: E2 41
    // gives U+FFFD and then "A".
    if (next >= bytes.size() || !IsContinuation(static_cast<unsigned char>(bytes[next]))) {
        text += kReplacement;
        return next;
    }
    unsigned char second = static_cast<unsigned char>(bytes[next]);
    // Here the second byte is consumed with the lead. ED A0 80 gives one U+FFFD for ED A0 and
    // another for the stray 80.
    if (second < lead.lowest || second > lead.highest) {
        text += kReplacement;
        return next + 1;
    }
    char32_t codePoint = lead.bits;
    for (int i = 0; i < lead.continuations; ++i, ++next) {
        if (next >= bytes.size() || !IsContinuation(static_cast<unsigned char>(bytes[next]))) {
            text += kReplacement;
            return next;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        codePoint = (codePoint << 6) | (static_cast<unsigned char>(bytes[next]) & 0x3F);
    }
    AppendCodePoint(text, codePoint);
    return next;
}

std::u16string DecodeUtf8(std::string_view bytes) {
    std::u16string text;
    // Enough for any input, since no sequence yields more units than it has bytes.
    text.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        at = DecodeUtf8Sequence(bytes, at, text);
    }
    return text;
}

std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian) {
    std::u16string text;
    text.reserve(bytes.size() / 2);
    for (std::size_t at = 0; at + 1 < bytes.size(); at += 2) {
        unsigned char first = static_cast<unsigned char>(bytes[at]);
        unsigned char second = static_cast<unsigned char>(bytes[at + 1]);
        text += static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    }
    return text;
}

}  // namespace

std::u16string DecodeProfileText(std::string_view bytes) {
    constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
    constexpr std::string_view kLittleEndianMark = "\xFF\xFE";
    constexpr std::string_view kBigEndianMark = "\xFE\xFF";
    if (StartsWith(bytes, kUtf8Mark)) {
        return DecodeUtf8(bytes.substr(kUtf8Mark.size()));
    }
    if (StartsWith(bytes, kLittleEndianMark)) {
        return DecodeUtf16(bytes.substr(kLittleEndianMark.size()), false);
    }
    if (StartsWith(bytes, kBigEndianMark)) {
        return DecodeUtf16(bytes.substr(kBigEndianMark.size()), true);
    }
    return Windows1251ToUtf16(bytes);
}

void DropUnfinishedLine(std::u16string& text) {
    std::size_t lastEnd = text.find_last_of(u"\r\n");
    // The line end itself is kept. Text without one is a single unfinished line and becomes empty.
    text.resize(lastEnd == std::u16string::npos ? 0 : lastEnd + 1);
}
