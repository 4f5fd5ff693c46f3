/*
 * Checks the text export from the inside out: how one value becomes a quoted field, how text is
 * appended to a file, and how whole query results reach the disk. Results are compared byte for
 * byte, which pins down the separators, the line breaks and the lack of a break after the last
 * row. The failing exports also check what is left on disk, since that depends on how far the
 * export got.
 */
#include <gtest/gtest.h>

#include <string>

#include "db/AppendTextToFile.h"
#include "db/CSQLiteDatabase.h"
#include "db/ExportField.h"
#include "tests/db/SQLiteFixture.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/FileBytes.h"

using namespace dbtest;

struct FieldCase {
    std::string value;
    std::string field;
};

class FormatExportFieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FormatExportFieldTest, QuotesAndEscapes) {
    EXPECT_EQ(FormatExportField(GetParam().value), GetParam().field);
}

// Quotes are doubled and the whole value is wrapped, so a"b with 3 characters becomes "a""b" with
// 6. CR and LF turn into the two-character texts \r and \n. The values with a zero byte need
// explicit lengths, because a plain literal would end there.
INSTANTIATE_TEST_SUITE_P(
    Values, FormatExportFieldTest,
    ::testing::Values(FieldCase{"", "\"\""}, FieldCase{"abc", "\"abc\""},
                      FieldCase{"a\"b", "\"a\"\"b\""}, FieldCase{"\"\"", "\"\"\"\"\"\""},
                      FieldCase{"x\r\ny", "\"x\\r\\ny\""}, FieldCase{"\n\r", "\"\\n\\r\""},
                      // Backslashes already there stay single, so \r typed in a value
                      // reads the same as an escaped CR.
                      FieldCase{"c:\\r\\n", "\"c:\\r\\n\""}, FieldCase{"a;b,c\t", "\"a;b,c\t\""},
                      FieldCase{std::string("\0z", 2), std::string("\"\0z\"", 4)},
                      FieldCase{"\xC0\xFF\x98", "\"\xC0\xFF\x98\""}));

class AppendTextToFileTest : public ::testing::Test {
protected:
    CTempFolder folder;
    // Members are initialised in the order of declaration, so folder must stay above path.
    std::string path = folder.File("out.txt");
};

TEST_F(AppendTextToFileTest, NewFileHoldsOnlyTheText) {
    ASSERT_TRUE(AppendTextToFile(path, "first"));
    EXPECT_EQ(ReadFileBytes(path), "first");
}

TEST_F(AppendTextToFileTest, ExistingFileGetsALineBreakThenTheText) {
    WriteFileBytes(path, std::string("old\0", 4));
    ASSERT_TRUE(AppendTextToFile(path, std::string("\xFF\0new", 5)));
    ASSERT_TRUE(AppendTextToFile(path, ""));
    // 4 old bytes, a 2-byte line break, 5 new bytes and another break make 13. The last break
    // comes from appending an empty text, which still starts a new line.
    EXPECT_EQ(ReadFileBytes(path), std::string("old\0\r\n\xFF\0new\r\n", 13));
}

TEST_F(AppendTextToFileTest, UnwritablePlacesFail) {
    EXPECT_FALSE(AppendTextToFile(folder.File("missing/out.txt"), "x"));
    EXPECT_FALSE(AppendTextToFile(folder.Path(), "x"));
    EXPECT_FALSE(FileExists(folder.File("missing")));
}

class ExportQueryToFileTest : public SQLiteFixture {
protected:
    void SetUp() override {
        SQLiteFixture::SetUp();
        Run("create table t(id integer, value text)");
    }

    std::string out = folder.File("export.txt");
};

TEST_F(ExportQueryToFileTest, TwoRowsByteForByte) {
    // char(13, 10) puts a real CR LF into the value, which must come out as the four characters
    // \r\n and not break the row.
    Run("insert into t values(1, 'a\"b'); insert into t values(2, 'x' || char(13, 10) || 'y');");
    WriteFileBytes(out, "an older export that must go");
    std::string error = "untouched";
    ASSERT_TRUE(db.ExportQueryToFile("select id, value from t order by id", error, out, ";"));
    EXPECT_EQ(error, "untouched");
    EXPECT_EQ(ReadFileBytes(out), "\"1\";\"a\"\"b\"\r\n\"2\";\"x\\r\\ny\"");
}

TEST_F(ExportQueryToFileTest, SeparatorIsWrittenAsGiven) {
    // The null is there to show that it is written as "", just like an empty string.
    Run("insert into t values(1, null)");
    for (const std::string& separator :
         {std::string(""), std::string(" ,\t| "), std::string(";")}) {
        std::string error;
        ASSERT_TRUE(db.ExportQueryToFile("select id, value, 'c:\\x' from t", error, out, separator))
            << error;
        EXPECT_EQ(ReadFileBytes(out), "\"1\"" + separator + "\"\"" + separator + "\"c:\\x\"");
    }
}

// A true result does not promise that a file exists: without rows the old export goes and nothing
// replaces it.
TEST_F(ExportQueryToFileTest, NoRowsDeletesAnOldFileAndCreatesNone) {
    WriteFileBytes(out, "old");
    std::string error = "untouched";
    EXPECT_TRUE(db.ExportQueryToFile("select id from t", error, out, ";"));
    EXPECT_EQ(error, "untouched");
    EXPECT_FALSE(FileExists(out));
}

// The query fails before it yields a row, and the old file must outlive that.
TEST_F(ExportQueryToFileTest, FailedQueryLeavesTheOldFileUntouched) {
    WriteFileBytes(out, "old");
    std::string error;
    EXPECT_FALSE(db.ExportQueryToFile("select id from nowhere", error, out, ";"));
    EXPECT_EQ(error, "no such table: nowhere");
    EXPECT_EQ(ReadFileBytes(out), "old");
}

TEST_F(ExportQueryToFileTest, FolderThatDoesNotExistNamesThePath) {
    // A row is needed here, since an export without rows creates no file at all.
    Run("insert into t values(1, 'a')");
    std::string target = folder.File("missing/export.txt");
    std::string error;
    EXPECT_FALSE(db.ExportQueryToFile("select id from t", error, target, ";"));
    EXPECT_EQ(error, "Failed to write test string to the file: \"" + target + "\"");
    EXPECT_FALSE(FileExists(folder.File("missing")));
}

TEST_F(ExportQueryToFileTest, FolderInPlaceOfTheFileIsKept) {
    Run("insert into t values(1, 'a')");
    std::string error;
    EXPECT_FALSE(db.ExportQueryToFile("select id from t", error, folder.Path(), ";"));
    EXPECT_EQ(error, "Failed to write test string to the file: \"" + folder.Path() + "\"");
    // The database file lies in that folder, so its presence shows that the folder was not emptied
    // to make room for the export.
    EXPECT_TRUE(FileExists(path));
}

// abs of the lowest 64-bit integer has no 64-bit result, so SQLite reports an overflow, but only
// when it reaches the third row. By then rows 1 and 2 are written, and they stay in the file
// although the call returns false.
TEST_F(ExportQueryToFileTest, ErrorWhileSteppingFailsWithTheLibrarysTextAndKeepsTheLinesSoFar) {
    std::string error = "untouched";
    EXPECT_FALSE(db.ExportQueryToFile(
        "with r(x) as (values(1), (2), (3)) "
        "select case when x = 3 then abs(-9223372036854775808) else x end, 'v' from r",
        error, out, ","));
    EXPECT_EQ(error, "integer overflow");
    EXPECT_EQ(ReadFileBytes(out), "\"1\",\"v\"\r\n\"2\",\"v\"");
}

TEST_F(ExportQueryToFileTest, Windows1251BytesPassUnchanged) {
    Run("insert into t values(1, 'Чай \"Бодрость\"; 100 г')");
    std::string error;
    ASSERT_TRUE(db.ExportQueryToFile("select value as Наименование from t", error, out, ";"))
        << error;
    // The letters in the SQL must be compiled as Windows-1251, one byte each. As UTF-8 they would
    // take two bytes and the comparison would fail.
    EXPECT_EQ(ReadFileBytes(out),
              "\"\xD7\xE0\xE9 \"\"\xC1\xEE\xE4\xF0\xEE\xF1\xF2\xFC\"\"; 100 \xE3\"");
}
