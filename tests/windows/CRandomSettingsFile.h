#pragma once

#include <cstddef>
#include <initializer_list>
#include <random>
#include <string>
#include <utility>
#include <vector>

// Seeded random settings files, and asks of them, of the shapes shop.ini
// files and their editors make (sections, keys, blanks, quotes, NULs, line
// ends of three kinds, every encoding a reader meets, malformed UTF-8): what
// the hand-written cases miss. The same seed gives the same file.
class CRandomSettingsFile {
public:
    explicit CRandomSettingsFile(unsigned seed);

    // The file's bytes: Windows-1251, UTF-8 or UTF-16 with or without a mark.
    std::string Bytes();
    // A section and a key to ask for, in Windows-1251; Bytes() first.
    void Ask(std::string& section, std::string& key);
    std::string Default();
    std::size_t BufferSize();

private:
    int Pick(int lowest, int highest);
    template <typename T>
    T OneOf(std::initializer_list<T> choices);

    std::u16string Blanks();
    std::u16string Name();
    char16_t ValueCharacter();
    std::u16string Value();
    // Kinds 0 and 1 are section headers, 2 a key without '=', 3 a blank
    // line, the others keys with values.
    static constexpr int kHeader = 0;
    std::u16string Line(int kind);
    std::u16string AskedBlanks();
    std::string WithMalformedPieces(std::string bytes);

    std::mt19937 m_random;
    // The section of the lines being written, and every (section, key) written.
    std::u16string m_section;
    std::vector<std::pair<std::u16string, std::u16string>> m_written;
};
