/*
 * Checks what callers of CSQLiteDatabase can count on when opening and closing, running SQL text,
 * receiving rows in a callback and storing blobs. One rule runs through the tests: success leaves
 * the caller's error text alone and failure replaces it, which is why many start with a text such
 * as "untouched". The operations that need a connection form one list, run against three ways of
 * having none. The fixture tests run SQL and then query the tables, with QueryFresh where a change
 * must be visible to another connection.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "db/CSQLiteDatabase.h"
#include "tests/db/SQLiteFixture.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/FileBytes.h"

using namespace dbtest;

TEST(SQLiteOpenTest, MissingFileIsCreatedEmpty) {
    CTempFolder folder;
    std::string path = folder.File("shop.db");
    CSQLiteDatabase db;
    std::string error = "untouched";

    // A plain file has no accounts, so a user and a password must not keep it from opening.
    ASSERT_TRUE(db.Open(path, "ignored user", "ignored password", error));
    EXPECT_EQ(error, "untouched");
    EXPECT_TRUE(db.IsConnected());
    EXPECT_FALSE(db.IsNetwork());
    // Checked before any SQL runs, so it is Open itself that has to create the file.
    EXPECT_TRUE(FileExists(path));

    std::unique_ptr<CAbstractRecordset> recordset;
    EXPECT_FALSE(db.OpenRecordset("select id from goods", error, recordset));
    EXPECT_EQ(error, "no such table: goods");
}

// SQLite creates a missing file but not a missing folder. The old error text must be replaced, not
// added to.
TEST(SQLiteOpenTest, FolderThatDoesNotExistFails) {
    CTempFolder folder;
    CSQLiteDatabase db;
    std::string error = "previous text";

    EXPECT_FALSE(db.Open(folder.File("missing/shop.db"), "", "", error));
    EXPECT_EQ(error, "Failed to open database");
    EXPECT_FALSE(db.IsConnected());
    EXPECT_FALSE(FileExists(folder.File("missing")));
}

// Closing before any Open and closing twice both return true, so callers need not track whether a
// connection exists.
TEST(SQLiteOpenTest, CloseAlwaysSucceedsAndEndsTheConnection) {
    CTempFolder folder;
    CSQLiteDatabase db;
    EXPECT_TRUE(db.Close());

    std::string error;
    ASSERT_TRUE(db.Open(folder.File("shop.db"), "", "", error)) << error;
    EXPECT_TRUE(db.Close());
    EXPECT_FALSE(db.IsConnected());
    EXPECT_TRUE(db.Close());
}

// Every operation that needs the library refuses cleanly without a connection,
// whether Open was never called, failed, or was undone by Close.
struct UnconnectedCase {
    // Becomes the last part of the test's name, so it must be unique in the list and consist of
    // letters, digits and underscores.
    const char* name;
    // Runs one operation and returns its result; the string receives the operation's error text.
    std::function<bool(CSQLiteDatabase&, std::string&)> call;
};

// Names the case, so the test's name stays the same from build to build.
void PrintTo(const UnconnectedCase& c, std::ostream* out) {
    *out << c.name;
}

class SQLiteUnconnectedTest : public ::testing::TestWithParam<UnconnectedCase> {};

// Gives the callback case a real function to pass. Returning 0 would let the run go on to the next
// row.
static int CountRow(void* context, int, char**, char**) {
    ++*static_cast<int*>(context);
    return 0;
}

// Starts from an older text to prove that the refusal overwrites it. The case name is added to
// each failure because all three tests share this helper.
static void CheckRefused(CSQLiteDatabase& db, const UnconnectedCase& c) {
    std::string error = "previous text";
    EXPECT_FALSE(c.call(db, error)) << c.name;
    EXPECT_EQ(error, "Not connected to the database") << c.name;
}

TEST_P(SQLiteUnconnectedTest, NeverOpened) {
    CSQLiteDatabase db;
    CheckRefused(db, GetParam());
}

// SQLite can hand out a handle even when opening fails. That handle must not count as a
// connection, or these calls would reach the library and give other messages.
TEST_P(SQLiteUnconnectedTest, AfterFailedOpen) {
    CTempFolder folder;
    CSQLiteDatabase db;
    std::string error;
    ASSERT_FALSE(db.Open(folder.File("missing/shop.db"), "", "", error));
    CheckRefused(db, GetParam());
}

TEST_P(SQLiteUnconnectedTest, AfterClose) {
    CTempFolder folder;
    CSQLiteDatabase db;
    std::string error;
    ASSERT_TRUE(db.Open(folder.File("shop.db"), "", "", error)) << error;
    // Leaves a transaction open on purpose: its state must not outlive Close, so committing and
    // rolling back have to be refused as well.
    ASSERT_TRUE(db.BeginTransaction(error)) << error;
    db.Close();
    CheckRefused(db, GetParam());
}

// Ten operations times three tests make 30 runs. A new operation that needs a connection only has
// to be added here to be covered in all three states.
INSTANTIATE_TEST_SUITE_P(Operations, SQLiteUnconnectedTest,
                         ::testing::Values(
                             UnconnectedCase{"Execute",
                                             [](CSQLiteDatabase& db, std::string& e) {
                                                 return db.Execute("select 1", e);
                                             }},
                             UnconnectedCase{"ExecuteWithCallback",
                                             [](CSQLiteDatabase& db, std::string& e) {
                                                 int rows = 0;
                                                 return db.ExecuteWithCallback("select 1", e,
                                                                               CountRow, &rows);
                                             }},
                             UnconnectedCase{"OpenRecordset",
                                             [](CSQLiteDatabase& db, std::string& e) {
                                                 std::unique_ptr<CAbstractRecordset> recordset;
                                                 bool ok =
                                                     db.OpenRecordset("select 1", e, recordset);
                                                 // A refused call must not leave a recordset behind
                                                 // for the caller to use.
                                                 EXPECT_EQ(recordset, nullptr);
                                                 return ok;
                                             }},
                             UnconnectedCase{"ExecuteWithBlob",
                                             [](CSQLiteDatabase& db, std::string& e) {
                                                 return db.ExecuteWithBlob("select ?", "x", 1, e);
                                             }},
                             UnconnectedCase{"BeginTransaction",
                                             [](CSQLiteDatabase& db, std::string& e) {
                                                 return db.BeginTransaction(e);
                                             }},
                             UnconnectedCase{"BeginWriteTransaction",
                                             [](CSQLiteDatabase& db, std::string& e) {
                                                 return db.BeginWriteTransaction(nullptr, e);
                                             }},
                             UnconnectedCase{"CommitTransaction",
                                             [](CSQLiteDatabase& db, std::string& e) {
                                                 return db.CommitTransaction(e);
                                             }},
                             UnconnectedCase{"RollbackTransaction",
                                             [](CSQLiteDatabase& db, std::string& e) {
                                                 return db.RollbackTransaction(e);
                                             }},
                             UnconnectedCase{"EndTransaction",
                                             [](CSQLiteDatabase& db, std::string& e) {
                                                 return db.EndTransaction(1, e);
                                             }},
                             UnconnectedCase{"ExportQueryToFile",
                                             [](CSQLiteDatabase& db, std::string& e) {
                                                 // The target folder is not expected to exist, so the
                                                 // missing connection has to be noticed before the
                                                 // file is touched; otherwise a write error would
                                                 // take the place of the expected text.
                                                 return db.ExportQueryToFile(
                                                     "select 1", e, "/nonexistent/out.txt", ";");
                                             }}),
                         [](const ::testing::TestParamInfo<UnconnectedCase>& info) {
                             // Replaces the running number in the test's name, giving for example
                             // Operations/SQLiteUnconnectedTest.NeverOpened/Execute.
                             return std::string(info.param.name);
                         });

class SQLiteExecuteTest : public SQLiteFixture {};

TEST_F(SQLiteExecuteTest, SuccessLeavesTheErrorTextAlone) {
    std::string error = "untouched";
    EXPECT_TRUE(db.Execute("create table t(x); insert into t values(1);", error));
    EXPECT_EQ(error, "untouched");
    EXPECT_EQ(Query("select x from t"), (Rows{{"1"}}));
}

// Outside a transaction each statement commits on its own. The first insert therefore stays, the
// second fails, and the third never runs.
TEST_F(SQLiteExecuteTest, FailingSecondStatementOutsideTransaction) {
    Run("create table t(x)");
    std::string error;
    EXPECT_FALSE(db.Execute(
        "insert into t values(1); insert into missing values(2); insert into t values(3);", error));
    EXPECT_EQ(error, "no such table: missing");
    // The first insert took effect for good: another connection sees it.
    EXPECT_EQ(QueryFresh("select x from t"), (Rows{{"1"}}));
}

// SQLite compiles one statement at a time, so the first insert has already run when the syntax
// error in the second is found. The transaction stays open after the failure, and it takes the
// rollback to remove row 1.
TEST_F(SQLiteExecuteTest, FailingSecondStatementInsideTransaction) {
    Run("create table t(x)");
    std::string error;
    ASSERT_TRUE(db.BeginTransaction(error)) << error;
    EXPECT_FALSE(db.Execute(
        "insert into t values(1); insert into t values(; insert into t values(3);", error));
    EXPECT_EQ(error, "near \";\": syntax error");
    EXPECT_EQ(Query("select x from t"), (Rows{{"1"}}));

    ASSERT_TRUE(db.RollbackTransaction(error)) << error;
    EXPECT_EQ(Query("select x from t"), Rows{});
}

// A failed Execute does not undo what ran before it in the transaction. A caller that wants all or
// nothing must roll back, since committing keeps row 1.
TEST_F(SQLiteExecuteTest, StatementsBeforeTheFailureCommitWithTheTransaction) {
    Run("create table t(x)");
    std::string error;
    ASSERT_TRUE(db.BeginTransaction(error)) << error;
    EXPECT_FALSE(db.Execute("insert into t values(1); insert into missing values(2);", error));
    ASSERT_TRUE(db.CommitTransaction(error)) << error;
    EXPECT_EQ(QueryFresh("select x from t"), (Rows{{"1"}}));
}

// What ExecuteWithCallback saw of each row.
struct CallbackLog {
    std::vector<std::vector<std::string>> values;  // "<null>" for a null pointer
    // Holds the names for the latest row only, as LogRow clears it on each call.
    std::vector<std::string> names;
    // Number of logged rows at which LogRow asks to stop. The default -1 never equals a row count,
    // so the run goes to its end.
    int stopAfter = -1;
};

// Copies the texts into strings, because SQLite's pointers are good only during the call. The row
// is logged before the stop check, so the row that stops the run is in the log too.
static int LogRow(void* context, int columnCount, char** values, char** names) {
    auto* log = static_cast<CallbackLog*>(context);
    std::vector<std::string> row;
    log->names.clear();
    for (int i = 0; i < columnCount; ++i) {
        row.push_back(values[i] != nullptr ? values[i] : "<null>");
        log->names.push_back(names[i]);
    }
    log->values.push_back(row);
    return static_cast<int>(log->values.size()) == log->stopAfter ? 1 : 0;
}

TEST_F(SQLiteExecuteTest, CallbackSeesEveryRowOfEveryStatement) {
    Run("create table t(id, name); insert into t values(1, 'a'); insert into t values(2, null);");
    CallbackLog log;
    std::string error = "untouched";
    EXPECT_TRUE(db.ExecuteWithCallback(
        "select id, name as Caption from t order by id; select 'tail', 3.5", error, LogRow, &log));
    EXPECT_EQ(error, "untouched");
    EXPECT_EQ(log.values, (Rows{{"1", "a"}, {"2", "<null>"}, {"tail", "3.5"}}));
    // These are the names from the second statement; Caption was overwritten. SQLite names a
    // column without an alias after its expression, so the quotes around tail belong to the name.
    EXPECT_EQ(log.names, (std::vector<std::string>{"'tail'", "3.5"}));
}

// A nonzero return makes SQLite give up the rest of the text as well. One row is logged, the
// insert of 3 never runs, and the table still has 2 rows.
TEST_F(SQLiteExecuteTest, CallbackNonzeroStopsTheRun) {
    Run("create table t(x); insert into t values(1); insert into t values(2);");
    CallbackLog log;
    log.stopAfter = 1;
    std::string error;
    EXPECT_FALSE(
        db.ExecuteWithCallback("select x from t; insert into t values(3);", error, LogRow, &log));
    EXPECT_EQ(error, "query aborted");
    EXPECT_EQ(log.values.size(), 1u);
    EXPECT_EQ(Query("select count(*) from t"), (Rows{{"2"}}));
}

// The statement fails to compile, so the callback is never called and the log stays empty.
TEST_F(SQLiteExecuteTest, CallbackRunFailureGivesTheLibraryMessage) {
    CallbackLog log;
    std::string error;
    EXPECT_FALSE(db.ExecuteWithCallback("select * from nowhere", error, LogRow, &log));
    EXPECT_EQ(error, "no such table: nowhere");
    EXPECT_TRUE(log.values.empty());
}

class SQLiteBlobTest : public SQLiteFixture {
protected:
    void SetUp() override {
        SQLiteFixture::SetUp();
        // The column has no declared type, so SQLite keeps a value in the type it was bound with,
        // which the typeof checks depend on.
        Run("create table files(data)");
    }
};

TEST_F(SQLiteBlobTest, DataRoundTripsByteForByte) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) {
        bytes += static_cast<char>(i);
    }
    // Adds zero bytes followed by more data, 262 bytes in all, so code that stops at a zero or
    // trims trailing text would be caught.
    bytes += std::string("\0\0tail", 6);
    std::string error = "untouched";
    ASSERT_TRUE(db.ExecuteWithBlob("insert into files values(?)", bytes.data(),
                                   static_cast<int>(bytes.size()), error))
        << error;
    EXPECT_EQ(error, "untouched");

    std::unique_ptr<CAbstractRecordset> recordset;
    ASSERT_TRUE(db.OpenRecordset("select data, typeof(data) from files", error, recordset));
    ASSERT_TRUE(recordset->MoveNext());
    EXPECT_EQ(recordset->GetString(1), "blob");
    void* data = nullptr;
    int size = 0;
    ASSERT_TRUE(recordset->GetBlob(0, data, size));
    EXPECT_EQ(std::string(static_cast<char*>(data), size), bytes);
    // The block from GetBlob belongs to the caller and is released with free, not delete.
    free(data);
}

// A null pointer stores SQL NULL, which is not the same as a blob of length zero.
TEST_F(SQLiteBlobTest, NullDataPointerStoresNull) {
    std::string error;
    ASSERT_TRUE(db.ExecuteWithBlob("insert into files values(?)", nullptr, 0, error)) << error;
    EXPECT_EQ(Query("select typeof(data) from files"), (Rows{{"null"}}));
}

struct BlobFailure {
    const char* sql;
    const char* message;
};

// Takes the files table from SQLiteBlobTest and adds only the parameter. TestWithParam would bring
// in a second ::testing::Test base, so WithParamInterface is used.
class SQLiteBlobFailureTest : public SQLiteBlobTest,
                              public ::testing::WithParamInterface<BlobFailure> {};

TEST_P(SQLiteBlobFailureTest, FailsWithTheLibraryMessageAndStoresNothing) {
    std::string error;
    EXPECT_FALSE(db.ExecuteWithBlob(GetParam().sql, "abc", 3, error));
    EXPECT_EQ(error, GetParam().message);
    EXPECT_EQ(Query("select count(*) from files"), (Rows{{"0"}}));
    // The connection stays usable.
    Run("insert into files values(1)");
}

// The first statement has no ? to bind to, so it fails before it can insert its 1. The second
// binds but returns a row, which counts as a failure here. The last two do not compile, one for
// its table and the other for its column count.
INSTANTIATE_TEST_SUITE_P(
    Statements, SQLiteBlobFailureTest,
    ::testing::Values(BlobFailure{"insert into files values(1)", "column index out of range"},
                      BlobFailure{"select ?", "another row available"},
                      BlobFailure{"insert into nowhere values(?)", "no such table: nowhere"},
                      BlobFailure{"insert into files values(?, ?)",
                                  "table files has 1 columns but 2 values were supplied"}));

// The refusal has a text of its own, unlike the failures above that pass on SQLite's message.
TEST_F(SQLiteBlobTest, NegativeSizeIsRefused) {
    std::string error;
    EXPECT_FALSE(db.ExecuteWithBlob("insert into files values(?)", "abc", -1, error));
    EXPECT_EQ(error, "Invalid data size");
    EXPECT_EQ(Query("select count(*) from files"), (Rows{{"0"}}));
}

// Unlike Execute, this call ignores what follows the first statement and still reports success, so
// the row with 2 must be absent.
TEST_F(SQLiteBlobTest, OnlyTheFirstStatementRuns) {
    std::string error;
    ASSERT_TRUE(db.ExecuteWithBlob("insert into files values(?); insert into files values(2)",
                                   "abc", 3, error))
        << error;
    EXPECT_EQ(Query("select data from files"), (Rows{{"abc"}}));
}
