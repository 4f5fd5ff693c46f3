#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes an in-memory dialog template (DLGTEMPLATE with DS_SETFONT and its
// items) as DialogBoxIndirectParamW reads it. Positions are dialog units.
class CWin32TemplateWriter {
public:
    // Window classes by their predefined atoms.
    enum ClassAtom : std::uint16_t {
        kButton = 0x0080,
        kEdit = 0x0081,
        kStatic = 0x0082,
        kListBox = 0x0083,
        kComboBox = 0x0085,
    };

    void Header(std::uint32_t style, std::uint32_t extendedStyle, int x, int y, int width,
                int height, const std::wstring& caption, int fontPoints,
                const std::wstring& fontName);
    void Control(std::uint32_t style, int x, int y, int width, int height, int id,
                 ClassAtom windowClass, const std::wstring& text);
    // A control whose text is a resource ordinal (an icon of a static).
    void ControlWithResource(std::uint32_t style, int x, int y, int width, int height, int id,
                             ClassAtom windowClass, int resourceId);

    // The template, aligned as DialogBoxIndirectParamW needs it.
    const void* Data() const { return m_words.data(); }

private:
    void ControlHead(std::uint32_t style, int x, int y, int width, int height, int id,
                     ClassAtom windowClass);
    void Word(std::uint16_t value) { m_words.push_back(value); }
    void DoubleWord(std::uint32_t value);
    void Text(const std::wstring& text);
    void AlignToDoubleWord();

    // operator new aligns the start as the dialog manager needs it.
    std::vector<std::uint16_t> m_words;
    std::size_t m_countAt = 0;
};
