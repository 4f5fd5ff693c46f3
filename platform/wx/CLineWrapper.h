#pragma once

#include <cstddef>
#include <functional>
#include <string>

// Breaks a text into lines no wider than a width, as a Windows message box
// breaks its text: at each line feed, after a run of blanks, and inside a
// word only where the word alone is wider than a line. Nothing is dropped:
// the wrapped text is the text with line feeds put in, so a line's trailing
// blanks stay (and count for no width). Widths come from one character at a
// time, which keeps a text of a megabyte to a single pass; the paragraphs of
// a short text can be measured whole first, and one that fits needs no
// character of it measured.
class CLineWrapper {
public:
    using CharWidth = std::function<double(wchar_t)>;
    // The width of a run of text as it is drawn.
    using TextWidth = std::function<double(const std::wstring&)>;

    struct Result {
        std::wstring text;
        std::size_t lineCount = 0;
        double widestLine = 0;
    };

    CLineWrapper(CharWidth charWidth, double maxWidth, TextWidth textWidth = nullptr);

    // `text` holds line feeds as its only line breaks.
    Result Wrap(const std::wstring& text) const;

private:
    void WrapParagraph(const std::wstring& text, std::size_t begin, std::size_t end,
                       Result& result) const;
    double WidthOf(const std::wstring& text, std::size_t begin, std::size_t end) const;
    std::size_t CharsThatFit(const std::wstring& text, std::size_t begin, std::size_t end) const;
    bool FitsWhole(const std::wstring& text, std::size_t begin, std::size_t end,
                   Result& result) const;
    static void EndLine(double width, Result& result);

    CharWidth m_charWidth;
    double m_maxWidth;
    TextWidth m_textWidth;
};
