#include <gtest/gtest.h>

#include <string>

#include "platform/wx/CLineWrapper.h"

namespace {

// Every character one unit wide, "W" three: lines of at most 10 units.
double Units(wchar_t character) {
    return character == L'W' ? 3 : 1;
}

struct WrapCase {
    const char* name;
    std::wstring text;
    std::wstring wrapped;
    std::size_t lineCount;
    double widestLine;
};

void PrintTo(const WrapCase& wrapCase, std::ostream* out) {
    *out << wrapCase.name;
}

class LineWrapperTest : public ::testing::TestWithParam<WrapCase> {};

}  // namespace

TEST_P(LineWrapperTest, BreaksAsAWindowsMessageBoxAndDropsNothing) {
    const WrapCase& wrapCase = GetParam();
    CLineWrapper::Result result = CLineWrapper(Units, 10).Wrap(wrapCase.text);
    EXPECT_EQ(result.text, wrapCase.wrapped);
    EXPECT_EQ(result.lineCount, wrapCase.lineCount);
    EXPECT_DOUBLE_EQ(result.widestLine, wrapCase.widestLine);
}

INSTANTIATE_TEST_SUITE_P(
    LineWrapper, LineWrapperTest,
    ::testing::Values(
        WrapCase{"Empty", L"", L"", 1, 0}, WrapCase{"FitsOnOneLine", L"abc de", L"abc de", 1, 6},
        WrapCase{"ExactlyTheWidth", L"abcde fghi", L"abcde fghi", 1, 10},
        // The blank that ends a line stays on it and is not counted.
        WrapCase{"BreaksAfterTheBlank", L"abcde fghij", L"abcde \nfghij", 2, 5},
        WrapCase{"TrailingBlanksNeverBreak", L"abcdefghij    ", L"abcdefghij    ", 1, 10},
        WrapCase{"RunOfBlanksStaysWhole", L"abc   defghij", L"abc   \ndefghij", 2, 7},
        WrapCase{"LongWordAloneIsCut", L"abcdefghijklmnopqrstuvwxy",
                 L"abcdefghij\nklmnopqrst\nuvwxy", 3, 10},
        // A word too long for any line starts a line of its own first.
        WrapCase{"LongWordAfterAWord", L"ab abcdefghijkl", L"ab \nabcdefghij\nkl", 3, 10},
        WrapCase{"WideCharactersCountTheirWidth", L"WWWW", L"WWW\nW", 2, 9},
        WrapCase{"LineFeedsAreKept", L"ab\n\ncd efghijk l", L"ab\n\ncd efghijk \nl", 4, 10},
        WrapCase{"LeadingBlanksStay", L"  abcdefghij", L"  \nabcdefghij", 2, 10}));

TEST(LineWrapperWide, CutsAWordOfAMegabyteInOnePass) {
    std::wstring word(1 << 20, L'a');
    CLineWrapper::Result result = CLineWrapper(Units, 100).Wrap(word);
    EXPECT_EQ(result.lineCount, (word.size() + 99) / 100);
    std::wstring joined;
    for (wchar_t character : result.text) {
        if (character != L'\n') {
            joined += character;
        }
    }
    EXPECT_EQ(joined, word);
}

TEST(LineWrapperWide, GivesACharacterWiderThanALineALineOfItsOwn) {
    CLineWrapper::Result result = CLineWrapper(Units, 2).Wrap(L"WW a");
    EXPECT_EQ(result.text, L"W\nW \na");
    EXPECT_EQ(result.lineCount, 3u);
}

namespace {

// Characters twice as wide as above, lines of at most 20: a paragraph laid
// out whole draws "ab" one narrower than its characters add up to, as a
// kerned pair does.
double TwoUnits(wchar_t character) {
    return 2 * Units(character);
}

double DrawnWidth(const std::wstring& run) {
    double width = 0;
    for (wchar_t character : run) {
        width += TwoUnits(character);
    }
    for (std::size_t at = run.find(L"ab"); at != std::wstring::npos; at = run.find(L"ab", at + 1)) {
        width -= 1;
    }
    return width;
}

class LineWrapperWholeTest : public ::testing::TestWithParam<WrapCase> {};

}  // namespace

TEST_P(LineWrapperWholeTest, KeepsAParagraphThatFitsAsDrawnAndBreaksTheRestByCharacters) {
    const WrapCase& wrapCase = GetParam();
    CLineWrapper::Result result = CLineWrapper(TwoUnits, 20, DrawnWidth).Wrap(wrapCase.text);
    EXPECT_EQ(result.text, wrapCase.wrapped);
    EXPECT_EQ(result.lineCount, wrapCase.lineCount);
    EXPECT_DOUBLE_EQ(result.widestLine, wrapCase.widestLine);
}

INSTANTIATE_TEST_SUITE_P(
    LineWrapper, LineWrapperWholeTest,
    ::testing::Values(
        // 22 by its characters, 18 as drawn: one line.
        WrapCase{"FitsAsDrawn", L"ab ab ab ab", L"ab ab ab ab", 1, 18},
        WrapCase{"WiderAsDrawnIsBrokenByCharacters", L"abcde fghijk", L"abcde \nfghijk", 2, 12},
        WrapCase{"EachParagraphOnItsOwn", L"abab\nxyz xyz xyz", L"abab\nxyz xyz \nxyz", 3, 14},
        WrapCase{"EmptyParagraphs", L"\n\n", L"\n\n", 3, 0}));

// A long text is never laid out by paragraphs, not even one of line feeds:
// each of those measures would cost as much as a short text's whole box.
TEST(LineWrapperWide, MeasuresNoRunOfALongText) {
    std::size_t runsMeasured = 0;
    CLineWrapper wrapper(TwoUnits, 200, [&runsMeasured](const std::wstring& run) {
        ++runsMeasured;
        return DrawnWidth(run);
    });
    for (const std::wstring& text : {std::wstring(1 << 20, L'\n'), std::wstring(201, L'a')}) {
        CLineWrapper::Result result = wrapper.Wrap(text);
        EXPECT_EQ(result.lineCount, text[0] == L'a' ? 3u : text.size() + 1);
    }
    EXPECT_EQ(runsMeasured, 0u);
}
