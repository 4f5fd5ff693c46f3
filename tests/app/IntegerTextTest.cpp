#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "app/IntToString.h"
#include "app/LeadingInteger.h"

TEST(IntToStringTest, WritesSignedDecimal) {
    EXPECT_EQ(IntToString(0), "0");
    EXPECT_EQ(IntToString(7), "7");
    EXPECT_EQ(IntToString(-1), "-1");
    EXPECT_EQ(IntToString(INT_MAX), "2147483647");
    EXPECT_EQ(IntToString(INT_MIN), "-2147483648");
}

TEST(LeadingIntegerTest, ReadsAsAtoiAndStopsAtTheEndsOfInt) {
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"", 0},
        {"abc", 0},
        {"-", 0},
        {"1", 1},
        {"  \t\n42", 42},
        {"+5", 5},
        {"-12", -12},
        {"7abc", 7},
        {"3.9", 3},
        {"1 2", 1},
        {"- 1", 0},
        {"+-1", 0},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"99999999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-2147483649", INT_MIN},
        {"-99999999999999999999999", INT_MIN},
        {"000000000000000000000012", 12},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LeadingInteger(c.text), c.expected) << '"' << c.text << '"';
    }
}
