/*
 * Checks the conversion of Windows-1251 bytes to wxString, taking wxWidgets' own code page 1251
 * converter as the reference, and the line-break handling of the screen-text variant.
 */
#include <gtest/gtest.h>

#include <string>

#include <wx/strconv.h>

#include "platform/wx/Windows1251.h"

namespace {

std::string Byte(int value) {
    return std::string(1, static_cast<char>(value));
}

}  // namespace

TEST(Windows1251Test, EveryDefinedByteIsTheCodePagesCharacter) {
    wxCSConv codePage(wxFONTENCODING_CP1251);
    for (int value = 1; value < 256; ++value) {
        // Code page 1251 assigns no character to 0x98, so there is no reference value; the next
        // test covers it.
        if (value == 0x98) {
            continue;
        }
        wxString expected(Byte(value).c_str(), codePage, 1);
        ASSERT_EQ(expected.length(), 1u) << value;
        EXPECT_EQ(Windows1251ToWx(Byte(value)), expected) << "byte " << value;
    }
}

TEST(Windows1251Test, TheUndefinedByteShowsAndKeepsTheRestOfTheText) {
    wxString shown = Windows1251ToWx("Чай \x98 зелёный");
    // Four characters before the byte, one for the byte and eight after it make 13, which holds
    // only if the literal has one byte per letter.
    EXPECT_EQ(shown.length(), 13u);
    EXPECT_EQ(shown[4], wxUniChar(0xFFFD));
    EXPECT_EQ(shown.Left(4), wxString(L"Чай "));
    EXPECT_EQ(shown.Mid(5), wxString(L" зелёный"));
}

TEST(Windows1251Test, ScreenTextTurnsEachCrLfIntoOneLineBreak) {
    EXPECT_EQ(Windows1251ToScreenText("A\r\nB\r\n\r\nC"), wxString::FromAscii("A\nB\n\nC"));
    // A lone CR or LF is left as it is.
    EXPECT_EQ(Windows1251ToScreenText("A\rB\nC"), wxString::FromAscii("A\rB\nC"));
    // The plain conversion keeps CR LF.
    EXPECT_EQ(Windows1251ToWx("A\r\nB"), wxString::FromAscii("A\r\nB"));
}
