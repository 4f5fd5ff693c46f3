/*
 * Builds a dialog template as a flat run of 16-bit words appended to one vector. Header has to
 * come first, because it clears the vector and fixes the place of the item count that each later
 * control raises. The two control methods share one head and differ in how they write the title. A
 * pointer taken from Data holds only until the next append, which may move the vector.
 */
#include "platform/win32/CWin32TemplateWriter.h"

#include "platform/win32/Win32Headers.h"

void CWin32TemplateWriter::Header(std::uint32_t style, std::uint32_t extendedStyle, int x, int y,
                                  int width, int height, const std::wstring& caption,
                                  int fontPoints, const std::wstring& fontName) {
    m_words.clear();
    // The style bit tells the dialog manager that a point size and a face name follow the caption,
    // so it is forced on to match the words written below.
    DoubleWord(style | DS_SETFONT);
    DoubleWord(extendedStyle);
    // Kept as an index, not a pointer, since later appends may move the words.
    m_countAt = m_words.size();
    Word(0);  // the item count, raised by each control
    Word(static_cast<std::uint16_t>(x));
    Word(static_cast<std::uint16_t>(y));
    Word(static_cast<std::uint16_t>(width));
    Word(static_cast<std::uint16_t>(height));
    Word(0);  // no menu
    Word(0);  // the dialog class
    Text(caption);
    Word(static_cast<std::uint16_t>(fontPoints));
    Text(fontName);
}

void CWin32TemplateWriter::Control(std::uint32_t style, int x, int y, int width, int height, int id,
                                   ClassAtom windowClass, const std::wstring& text) {
    ControlHead(style, x, y, width, height, id, windowClass);
    Text(text);
    Word(0);  // no creation data
}

void CWin32TemplateWriter::ControlWithResource(std::uint32_t style, int x, int y, int width,
                                               int height, int id, ClassAtom windowClass,
                                               int resourceId) {
    ControlHead(style, x, y, width, height, id, windowClass);
    // In the title's place, 0xFFFF says that one ordinal word follows instead of a zero-ended
    // string.
    Word(0xFFFF);
    Word(static_cast<std::uint16_t>(resourceId));
    Word(0);
}

void CWin32TemplateWriter::ControlHead(std::uint32_t style, int x, int y, int width, int height,
                                       int id, ClassAtom windowClass) {
    ++m_words[m_countAt];
    // Each item must start on a 32-bit boundary, and the texts before it may leave an odd number
    // of words: after 13 words one zero is added, after 14 none.
    AlignToDoubleWord();
    DoubleWord(style | WS_CHILD | WS_VISIBLE);
    DoubleWord(0);
    Word(static_cast<std::uint16_t>(x));
    Word(static_cast<std::uint16_t>(y));
    Word(static_cast<std::uint16_t>(width));
    Word(static_cast<std::uint16_t>(height));
    Word(static_cast<std::uint16_t>(id));
    Word(0xFFFF);
    Word(windowClass);
}

void CWin32TemplateWriter::DoubleWord(std::uint32_t value) {
    // The low half goes first, as a little-endian 32-bit value lies in memory: 0x50010000 becomes
    // 0x0000, 0x5001.
    Word(static_cast<std::uint16_t>(value & 0xFFFF));
    Word(static_cast<std::uint16_t>(value >> 16));
}

void CWin32TemplateWriter::Text(const std::wstring& text) {
    for (wchar_t c : text) {
        Word(static_cast<std::uint16_t>(c));
    }
    Word(0);
}

void CWin32TemplateWriter::AlignToDoubleWord() {
    if (m_words.size() % 2 != 0) {
        Word(0);
    }
}
