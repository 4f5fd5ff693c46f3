/*
 * Builds a settings text in UTF-16 from weighted random choices, then encodes it in one of several
 * ways. Bytes puts the text together from Line, which notes each key it writes with a value under
 * its current section; Ask later draws from those notes, so most questions concern something the
 * file holds. Every choice goes through Pick and the one generator, so adding, removing or
 * reordering a draw changes what a seed gives from there on.
 */
#include "tests/windows/CRandomSettingsFile.h"

#include "platform/CodePage1251.h"
#include "tests/windows/SettingsFileBytes.h"

CRandomSettingsFile::CRandomSettingsFile(unsigned seed) : m_random(seed) {}

// Both ends are included: Pick(0, 3) has four outcomes.
int CRandomSettingsFile::Pick(int lowest, int highest) {
    return std::uniform_int_distribution<int>(lowest, highest)(m_random);
}

template <typename T>
T CRandomSettingsFile::OneOf(std::initializer_list<T> choices) {
    // Each entry is equally likely, so repeating one raises its weight: 255 fills 5 of the 12
    // entries in BufferSize.
    return *(choices.begin() + Pick(0, static_cast<int>(choices.size()) - 1));
}

std::string CRandomSettingsFile::Bytes() {
    // Most shop files begin with their section.
    std::u16string text = Pick(0, 3) != 0 ? Line(kHeader) + u"\r\n" : u"";
    int lines = Pick(1, 12);
    for (int i = 0; i < lines; ++i) {
        // Of ten kinds, two are headers, one a bare key, one a blank line and six are keys with
        // values.
        text += Line(Pick(0, 9));
        // The last line goes without a line end one time in four.
        if (i + 1 < lines || Pick(0, 3) != 0) {
            text += OneOf<std::u16string>({u"\n", u"\r\n", u"\r", u"\n\r"});
        }
    }
    // Values 5 to 9 fall to the default, so half of the files are Windows-1251 and each other form
    // gets a tenth.
    switch (Pick(0, 9)) {
        case 0:
            // The mark is added after the damage and so stays whole.
            return Utf8Mark() + WithMalformedPieces(Utf8(text));
        case 1:
            return Utf8Mark() + Utf8(text);
        case 2:
            return LittleEndianMark() + Utf16Le(text);
        case 3:
            return BigEndianMark() + Utf16Be(text);
        case 4:
            // Without a mark, only the bytes themselves can tell the encoding.
            return Utf16Le(text);
        default:
            return Utf16ToWindows1251(text);
    }
}

// Mostly a key the file holds, asked in the section that holds it, so that
// most asks find something to compare; blanks around asked names are mostly
// ones the reader trims.
void CRandomSettingsFile::Ask(std::string& section, std::string& key) {
    std::pair<std::u16string, std::u16string> asked(Name(), Name());
    // One ask in five keeps the random pair, as do all asks when no key with a value was written.
    if (!m_written.empty() && Pick(0, 4) != 0) {
        asked = m_written[Pick(0, static_cast<int>(m_written.size()) - 1)];
    }
    section = Utf16ToWindows1251(AskedBlanks() + asked.first + AskedBlanks());
    key = Utf16ToWindows1251(AskedBlanks() + asked.second + AskedBlanks());
}

std::u16string CRandomSettingsFile::AskedBlanks() {
    return Pick(0, 5) == 0 ? Blanks() : OneOf<std::u16string>({u"", u" ", u"\t"});
}

std::string CRandomSettingsFile::Default() {
    return OneOf<std::string>({"d", "", "  x  ", "\"q\"", "'a'", "\"", "ab cd ", "\t", "'"});
}

std::size_t CRandomSettingsFile::BufferSize() {
    return OneOf<std::size_t>({0, 1, 2, 3, 4, 5, 8, 255, 255, 255, 255, 255});
}

// Now and then a character that looks blank but is none to the reader.
std::u16string CRandomSettingsFile::Blanks() {
    if (Pick(0, 9) == 0) {
        return OneOf<std::u16string>({u"\u00A0", u"\u3000", u"\u0085"});
    }
    return OneOf<std::u16string>({u"", u"", u"", u" ", u"\t", u"\v", u"\f", u"\x1A", u"  "});
}

std::u16string CRandomSettingsFile::Name() {
    // The explicit length 4 keeps the NUL inside "K\0EY"; without it the string would end after K.
    return OneOf<std::u16string>({u"General", u"general", u"GENERAL", u"KEY", u"key", u"Key",
                                  u"NETWORK MODE", u"\u041E\u0431\u0449\u0438\u0435",
                                  u"\u043E\u0431\u0449\u0438\u0435", u"", u"a", u"\u00E9", u"e",
                                  u";KEY", u"[KEY", std::u16string(u"K\0EY", 4), u"?", u"\u4E00"});
}

char16_t CRandomSettingsFile::ValueCharacter() {
    return OneOf<char16_t>({u'a',      u'b',      u'1',      u' ',      u'"',      u'\'',
                            u'=',      u';',      u'[',      u']',      u'\t',     u'\v',
                            u'\0',     u'\u0410', u'\u044F', u'\u0098', u'\u00E9', u'\u20AC',
                            u'\u4E00', 0xD83D,    0xDE00,    0xFFFE,    0xFEFF,    u'\u00A0'});
}

std::u16string CRandomSettingsFile::Value() {
    std::u16string value;
    int length = Pick(0, 8);
    for (int i = 0; i < length; ++i) {
        value += ValueCharacter();
    }
    // A quarter of the values get a matching pair of quotes; the rest hold quotes only by chance.
    if (Pick(0, 3) == 0) {
        char16_t quote = OneOf<char16_t>({u'"', u'\''});
        value = quote + value + quote;
    }
    return value;
}

std::u16string CRandomSettingsFile::Line(int kind) {
    switch (kind) {
        case 0:
        case 1: {
            std::u16string close =
                OneOf<std::u16string>({u"]", u"]", u"]", u"]]", u"", u"] ;c", u"]x]"});
            // Kept without the blanks around it, and also when the closing bracket is missing, as
            // the section of the keys that follow.
            m_section = Name();
            return Blanks() + u"[" + Blanks() + m_section + Blanks() + close + Blanks();
        }
        case 2:
            return Blanks() + Name() + Blanks();
        case 3:
            return Blanks();
        default:
            // Noted first, so that the line can take the name from back(). Until a first header is
            // written the section is empty.
            m_written.emplace_back(m_section, Name());
            return Blanks() + m_written.back().second + Blanks() + u"=" + Blanks() + Value() +
                   Blanks();
    }
}

// Swaps some bytes for pieces that are no UTF-8.
std::string CRandomSettingsFile::WithMalformedPieces(std::string bytes) {
    int pieces = Pick(1, 3);
    for (int i = 0; i < pieces && !bytes.empty(); ++i) {
        // The position may be the very end or the middle of a valid sequence, which the inserted
        // piece then splits as well.
        std::size_t at = static_cast<std::size_t>(Pick(0, static_cast<int>(bytes.size())));
        bytes.insert(at, OneOf<std::string>({"\xFF", "\xC3", "\xE2\x82", "\xED\xA0\x80", "\xC0\x80",
                                             "\xF4\x90\x80\x80", "\x80", "\xF0\x9F\x98",
                                             "\xF8\x88\x80\x80\x80"}));
    }
    return bytes;
}
