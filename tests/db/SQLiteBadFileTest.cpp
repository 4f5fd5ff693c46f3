/*
 * Checks how CSQLiteDatabase behaves on files it cannot read or cannot write: random bytes, a
 * header that forbids writing, a file without write permission, and a database locked by a second
 * connection. Opening and beginning a transaction succeed in these cases, and the error comes from
 * the first statement that needs what the file refuses. The tests therefore look for SQLite's own
 * message after each such statement, roll back or retry, and then compare the file's bytes or its
 * rows with what was there before.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "db/CSQLiteDatabase.h"
#include "tests/db/SQLiteFixture.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/FileBytes.h"

using namespace dbtest;

namespace {

// The fixed seed gives the same bytes on every run. The shift takes bits 16 to 23 of the state,
// because the low bits of such a generator repeat after a few steps. The first byte comes out as
// 0xDC, while a SQLite file begins with the letter S.
std::string PseudoRandomBytes(size_t count) {
    std::string bytes;
    unsigned state = 12345;
    for (size_t i = 0; i < count; ++i) {
        state = state * 1103515245u + 12345u;
        bytes += static_cast<char>(state >> 16);
    }
    return bytes;
}

// Returns void because the ASSERT macros leave the function they stand in with a plain return. The
// connection is closed at the end, so that callers can change the file's bytes or mode with nobody
// holding it.
void MakeShopDatabase(const std::string& path) {
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &handle), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(handle, "create table goods(id, name); insert into goods values(1, 'a');",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(handle);
}

}  // namespace

TEST(SQLiteBadFileTest, FileThatIsNotADatabaseIsReportedAndKept) {
    CTempFolder folder;
    std::string path = folder.File("shop.db");
    const std::string bytes = PseudoRandomBytes(8192);
    WriteFileBytes(path, bytes);

    CSQLiteDatabase db;
    std::string error;
    // SQLite does not read the header while opening, so even random bytes open without an error.
    ASSERT_TRUE(db.Open(path, "", "", error)) << error;
    std::unique_ptr<CAbstractRecordset> recordset;
    EXPECT_FALSE(db.OpenRecordset("select id from goods", error, recordset));
    EXPECT_EQ(error, "file is not a database");
    // Cleared so that the next check cannot pass on the text of the previous call.
    error.clear();
    EXPECT_FALSE(db.Execute("create table goods(id); insert into goods values(1);", error));
    EXPECT_EQ(error, "file is not a database");
    ASSERT_TRUE(db.BeginTransaction(error)) << error;
    EXPECT_FALSE(db.Execute("update goods set id = 2", error));
    EXPECT_TRUE(db.RollbackTransaction(error)) << error;
    std::string out = folder.File("export.txt");
    EXPECT_FALSE(db.ExportQueryToFile("select 1 from goods", error, out, ";"));
    EXPECT_EQ(error, "file is not a database");
    EXPECT_FALSE(FileExists(out));
    db.Close();

    // Read only after Close, so that anything written while closing would show up too.
    EXPECT_EQ(ReadFileBytes(path), bytes);
}

// A database whose header asks for a newer writer than this library is
// read-only to the library for every user, root included.
TEST(SQLiteBadFileTest, DatabaseTheLibraryMayOnlyReadRefusesWrites) {
    CTempFolder folder;
    std::string path = folder.File("shop.db");
    MakeShopDatabase(path);
    std::string bytes = ReadFileBytes(path);
    const size_t kWriteVersionOffset = 18;
    // Byte 18 of the header is the write version, and 3 is above the values 1 and 2 that SQLite
    // knows. The read version in the next byte stays as it is, because raising that one would
    // block reading as well.
    bytes[kWriteVersionOffset] = 3;
    WriteFileBytes(path, bytes);

    CSQLiteDatabase db;
    std::string error;
    ASSERT_TRUE(db.Open(path, "", "", error)) << error;
    EXPECT_EQ(QueryOn(db, "select id, name from goods"), (Rows{{"1", "a"}}));
    EXPECT_FALSE(db.Execute("insert into goods values(2, 'b')", error));
    EXPECT_EQ(error, "attempt to write a readonly database");
    ASSERT_TRUE(db.BeginTransaction(error)) << error;
    EXPECT_FALSE(db.ExecuteWithBlob("update goods set name = ?", "b", 1, error));
    EXPECT_EQ(error, "attempt to write a readonly database");
    EXPECT_TRUE(db.RollbackTransaction(error)) << error;
    db.Close();

    EXPECT_EQ(ReadFileBytes(path), bytes);
}

namespace {

// Root ignores permission bits, so a file made read-only by chmod is opened
// by a child process running as an ordinary user. Returns what the child saw:
// the read result, then the write's message, or why it could not run.
std::string ReadAndWriteAsOrdinaryUser(const std::string& path) {
    // Carries the child's report to the parent: channel[0] is the end to read from, channel[1] the
    // end to write to.
    int channel[2];
    if (pipe(channel) != 0) {
        return "pipe failed";
    }
    pid_t child = fork();
    if (child < 0) {
        return "fork failed";
    }
    if (child == 0) {
        close(channel[0]);
        std::string report;
        const uid_t kNobody = 65534;
        // The group has to change first, because a process that has given up root may no longer
        // switch its group. When the tests already run as an ordinary user, neither call is made.
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
            report = "cannot drop root";
        } else {
            CSQLiteDatabase db;
            std::string error;
            if (!db.Open(path, "", "", error)) {
                report = "open: " + error;
            } else {
                Rows rows = QueryOn(db, "select name from goods");
                // Both results are joined by a bar, so a good read and a refused write give
                // "a|attempt to write a readonly database".
                report = rows.size() == 1 ? rows[0][0] : "no row";
                report += "|";
                report += db.Execute("insert into goods values(2, 'b')", error) ? "written" : error;
            }
        }
        ssize_t ignored = write(channel[1], report.data(), report.size());
        (void)ignored;
        // Ends the child without the exit handlers and buffered output it copied from the test
        // program, which would otherwise run and appear twice.
        _exit(0);
    }
    // The parent must give up its own write end, or read would never report the end of the data
    // and the loop would hang.
    close(channel[1]);
    std::string report;
    char buffer[256];
    ssize_t count;
    while ((count = read(channel[0], buffer, sizeof buffer)) > 0) {
        report.append(buffer, static_cast<size_t>(count));
    }
    close(channel[0]);
    int status = 0;
    // Waits only after the pipe is drained, since a child blocked on a full pipe would never
    // finish.
    waitpid(child, &status, 0);
    return report;
}

}  // namespace

TEST(SQLiteBadFileTest, ReadOnlyFileIsReadButNotWritten) {
    CTempFolder folder;
    std::string path = folder.File("shop.db");
    MakeShopDatabase(path);
    // Other users need to pass through the folder to reach the file. Mode 0444 on the file then
    // leaves them nothing but reading.
    ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    const std::string bytes = ReadFileBytes(path);

    EXPECT_EQ(ReadAndWriteAsOrdinaryUser(path), "a|attempt to write a readonly database");
    EXPECT_EQ(ReadFileBytes(path), bytes);
}

// Sets up a second connection that holds the write lock with row 2 inserted but not committed.
// "begin immediate" takes that lock at once, so writes through the fixture's connection meet it in
// each test until other commits.
class SQLiteLockedTest : public SQLiteFixture {
protected:
    void SetUp() override {
        SQLiteFixture::SetUp();
        Run("create table goods(id); insert into goods values(1);");
        ASSERT_EQ(sqlite3_open_v2(path.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "begin immediate; insert into goods values(2);", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
    }

    // Closing also rolls back a transaction still open on other, and does nothing if SetUp stopped
    // before opening it.
    void TearDown() override { sqlite3_close(other); }

    sqlite3* other = nullptr;
};

TEST_F(SQLiteLockedTest, WriteFailsAtOnceAndNothingIsLost) {
    std::string error;
    EXPECT_FALSE(db.Execute("insert into goods values(3)", error));
    EXPECT_EQ(error, "database is locked");
    ASSERT_TRUE(db.BeginTransaction(error)) << error;
    EXPECT_FALSE(db.ExecuteWithBlob("insert into goods values(?)", "4", 1, error));
    EXPECT_EQ(error, "database is locked");
    EXPECT_TRUE(db.RollbackTransaction(error)) << error;
    // Readers still see the last committed state.
    EXPECT_EQ(Query("select id from goods"), (Rows{{"1"}}));

    ASSERT_EQ(sqlite3_exec(other, "commit;", nullptr, nullptr, nullptr), SQLITE_OK);
    Run("insert into goods values(3)");
    // Row 2 comes from other's commit and row 3 from the repeated insert. The refused inserts have
    // left no trace.
    EXPECT_EQ(QueryFresh("select id from goods order by id"), (Rows{{"1"}, {"2"}, {"3"}}));
}

// A refused write does not end the transaction: once other commits, the same update runs inside
// it. That commit also shows that the failed update left no lock in the way. The retry sees both
// rows, so 1 and 2 become 11 and 12.
TEST_F(SQLiteLockedTest, TransactionWriteFailsAndCanBeRetried) {
    std::string error;
    ASSERT_TRUE(db.BeginTransaction(error)) << error;
    EXPECT_FALSE(db.Execute("update goods set id = id + 10", error));
    EXPECT_EQ(error, "database is locked");
    ASSERT_EQ(sqlite3_exec(other, "commit;", nullptr, nullptr, nullptr), SQLITE_OK);
    Run("update goods set id = id + 10");
    ASSERT_TRUE(db.CommitTransaction(error)) << error;
    EXPECT_EQ(QueryFresh("select id from goods order by id"), (Rows{{"11"}, {"12"}}));
}
