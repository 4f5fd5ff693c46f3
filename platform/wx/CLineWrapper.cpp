#include "platform/wx/CLineWrapper.h"

#include <algorithm>
#include <utility>

CLineWrapper::CLineWrapper(CharWidth charWidth, double maxWidth, TextWidth textWidth)
    : m_charWidth(std::move(charWidth)), m_maxWidth(maxWidth), m_textWidth(std::move(textWidth)) {}

CLineWrapper::Result CLineWrapper::Wrap(const std::wstring& text) const {
    Result result;
    result.text.reserve(text.size() + text.size() / 32);
    std::size_t begin = 0;
    for (;;) {
        std::size_t end = std::min(text.find(L'\n', begin), text.size());
        WrapParagraph(text, begin, end, result);
        if (end == text.size()) {
            return result;
        }
        result.text += L'\n';
        begin = end + 1;
    }
}

void CLineWrapper::WrapParagraph(const std::wstring& text, std::size_t begin, std::size_t end,
                                 Result& result) const {
    if (FitsWhole(text, begin, end, result)) {
        return;
    }
    // The width up to the end of the line's last word, and of the blanks
    // after it: blanks only count once a word follows them.
    double lineWidth = 0;
    double blanksWidth = 0;
    bool lineEmpty = true;
    std::size_t i = begin;
    while (i < end) {
        std::size_t wordEnd = std::min(text.find(L' ', i), end);
        std::size_t blanksEnd = std::min(text.find_first_not_of(L' ', wordEnd), end);
        double wordWidth = WidthOf(text, i, wordEnd);
        if (!lineEmpty && lineWidth + blanksWidth + wordWidth > m_maxWidth) {
            EndLine(lineWidth, result);
            lineWidth = 0;
            blanksWidth = 0;
        }
        while (wordWidth > m_maxWidth) {
            std::size_t fit = CharsThatFit(text, i, wordEnd);
            if (i + fit == wordEnd) {
                break;  // a last character wider than a line ends the word on its line
            }
            double fitWidth = WidthOf(text, i, i + fit);
            result.text.append(text, i, fit);
            EndLine(fitWidth, result);
            i += fit;
            wordWidth -= fitWidth;
        }
        result.text.append(text, i, blanksEnd - i);
        lineWidth += blanksWidth + wordWidth;
        blanksWidth = WidthOf(text, wordEnd, blanksEnd);
        lineEmpty = false;
        i = blanksEnd;
    }
    ++result.lineCount;
    result.widestLine = std::max(result.widestLine, lineWidth);
}

void CLineWrapper::EndLine(double width, Result& result) {
    result.text += L'\n';
    ++result.lineCount;
    result.widestLine = std::max(result.widestLine, width);
}

double CLineWrapper::WidthOf(const std::wstring& text, std::size_t begin, std::size_t end) const {
    double width = 0;
    for (std::size_t i = begin; i < end; ++i) {
        width += m_charWidth(text[i]);
    }
    return width;
}

std::size_t CLineWrapper::CharsThatFit(const std::wstring& text, std::size_t begin,
                                       std::size_t end) const {
    // At least one, or a character wider than a line would never be shown.
    double width = m_charWidth(text[begin]);
    std::size_t count = 1;
    while (begin + count < end && width + m_charWidth(text[begin + count]) <= m_maxWidth) {
        width += m_charWidth(text[begin + count]);
        ++count;
    }
    return count;
}

bool CLineWrapper::FitsWhole(const std::wstring& text, std::size_t begin, std::size_t end,
                             Result& result) const {
    // Only a text shorter than a line has pixels is measured by paragraphs:
    // each measure lays its run out, which a megabyte of text, or of line
    // feeds, must never come to. Every character drawn is a pixel wide at
    // least, so a longer paragraph would not fit anyway.
    if (!m_textWidth || static_cast<double>(text.size()) > m_maxWidth) {
        return false;
    }
    double width = begin == end ? 0 : m_textWidth(text.substr(begin, end - begin));
    if (width > m_maxWidth) {
        return false;
    }
    result.text.append(text, begin, end - begin);
    ++result.lineCount;
    result.widestLine = std::max(result.widestLine, width);
    return true;
}
