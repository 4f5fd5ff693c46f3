/*
 * Checks how a recordset turns column values into text, numbers and BLOB blocks, and how rows,
 * errors and transactions behave from opening to Close. Most tests read three prepared rows of the
 * kinds table; a second fixture uses a table whose third row cannot be converted. Query returns a
 * recordset standing before its first row, so MoveNext must come before any value is read, while
 * Row has already made that step. A recordset opened outside a transaction holds its own until
 * Close, which is why tests close it before looking for committed rows.
 */
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/firebird/FireBirdTestFixture.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/FileBytes.h"

namespace {

class FireBirdRecordsetTest : public FireBirdTest {
protected:
    void SetUp() override {
        FireBirdTest::SetUp();
        // A failed ASSERT in the base SetUp does not stop this function by itself, and the
        // statements below need a working connection.
        if (HasFatalFailure()) {
            return;
        }
        // Whether a column allows NULL matters as well as its type: flag and maybe are both
        // SMALLINT, yet the value cases expect IsInteger to be true only for flag.
        Run("CREATE TABLE kinds (id INTEGER NOT NULL, n INTEGER, name VARCHAR(40), code CHAR(10), "
            "price DOUBLE PRECISION, amount NUMERIC(9,2), flag SMALLINT NOT NULL, "
            "maybe SMALLINT, stamp TIMESTAMP, note BLOB SUB_TYPE 0)");
        // Row 1 has a value in each column but note, so it serves most of the value cases.
        Run("INSERT INTO kinds VALUES (1, 17, \"Молоко\", \"ab\", 2.5, 12.34, -1, 1, "
            "\"1-JAN-2020\", NULL)");
        Run("INSERT INTO kinds VALUES (2, -3, \"  42 штуки\", NULL, -2.5, NULL, 0, NULL, NULL, "
            "NULL)");
        // The columns left out become NULL; flag has to be given because it is NOT NULL.
        Run("INSERT INTO kinds (id, flag) VALUES (3, 7)");
    }

    // The one row of the kinds table whose id is `id`, with `columns`.
    std::unique_ptr<CAbstractRecordset> Row(const std::string& columns, int id) {
        // EXPECT is used because ASSERT cannot appear in a function that returns a value. After a
        // failure the pointer may therefore be null, and callers check it before use.
        auto recordset =
            Query("SELECT " + columns + " FROM kinds WHERE id = " + std::to_string(id));
        EXPECT_TRUE(recordset && recordset->MoveNext());
        return recordset;
    }
};

// One expression read from one row of kinds, with the result expected from each getter and each
// type question.
struct ValueCase {
    // Placed in the SELECT list as it stands, so it may be an expression such as COUNT(*) or a
    // CAST.
    std::string column;
    int id;
    std::string text;
    // Expected from GetInt, which drops the fraction, reads leading digits of text and stays
    // within the range of int.
    int integer;
    double number;
    // The three flags describe the column and not its content: "  42 штуки" reads as 42 but is
    // text, not an integer.
    bool isInteger;
    bool isFloat;
    bool isText;
};

class FireBirdValueTest : public FireBirdRecordsetTest,
                          public ::testing::WithParamInterface<ValueCase> {};

TEST_P(FireBirdValueTest, ReadsAsTextIntegerAndNumber) {
    const ValueCase& c = GetParam();
    auto recordset = Row(c.column, c.id);
    ASSERT_TRUE(recordset);
    EXPECT_EQ(recordset->GetString(0), c.text);
    EXPECT_EQ(recordset->GetInt(0), c.integer);
    EXPECT_DOUBLE_EQ(recordset->GetDouble(0), c.number);
    EXPECT_EQ(recordset->IsInteger(0), c.isInteger);
    EXPECT_EQ(recordset->IsFloat(0), c.isFloat);
    EXPECT_EQ(recordset->IsText(0), c.isText);
    // Empty text does not mean NULL: stamp holds a date in row 1, reads as "" and is still not
    // null.
    EXPECT_FALSE(recordset->IsNull(0));
    recordset->Close();
}

// Fractions are cut toward zero, so 2.5 gives 2 and -2.5 gives -2. A NUMERIC(9,2) value reads
// without its scale, 12.34 as 1234. The CHAR(10) value "ab" loses its padding. 1E20 does not fit
// an int and gives the largest one, -1E20 the smallest; the latter is written as -2147483647 - 1
// because 2147483648 is itself too large for an int literal.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FireBirdValueTest,
    ::testing::Values(
        ValueCase{"COUNT(*)", 1, "1", 1, 1.0, true, false, false},
        ValueCase{"id", 1, "1", 1, 1.0, true, false, false},
        ValueCase{"n", 1, "17", 17, 17.0, true, false, false},
        ValueCase{"name", 1, "Молоко", 0, 0.0, false, false, true},
        ValueCase{"name", 2, "  42 штуки", 42, 42.0, false, false, true},
        ValueCase{"code", 1, "ab", 0, 0.0, false, false, true},
        ValueCase{"price", 1, "2.500000", 2, 2.5, false, false, false},
        ValueCase{"price", 2, "-2.500000", -2, -2.5, false, false, false},
        ValueCase{"amount", 1, "1234", 1234, 1234.0, true, false, false},
        ValueCase{"flag", 1, "-1", -1, -1.0, true, false, false},
        ValueCase{"maybe", 1, "1", 1, 1.0, false, false, false},
        ValueCase{"stamp", 1, "", 0, 0.0, false, false, false},
        ValueCase{"CAST(2.5 AS DOUBLE PRECISION)", 1, "2.500000", 2, 2.5, false, true, false},
        ValueCase{"CAST(1.5 AS FLOAT)", 1, "1.500000", 1, 1.5, false, true, false},
        ValueCase{"CAST(1E20 AS DOUBLE PRECISION)", 1, "100000000000000000000.000000", 2147483647,
                  1e20, false, true, false},
        ValueCase{"CAST(-1E20 AS DOUBLE PRECISION)", 1, "-100000000000000000000.000000",
                  -2147483647 - 1, -1e20, false, true, false}));

// Every nullable column of row 3 is NULL: each reads as the empty value.
class FireBirdNullValueTest : public FireBirdRecordsetTest,
                              public ::testing::WithParamInterface<std::string> {};

TEST_P(FireBirdNullValueTest, NullReadsAsTheEmptyValue) {
    // Row 1 first, so the buffers hold a value before the NULL row is fetched.
    auto recordset = Query("SELECT " + GetParam() + " FROM kinds WHERE id IN (1, 3) ORDER BY id");
    ASSERT_TRUE(recordset);
    ASSERT_TRUE(recordset->MoveNext());
    ASSERT_TRUE(recordset->MoveNext());
    EXPECT_EQ(recordset->GetString(0), "");
    EXPECT_EQ(recordset->GetInt(0), 0);
    EXPECT_EQ(recordset->GetDouble(0), 0.0);
    // Start values other than null and 0 prove that GetBlob resets both outputs even when it
    // fails, whether or not the column is a BLOB.
    void* data = reinterpret_cast<void*>(1);
    int size = -1;
    EXPECT_FALSE(recordset->GetBlob(0, data, size));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0);
    recordset->Close();
}

// The columns id and flag are missing here because they are NOT NULL.
INSTANTIATE_TEST_SUITE_P(Columns, FireBirdNullValueTest,
                         ::testing::Values("n", "name", "code", "price", "amount", "maybe", "stamp",
                                           "note"));

// VARCHAR values arrive with their own length: a short value after a long one
// in the same buffer reads as itself, trailing blanks are dropped, and a
// value as wide as the column keeps every character.
TEST_F(FireBirdRecordsetTest, EachVarcharValueReadsAsItselfWhateverCameBefore) {
    // Exactly the 40 characters that the name column can hold.
    const std::string wide(40, 'w');
    Run("INSERT INTO kinds (id, name, flag) VALUES (10, \"Очень длинное название товара\", 0)");
    Run("INSERT INTO kinds (id, name, flag) VALUES (11, \"12 \", 0)");
    Run("INSERT INTO kinds (id, name, flag) VALUES (12, \"" + wide + "\", 0)");
    Run("INSERT INTO kinds (id, name, flag) VALUES (13, \"\", 0)");
    auto recordset = Query("SELECT name FROM kinds WHERE id >= 10 ORDER BY id");
    ASSERT_TRUE(recordset);
    // Long, short, full and empty values follow one another, so text left over from the row before
    // would show at once. The stored "12 " is expected as "12".
    const std::vector<std::string> expected = {"Очень длинное название товара", "12", wide, ""};
    for (const std::string& name : expected) {
        ASSERT_TRUE(recordset->MoveNext());
        EXPECT_EQ(recordset->GetString(0), name);
        // Only "12" gives a number; the other names must give 0 and not digits kept from an
        // earlier row.
        EXPECT_EQ(recordset->GetInt(0), std::atoi(name.c_str()));
    }
    EXPECT_FALSE(recordset->MoveNext());
    recordset->Close();
}

TEST_F(FireBirdRecordsetTest, FlagsAndCountsReadThroughGetStringAsIntegers) {
    // The flags -1, 0 and 7 add up to 6, and MAX skips the NULLs in maybe, leaving the 1 of row 1.
    auto recordset = Query("SELECT COUNT(*), SUM(flag), MAX(maybe) FROM kinds");
    ASSERT_TRUE(recordset);
    ASSERT_TRUE(recordset->MoveNext());
    EXPECT_EQ(std::atoi(recordset->GetString(0).c_str()), 3);
    EXPECT_EQ(std::atoi(recordset->GetString(1).c_str()), 6);
    EXPECT_EQ(std::atoi(recordset->GetString(2).c_str()), 1);
    EXPECT_FALSE(recordset->MoveNext());
}

TEST_F(FireBirdRecordsetTest, FiveColumnsAreDescribedInASecondStep) {
    auto recordset = Query("SELECT id, n, name, flag, price FROM kinds ORDER BY id");
    ASSERT_TRUE(recordset);
    // The count must be right before any row is fetched.
    ASSERT_EQ(recordset->GetColumnCount(), 5);
    ASSERT_TRUE(recordset->MoveNext());
    EXPECT_EQ(recordset->GetString(0), "1");
    EXPECT_EQ(recordset->GetString(1), "17");
    EXPECT_EQ(recordset->GetString(2), "Молоко");
    EXPECT_EQ(recordset->GetString(3), "-1");
    EXPECT_EQ(recordset->GetString(4), "2.500000");
    ASSERT_TRUE(recordset->MoveNext());
    EXPECT_EQ(recordset->GetString(4), "-2.500000");
    ASSERT_TRUE(recordset->MoveNext());
    EXPECT_FALSE(recordset->MoveNext());
    // Asking again after the end is allowed and keeps giving false.
    EXPECT_FALSE(recordset->MoveNext());
}

TEST_F(FireBirdRecordsetTest, ByNameFindsTheOwnNameWhileGetColumnNameGivesTheAlias) {
    auto recordset = Row("name AS title, flag", 1);
    ASSERT_TRUE(recordset);
    // The alias was written in lower case without quotes, so the server reports it in upper case.
    EXPECT_EQ(recordset->GetColumnName(0), "TITLE");
    EXPECT_EQ(recordset->GetColumnName(1), "FLAG");
    // Lookup by name ignores case and uses the column's own name, so the alias "title" finds
    // nothing and reads as empty text.
    EXPECT_EQ(recordset->GetStringByName("name"), "Молоко");
    EXPECT_EQ(recordset->GetStringByName("NaMe"), "Молоко");
    EXPECT_EQ(recordset->GetStringByName("title"), "");
    EXPECT_EQ(recordset->GetIntByName("Flag"), -1);
    EXPECT_EQ(recordset->GetDoubleByName("flag"), -1.0);
    // An unknown name gives the same 0 as a real zero, so a caller cannot tell a misspelt column
    // by the value.
    EXPECT_EQ(recordset->GetIntByName("missing"), 0);
    EXPECT_EQ(recordset->GetDoubleByName("missing"), 0.0);
    void* data = nullptr;
    int size = 5;
    EXPECT_FALSE(recordset->GetBlobByName("missing", data, size));
    EXPECT_EQ(size, 0);
}

TEST_F(FireBirdRecordsetTest, ColumnsOutsideTheResultGiveEmptyValues) {
    auto recordset = Row("id", 1);
    ASSERT_TRUE(recordset);
    // The result has one column, at index 0, so 1 is the first index past the end. Such an index
    // counts as NULL and raises no error.
    for (int column : {-1, 1, 1000}) {
        EXPECT_EQ(recordset->GetString(column), "");
        EXPECT_EQ(recordset->GetInt(column), 0);
        EXPECT_EQ(recordset->GetDouble(column), 0.0);
        EXPECT_TRUE(recordset->IsNull(column));
        EXPECT_FALSE(recordset->IsInteger(column));
        EXPECT_FALSE(recordset->IsFloat(column));
        EXPECT_FALSE(recordset->IsText(column));
        EXPECT_EQ(recordset->GetColumnName(column), "");
    }
    // Closing drops the columns, so even index 0, valid a moment ago, now reads as empty.
    recordset->Close();
    EXPECT_FALSE(recordset->IsOpen());
    EXPECT_EQ(recordset->GetColumnCount(), 0);
    EXPECT_EQ(recordset->GetString(0), "");
    EXPECT_FALSE(recordset->MoveNext());
}

TEST_F(FireBirdRecordsetTest, GetBlobOfAnotherKindOfColumnFails) {
    auto recordset = Row("flag, name", 1);
    ASSERT_TRUE(recordset);
    void* data = nullptr;
    int size = 5;
    // Neither a number nor text is handed out as a block: both calls fail and the size goes from 5
    // to 0.
    EXPECT_FALSE(recordset->GetBlob(0, data, size));
    EXPECT_FALSE(recordset->GetBlob(1, data, size));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0);
}

TEST_F(FireBirdRecordsetTest, NullLiteralIsTextAndEmpty) {
    // RDB$DATABASE is a system table with a single row, the usual source in Firebird for a SELECT
    // that needs no table of its own.
    auto recordset = Query("SELECT NULL FROM RDB$DATABASE");
    ASSERT_TRUE(recordset);
    ASSERT_TRUE(recordset->MoveNext());
    EXPECT_EQ(recordset->GetString(0), "");
    EXPECT_EQ(recordset->GetInt(0), 0);
}

TEST_F(FireBirdRecordsetTest, QueryWithoutTransactionOwnsOneUntilClose) {
    std::string error;
    auto recordset = Query("SELECT id, name FROM kinds ORDER BY name");
    ASSERT_TRUE(recordset);
    EXPECT_TRUE(recordset->IsOpen());
    // The connection holds one transaction at a time and the recordset has it, so a second cannot
    // begin and the database refuses to close.
    EXPECT_FALSE(m_database.BeginTransaction(error));
    EXPECT_EQ(error, "Transaction already started");
    EXPECT_FALSE(m_database.Close());
    // Statements meanwhile run inside the recordset's transaction, which
    // Close then commits.
    Run("INSERT INTO kinds (id, flag) VALUES (4, 0)");
    // Row 4 is still pending in the recordset's transaction, so others see the 3 rows from SetUp.
    EXPECT_EQ(CommittedScalar("SELECT COUNT(*) FROM kinds"), "3");
    recordset->Close();
    EXPECT_FALSE(recordset->IsOpen());
    EXPECT_FALSE(HasTransaction());
    EXPECT_EQ(CommittedScalar("SELECT COUNT(*) FROM kinds"), "4");
    // A second Close must not end a transaction opened since.
    ASSERT_TRUE(m_database.BeginTransaction(error)) << error;
    recordset->Close();
    // Destroying the recordset must leave the newer transaction alone too.
    recordset.reset();
    EXPECT_TRUE(HasTransaction());
}

TEST_F(FireBirdRecordsetTest, QueryInsideTheCallersTransactionLeavesItOpen) {
    std::string error;
    ASSERT_TRUE(m_database.BeginTransaction(error)) << error;
    auto recordset = Query("SELECT id FROM kinds");
    ASSERT_TRUE(recordset);
    // Here the transaction was begun before the query, so neither Close nor the destructor may end
    // it.
    recordset->Close();
    recordset.reset();
    EXPECT_TRUE(HasTransaction());
}

TEST_F(FireBirdRecordsetTest, QueryThatCannotBePreparedLeavesNoRecordsetAndNoTransaction) {
    std::string error;
    std::unique_ptr<CAbstractRecordset> recordset;
    // On failure the output pointer stays empty, and the transaction started for the query is
    // ended again.
    EXPECT_FALSE(m_database.OpenRecordset("SELECT id FROM no_such_table", error, recordset));
    EXPECT_FALSE(recordset);
    // Position 0 is required: the server's messages are joined with "; " and nothing may be put in
    // front of them.
    EXPECT_EQ(error.find("Dynamic SQL Error; SQL error code = -204; Table unknown; "), 0u) << error;
    EXPECT_FALSE(HasTransaction());
}

// What CollectRow records, reached through the callback's context pointer.
struct Rows {
    int calls = 0;
    // The call at which to stop, counted from 1. The default 0 never matches, as calls is already
    // at least 1 when compared, so the run goes to the end.
    int stopAt = 0;
    // One entry for each row, such as "ID=1;F=-1;".
    std::vector<std::string> seen;
};

// The context must point to a Rows object. Returning 0 asks for the next row and 1 ends the run;
// the row that ends it is recorded first.
int CollectRow(void* context, int columns, char** values, char** names) {
    Rows& rows = *static_cast<Rows*>(context);
    ++rows.calls;
    std::string row;
    for (int i = 0; i < columns; ++i) {
        row += std::string(names[i]) + "=" + values[i] + ";";
    }
    rows.seen.push_back(row);
    return rows.calls == rows.stopAt ? 1 : 0;
}

TEST_F(FireBirdRecordsetTest, CallbackSeesEveryRowUntilItStops) {
    std::string error = "untouched";
    Rows all;
    // The callback receives the alias, so flag AS f arrives as F.
    EXPECT_TRUE(m_database.ExecuteWithCallback("SELECT id, flag AS f FROM kinds ORDER BY id", error,
                                               CollectRow, &all));
    EXPECT_EQ(all.seen, (std::vector<std::string>{"ID=1;F=-1;", "ID=2;F=0;", "ID=3;F=7;"}));
    Rows stopped;
    stopped.stopAt = 2;
    // Stopping early makes the call return false but writes no error text, which sets it apart
    // from a failed query. With stopAt = 2 the third row is not delivered.
    EXPECT_FALSE(
        m_database.ExecuteWithCallback("SELECT id FROM kinds", error, CollectRow, &stopped));
    EXPECT_EQ(stopped.calls, 2);
    Rows none;
    // A query without rows succeeds and the callback is not called.
    EXPECT_TRUE(m_database.ExecuteWithCallback("SELECT id FROM kinds WHERE id < 0", error,
                                               CollectRow, &none));
    EXPECT_EQ(none.calls, 0);
    EXPECT_EQ(error, "untouched");
    EXPECT_FALSE(HasTransaction());
    EXPECT_FALSE(m_database.ExecuteWithCallback("SELECT x FROM kinds", error, CollectRow, &none));
    EXPECT_NE(error.find("Column unknown"), std::string::npos) << error;
}

// Rows whose text becomes an integer only up to the third, so that the
// server fails the fetch of row 3 after two good rows.
class FireBirdReadFailureTest : public FireBirdTest {
protected:
    void SetUp() override {
        FireBirdTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        Run("CREATE TABLE steps (n INTEGER, t VARCHAR(10))");
        // The table itself accepts "x" because t is text; the trouble comes only when a query
        // casts it.
        Run("INSERT INTO steps VALUES (1, \"1\"); INSERT INTO steps VALUES (2, \"2\"); "
            "INSERT INTO steps VALUES (3, \"x\"); INSERT INTO steps VALUES (4, \"4\")");
    }

    // There is no ORDER BY, so the tests count on the rows arriving in the order they were
    // inserted.
    static constexpr const char* kFailingQuery = "SELECT n, CAST(t AS INTEGER) FROM steps";
};

TEST_F(FireBirdReadFailureTest, FetchFailingPartWayEndsTheRowsWithTheServersText) {
    auto recordset = Query(kFailingQuery);
    ASSERT_TRUE(recordset);
    std::string error = "untouched";
    for (int n = 1; n <= 2; ++n) {
        ASSERT_TRUE(recordset->MoveNext()) << n;
        EXPECT_EQ(recordset->GetInt(0), n);
        EXPECT_FALSE(recordset->IsReadFailed(error));
    }
    // MoveNext gives false both at the end and on a failure; IsReadFailed tells the two apart and
    // supplies the server's text.
    EXPECT_FALSE(recordset->MoveNext());
    EXPECT_TRUE(recordset->IsReadFailed(error));
    EXPECT_NE(error.find("conversion error from string \"x\""), std::string::npos) << error;
    // The rows stay ended; row 4 is never handed out.
    EXPECT_FALSE(recordset->MoveNext());
    // The recordset's own transaction must end even after a failed fetch.
    recordset->Close();
    EXPECT_FALSE(HasTransaction());

    // The same table read without the cast gives all 4 rows, and a normal end leaves the error
    // text untouched.
    auto whole = Query("SELECT n FROM steps");
    ASSERT_TRUE(whole);
    int rows = 0;
    while (whole->MoveNext()) {
        ++rows;
    }
    error = "untouched";
    EXPECT_FALSE(whole->IsReadFailed(error));
    EXPECT_EQ(error, "untouched");
    EXPECT_EQ(rows, 4);
}

TEST_F(FireBirdReadFailureTest, CallbackRunAndQueryExportCutShortFail) {
    std::string error;
    Rows seen;
    // The two good rows have already reached the callback when the fetch fails, so a false result
    // does not mean that nothing was delivered.
    EXPECT_FALSE(m_database.ExecuteWithCallback(kFailingQuery, error, CollectRow, &seen));
    EXPECT_EQ(seen.calls, 2);
    EXPECT_NE(error.find("conversion error from string \"x\""), std::string::npos) << error;

    CTempFolder folder;
    const std::string out = folder.File("export.txt");
    // The text from the callback run must go, or the check below could pass on the old message.
    error.clear();
    EXPECT_FALSE(m_database.ExportQueryToFile(kFailingQuery, error, out, ";"));
    EXPECT_NE(error.find("conversion error from string \"x\""), std::string::npos) << error;
    // Rows written before the failure stay in the file. Fields are quoted, and the line break
    // stands between rows, with none after the last.
    EXPECT_EQ(ReadFileBytes(out), "\"1\";\"1\"\r\n\"2\";\"2\"");
    EXPECT_FALSE(HasTransaction());
}

}  // namespace
