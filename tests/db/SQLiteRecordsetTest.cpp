/*
 * Pins down what callers may rely on when they read SQLite rows through a recordset: the order of
 * calls, the conversions of each getter, the lookup by name, and what is given for columns that do
 * not exist. A test opens a query on the fixture's `db`, steps with MoveNext and then asks for
 * values of the current row. Wrong columns and closed recordsets answer with empty values instead
 * of errors. Failures are reported through two channels, OpenRecordset for a text that does not
 * compile and IsReadFailed for a step that breaks off.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "db/CSQLiteDatabase.h"
#include "db/CSQLiteRecordset.h"
#include "tests/db/SQLiteFixture.h"

using namespace dbtest;

class SQLiteRecordsetTest : public SQLiteFixture {
protected:
    // Opens `sql` and moves to its first row.
    void OpenFirstRow(const std::string& sql) {
        std::string error;
        ASSERT_TRUE(db.OpenRecordset(sql, error, recordset)) << error;
        ASSERT_TRUE(recordset->MoveNext());
    }

    // Declared in the derived class, so it is destroyed before the fixture's `db`, and a statement
    // left open by a test ends before its connection does.
    std::unique_ptr<CAbstractRecordset> recordset;
};

TEST_F(SQLiteRecordsetTest, RowsComeInOrderThenEnd) {
    Run("create table t(x); insert into t values(1); insert into t values(2);");
    std::string error = "untouched";
    ASSERT_TRUE(db.OpenRecordset("select x from t order by x", error, recordset));
    // Success leaves `error` as it was, so callers must go by the returned value and not by the
    // text.
    EXPECT_EQ(error, "untouched");
    EXPECT_TRUE(recordset->IsOpen());
    ASSERT_TRUE(recordset->MoveNext());
    EXPECT_EQ(recordset->GetInt(0), 1);
    ASSERT_TRUE(recordset->MoveNext());
    EXPECT_EQ(recordset->GetInt(0), 2);
    EXPECT_FALSE(recordset->MoveNext());
    EXPECT_FALSE(recordset->IsReadFailed(error));
    EXPECT_EQ(error, "untouched");
    recordset->Close();
    EXPECT_FALSE(recordset->IsOpen());
    // After Close the getters answer as for a row without columns.
    EXPECT_EQ(recordset->GetColumnCount(), 0);
    EXPECT_EQ(recordset->GetString(0), "");
}

TEST_F(SQLiteRecordsetTest, FailureHandsBackNoRecordset) {
    std::string error;
    // The pointer is filled first, so that the null after the failed open shows that the old
    // recordset was dropped.
    ASSERT_TRUE(db.OpenRecordset("select 1", error, recordset));
    ASSERT_NE(recordset, nullptr);
    EXPECT_FALSE(db.OpenRecordset("selec 1", error, recordset));
    EXPECT_EQ(recordset, nullptr);
    EXPECT_EQ(error, "near \"selec\": syntax error");
}

TEST_F(SQLiteRecordsetTest, OnlyTheFirstOfTwoStatementsIsRead) {
    Run("create table t(x)");
    std::string error;
    // SQLite compiles one statement at a time and leaves the rest of the text alone. The insert
    // after the semicolon is therefore not run, which the count of 0 confirms.
    ASSERT_TRUE(db.OpenRecordset("select 7; insert into t values(1)", error, recordset));
    ASSERT_TRUE(recordset->MoveNext());
    EXPECT_EQ(recordset->GetInt(0), 7);
    EXPECT_FALSE(recordset->MoveNext());
    recordset->Close();
    EXPECT_EQ(Query("select count(*) from t"), (Rows{{"0"}}));
}

TEST_F(SQLiteRecordsetTest, ErrorWhileSteppingEndsTheRowsAndIsToldApartFromTheirEnd) {
    std::string error = "untouched";
    // The smallest 64-bit integer has no positive counterpart, as the largest is
    // 9223372036854775807, so abs fails on it. The CASE reaches abs only for x = 2: row 1 gives 1,
    // the step to row 2 fails, and row 3 is not delivered.
    ASSERT_TRUE(
        db.OpenRecordset("with r(x) as (values(1), (2), (3)) "
                         "select case when x = 2 then abs(-9223372036854775808) else x end from r",
                         error, recordset));
    ASSERT_TRUE(recordset->MoveNext());
    EXPECT_FALSE(recordset->IsReadFailed(error));
    EXPECT_EQ(recordset->GetInt(0), 1);
    EXPECT_FALSE(recordset->MoveNext());
    // MoveNext has no way to pass a message; the text arrives only when IsReadFailed is asked.
    EXPECT_EQ(error, "untouched");
    EXPECT_TRUE(recordset->IsReadFailed(error));
    EXPECT_EQ(error, "integer overflow");
    // A further step would start the query over and give row 1 again.
    EXPECT_FALSE(recordset->MoveNext());
    EXPECT_TRUE(recordset->IsReadFailed(error));
    EXPECT_EQ(error, "integer overflow");
}

TEST_F(SQLiteRecordsetTest, ReadFailureKeepsTheMessageOfItsOwnStep) {
    std::string error;
    ASSERT_TRUE(db.OpenRecordset("select abs(-9223372036854775808)", error, recordset));
    EXPECT_FALSE(recordset->MoveNext());
    // A later failure on the same connection replaces the connection's message.
    EXPECT_FALSE(db.Execute("selec 1", error));
    // `error` holds the syntax error by now, and so does the connection. Getting the overflow text
    // back shows that the recordset keeps a message of its own from the moment its step failed.
    EXPECT_TRUE(recordset->IsReadFailed(error));
    EXPECT_EQ(error, "integer overflow");
}

class SQLiteEmptyTextTest : public SQLiteRecordsetTest,
                            public ::testing::WithParamInterface<const char*> {};

TEST_P(SQLiteEmptyTextTest, SucceedsWithoutAStatement) {
    std::string error = "untouched";
    // For a text of blanks or comments SQLite's prepare reports success but gives a null
    // statement. The recordset exists all the same, is not open, and has to answer each call below
    // without a statement behind it.
    ASSERT_TRUE(db.OpenRecordset(GetParam(), error, recordset));
    EXPECT_EQ(error, "untouched");
    ASSERT_NE(recordset, nullptr);
    EXPECT_FALSE(recordset->IsOpen());
    EXPECT_EQ(recordset->GetColumnCount(), 0);
    EXPECT_FALSE(recordset->MoveNext());
    EXPECT_EQ(recordset->GetColumnName(0), "");
    EXPECT_EQ(recordset->GetString(0), "");
    EXPECT_TRUE(recordset->IsNull(0));
    EXPECT_EQ(recordset->GetIntByName("x"), 0);
    recordset->Close();
}

INSTANTIATE_TEST_SUITE_P(Texts, SQLiteEmptyTextTest,
                         ::testing::Values("", "   \r\n\t", "-- only a comment", "/* c */ ;"));

// What each getter gives for one value of each kind, and for columns that do
// not exist.
struct ValueCase {
    // May lie outside the row: -1, 5 and 1000 do, as the query has columns 0 to 4. Such a column
    // reads as null and has no name.
    int column;
    bool isNull, isInteger, isFloat, isText;
    const char* text;
    int integer;
    double real;
    const char* name;
};

class SQLiteValueTest : public SQLiteRecordsetTest,
                        public ::testing::WithParamInterface<ValueCase> {};

TEST_P(SQLiteValueTest, GettersFollowTheValueKind) {
    // One column for each storage class of SQLite. The blob holds the bytes of A and B and then a
    // zero byte.
    OpenFirstRow("select 42 as i, 2.75 as f, '12abc' as t, x'414200' as b, null as n");
    const ValueCase& c = GetParam();
    // Reading a value as another type can make SQLite convert it in place, after which its type is
    // undefined. The questions about the kind therefore come before the getters that convert.
    EXPECT_EQ(recordset->IsNull(c.column), c.isNull);
    EXPECT_EQ(recordset->IsInteger(c.column), c.isInteger);
    EXPECT_EQ(recordset->IsFloat(c.column), c.isFloat);
    EXPECT_EQ(recordset->IsText(c.column), c.isText);
    EXPECT_EQ(recordset->GetString(c.column), c.text);
    EXPECT_EQ(recordset->GetInt(c.column), c.integer);
    EXPECT_DOUBLE_EQ(recordset->GetDouble(c.column), c.real);
    EXPECT_EQ(recordset->GetColumnName(c.column), c.name);
}

// Numbers are taken from the start of a text: '12abc' gives 12 and 12.0, while AB has no leading
// digits and gives 0. GetInt cuts 2.75 down to 2 and does not round it.
INSTANTIATE_TEST_SUITE_P(
    Columns, SQLiteValueTest,
    ::testing::Values(ValueCase{0, false, true, false, false, "42", 42, 42.0, "i"},
                      ValueCase{1, false, false, true, false, "2.75", 2, 2.75, "f"},
                      ValueCase{2, false, false, false, true, "12abc", 12, 12.0, "t"},
                      // A blob counts as text; its text stops at the zero byte.
                      ValueCase{3, false, false, false, true, "AB", 0, 0.0, "b"},
                      ValueCase{4, true, false, false, false, "", 0, 0.0, "n"},
                      ValueCase{-1, true, false, false, false, "", 0, 0.0, ""},
                      ValueCase{5, true, false, false, false, "", 0, 0.0, ""},
                      ValueCase{1000, true, false, false, false, "", 0, 0.0, ""}));

TEST_F(SQLiteRecordsetTest, ColumnCountAndAliases) {
    Run("create table goods(id, name)");
    std::string error;
    ASSERT_TRUE(db.OpenRecordset("select id as code, name from goods", error, recordset));
    // The table has no rows and MoveNext is not called: the count and names come from the prepared
    // statement alone.
    EXPECT_EQ(recordset->GetColumnCount(), 2);
    EXPECT_EQ(recordset->GetColumnName(0), "code");
    EXPECT_EQ(recordset->GetColumnName(1), "name");
}

struct BlobCase {
    const char* sql;
    bool result;
    // A std::string built with an explicit length, because the bytes 00 ff 0a begin with a zero
    // that would end a C string at once.
    std::string bytes;
};

class SQLiteGetBlobTest : public SQLiteRecordsetTest,
                          public ::testing::WithParamInterface<BlobCase> {};

TEST_P(SQLiteGetBlobTest, CopiesTheBytesOrLeavesDataAlone) {
    OpenFirstRow(GetParam().sql);
    // The address of a local marks `data` as untouched, which a null start value could not tell
    // from being set to null. Likewise -7 shows that `size` is written on both outcomes.
    char sentinel = 0;
    void* data = &sentinel;
    int size = -7;
    EXPECT_EQ(recordset->GetBlob(0, data, size), GetParam().result);
    EXPECT_EQ(size, static_cast<int>(GetParam().bytes.size()));
    if (GetParam().result) {
        ASSERT_NE(data, &sentinel);
        EXPECT_EQ(std::string(static_cast<char*>(data), size), GetParam().bytes);
        // The bytes are a copy that the caller owns and must release with free, not delete.
        std::free(data);
    } else {
        EXPECT_EQ(data, &sentinel);
    }
}

// Values of zero length count as nothing, just like null: false, size 0 and `data` unchanged. A
// number is handed over as its text, so 15 gives the two bytes of "15".
INSTANTIATE_TEST_SUITE_P(
    Values, SQLiteGetBlobTest,
    ::testing::Values(BlobCase{"select null", false, ""}, BlobCase{"select ''", false, ""},
                      BlobCase{"select zeroblob(0)", false, ""},
                      BlobCase{"select 'abc'", true, "abc"},
                      BlobCase{"select x'00ff0a'", true, std::string("\x00\xff\x0a", 3)},
                      BlobCase{"select 15", true, "15"}));

TEST_F(SQLiteRecordsetTest, GetBlobOfAMissingColumnGivesNothing) {
    OpenFirstRow("select 'abc'");
    // The nearest indexes on either side of the only column, 0.
    for (int column : {-1, 1}) {
        void* data = nullptr;
        int size = 9;
        EXPECT_FALSE(recordset->GetBlob(column, data, size));
        EXPECT_EQ(size, 0);
        EXPECT_EQ(data, nullptr);
    }
}

TEST_F(SQLiteRecordsetTest, ByNameIgnoresLetterCaseAndTakesTheFirstOfDuplicates) {
    OpenFirstRow("select 1 as name, 2 as NAME, 'x' as Caption, 2.5 as price, 'zz' as data");
    // Columns 0 and 1 differ only in letter case. Even the exact spelling NAME finds column 0 and
    // its value 1, not the 2 of column 1.
    EXPECT_EQ(recordset->GetIntByName("NAME"), 1);
    EXPECT_EQ(recordset->GetIntByName("Name"), 1);
    EXPECT_EQ(recordset->GetStringByName("caption"), "x");
    EXPECT_DOUBLE_EQ(recordset->GetDoubleByName("PRICE"), 2.5);
    void* data = nullptr;
    int size = 0;
    ASSERT_TRUE(recordset->GetBlobByName("DATA", data, size));
    EXPECT_EQ(std::string(static_cast<char*>(data), size), "zz");
    std::free(data);
    // static_cast checks nothing at run time; it relies on CSQLiteDatabase handing out recordsets
    // of this class.
    auto& sqlite = static_cast<CSQLiteRecordset&>(*recordset);
    EXPECT_EQ(sqlite.FindColumn("name"), 0);
    EXPECT_EQ(sqlite.FindColumn("caption"), 2);
    EXPECT_EQ(sqlite.FindColumn("data"), 4);
    // The beginning of a name is no match; the whole name has to agree.
    EXPECT_EQ(sqlite.FindColumn("nam"), -1);
    EXPECT_EQ(sqlite.FindColumn(""), -1);
}

TEST_F(SQLiteRecordsetTest, ByNameComparesTheAliasNotTheColumn) {
    Run("create table goods(id); insert into goods values(5);");
    OpenFirstRow("select id as code from goods");
    EXPECT_EQ(recordset->GetIntByName("CODE"), 5);
    // The result has only the column "code", so the table's own name for it finds nothing and
    // gives 0, not 5.
    EXPECT_EQ(recordset->GetIntByName("id"), 0);
}

TEST_F(SQLiteRecordsetTest, NameNoColumnBearsGivesEmptyValues) {
    OpenFirstRow("select 1 as a, 'b' as b");
    // A missing name and a stored 0 look the same here, so callers cannot detect a misspelt column
    // by the value.
    EXPECT_EQ(recordset->GetIntByName("c"), 0);
    EXPECT_EQ(recordset->GetStringByName("c"), "");
    EXPECT_DOUBLE_EQ(recordset->GetDoubleByName("c"), 0.0);
    void* data = nullptr;
    int size = 4;
    EXPECT_FALSE(recordset->GetBlobByName("c", data, size));
    EXPECT_EQ(size, 0);
    EXPECT_EQ(data, nullptr);
}

// A reading statement holds a shared lock that keeps another connection from
// committing a write; ending the recordset, by Close or by destroying it,
// must let that write through.
class SQLiteRecordsetReleaseTest : public SQLiteRecordsetTest,
                                   public ::testing::WithParamInterface<bool> {};

TEST_P(SQLiteRecordsetReleaseTest, EndingTheRecordsetReleasesItsLock) {
    Run("create table t(x); insert into t values(1); insert into t values(2);");
    OpenFirstRow("select x from t");

    sqlite3* writer = nullptr;
    // A plain SQLite connection without a busy timeout, so that a lock is reported as SQLITE_BUSY
    // at once and not waited for.
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &writer, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(writer, "insert into t values(3)", nullptr, nullptr, nullptr),
              SQLITE_BUSY);

    if (GetParam()) {
        recordset->Close();
    } else {
        recordset.reset();
    }
    EXPECT_EQ(sqlite3_exec(writer, "insert into t values(3)", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(writer);
    // The two first rows and the one insert that went through; the refused insert left nothing
    // behind.
    EXPECT_EQ(Query("select count(*) from t"), (Rows{{"3"}}));
}

INSTANTIATE_TEST_SUITE_P(CloseOrDestroy, SQLiteRecordsetReleaseTest, ::testing::Bool());
