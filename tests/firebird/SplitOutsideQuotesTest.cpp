/*
 * Checks that SplitOutsideQuotes appends the pieces of a text to a vector, cutting at the
 * separator only outside double quotes.
 */
#include "db/firebird/SplitOutsideQuotes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct SplitCase {
    std::string text;
    char separator;
    std::vector<std::string> pieces;
};

class SplitOutsideQuotesTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitOutsideQuotesTest, CutsOnlyOutsideDoubleQuotes) {
    const SplitCase& c = GetParam();
    // The entry already present must survive, which shows that pieces are appended and the vector
    // is not cleared.
    std::vector<std::string> pieces = {"earlier"};
    SplitOutsideQuotes(c.text, pieces, c.separator);
    std::vector<std::string> expected = {"earlier"};
    expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
    EXPECT_EQ(pieces, expected);
}

// A separator at the end adds no empty piece, but one at the start or a doubled one does. Single
// quotes do not protect, and an unclosed double quote protects the rest. With '\0' both comma and
// semicolon cut.
INSTANTIATE_TEST_SUITE_P(Cases, SplitOutsideQuotesTest,
                         ::testing::Values(SplitCase{"x;\"a;b\";y", ';', {"x", "\"a;b\"", "y"}},
                                           SplitCase{"x;", ';', {"x"}},
                                           SplitCase{";x", ';', {"", "x"}}, SplitCase{"", ';', {}},
                                           SplitCase{"no cut", ';', {"no cut"}},
                                           SplitCase{"a;;b", ';', {"a", "", "b"}},
                                           SplitCase{"a 'b;c' d", ';', {"a 'b", "c' d"}},
                                           SplitCase{"a\"b;c;d", ';', {"a\"b;c;d"}},
                                           SplitCase{"a,b;c", ';', {"a,b", "c"}},
                                           SplitCase{"a,b;c\",;\"", '\0', {"a", "b", "c\",;\""}},
                                           SplitCase{" a ; b ", ';', {" a ", " b "}}));

}  // namespace
