/*
 * Checks how transactions begin and end on a SQLite connection, both directly and through the
 * CTransaction guard. The backend keeps its own flag for an open transaction beside the library's
 * state, and the tests watch that the two agree after commits, rollbacks and failures. Results are
 * mostly read over a fresh connection, which sees only what was committed. Locks held by a second
 * connection provoke the failures. The guard must undo its own unfinished transaction on leaving
 * the scope, but must not touch one it did not begin.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

#include "db/CSQLiteDatabase.h"
#include "db/CTransaction.h"
#include "tests/db/SQLiteFixture.h"
#include "tests/support/CSQLiteLockHolder.h"

using namespace dbtest;

class SQLiteTransactionTest : public SQLiteFixture {
protected:
    // The base opens the connection and so has to run first. The table is created outside any
    // transaction, so the rollbacks in the tests leave it in place.
    void SetUp() override {
        SQLiteFixture::SetUp();
        Run("create table t(x)");
    }
};

TEST_F(SQLiteTransactionTest, CommitKeepsAndRollbackUndoes) {
    std::string error = "untouched";
    ASSERT_TRUE(db.BeginTransaction(error));
    Run("insert into t values(1)");
    ASSERT_TRUE(db.CommitTransaction(error));
    // Beginning again works only because the commit has ended the first transaction.
    ASSERT_TRUE(db.BeginTransaction(error));
    Run("insert into t values(2)");
    ASSERT_TRUE(db.RollbackTransaction(error));
    EXPECT_EQ(error, "untouched");
    EXPECT_EQ(QueryFresh("select x from t"), (Rows{{"1"}}));
}

TEST_F(SQLiteTransactionTest, EndingWithoutBeginIsRefused) {
    // EndTransaction takes 1 for commit and 0 for rollback, and has to refuse with the same text
    // as the direct calls. The text left from before must be replaced.
    for (int commit : {1, 0}) {
        std::string error = "previous text";
        EXPECT_FALSE(commit ? db.CommitTransaction(error) : db.RollbackTransaction(error));
        EXPECT_EQ(error, "No transaction started");
        error = "previous text";
        EXPECT_FALSE(db.EndTransaction(commit, error));
        EXPECT_EQ(error, "No transaction started");
    }
}

TEST_F(SQLiteTransactionTest, TransactionEndsOnce) {
    std::string error;
    ASSERT_TRUE(db.BeginTransaction(error));
    ASSERT_TRUE(db.CommitTransaction(error)) << error;
    // The refusal bears the backend's own text, so its flag was cleared by the first commit.
    EXPECT_FALSE(db.CommitTransaction(error));
    EXPECT_EQ(error, "No transaction started");
}

TEST_F(SQLiteTransactionTest, EndTransactionChoosesCommitOrRollback) {
    std::string error;
    ASSERT_TRUE(db.BeginTransaction(error));
    Run("insert into t values(1)");
    ASSERT_TRUE(db.EndTransaction(1, error)) << error;
    ASSERT_TRUE(db.BeginTransaction(error));
    Run("insert into t values(2)");
    ASSERT_TRUE(db.EndTransaction(0, error)) << error;
    EXPECT_EQ(QueryFresh("select x from t"), (Rows{{"1"}}));
}

TEST_F(SQLiteTransactionTest, WriteTransactionIgnoresItsStatementAndCommits) {
    std::string error = "untouched";
    // The statement is accepted but not run, so 99 is missing from the final rows. The Firebird
    // backend differs here: it runs the script it is given.
    ASSERT_TRUE(db.BeginWriteTransaction("insert into t values(99)", error));
    Run("insert into t values(1)");
    ASSERT_TRUE(db.CommitTransaction(error));
    EXPECT_EQ(error, "untouched");
    EXPECT_EQ(QueryFresh("select x from t"), (Rows{{"1"}}));
}

TEST_F(SQLiteTransactionTest, WriteTransactionTakesTheWriteLockAtOnce) {
    std::string error;
    // A plain "begin" in SQLite takes no lock until the first access, so a conflict would show up
    // only at a later write. Here it has to show up at the begin.
    ASSERT_TRUE(db.BeginWriteTransaction(nullptr, error)) << error;
    CSQLiteDatabase other;
    ASSERT_TRUE(other.Open(path, "", "", error)) << error;
    // Before the transaction has written anything, others may read but not write.
    EXPECT_EQ(QueryOn(other, "select count(*) from t"), (Rows{{"0"}}));
    EXPECT_FALSE(other.Execute("insert into t values(5)", error));
    EXPECT_EQ(error, "database is locked");

    ASSERT_TRUE(db.CommitTransaction(error)) << error;
    EXPECT_TRUE(other.Execute("insert into t values(5)", error)) << error;
}

TEST_F(SQLiteTransactionTest, WriteTransactionOnALockedFileFailsAtOnce) {
    CSQLiteLockHolder other;
    std::string error;
    ASSERT_TRUE(other.Take(path, error)) << error;
    EXPECT_FALSE(db.BeginWriteTransaction(nullptr, error));
    EXPECT_EQ(error, "database is locked");
    // A begin that failed must not set the flag, or this commit would be passed on to the library.
    EXPECT_FALSE(db.CommitTransaction(error));
    EXPECT_EQ(error, "No transaction started");
}

TEST_F(SQLiteTransactionTest, CloseRollsBackAnOpenTransaction) {
    std::string error;
    ASSERT_TRUE(db.BeginTransaction(error));
    Run("insert into t values(1)");
    // An open transaction does not make Close fail; its work is dropped, and the count below is 0.
    EXPECT_TRUE(db.Close());
    EXPECT_FALSE(db.CommitTransaction(error));
    // The missing connection is reported before the missing transaction, although both apply.
    EXPECT_EQ(error, "Not connected to the database");
    EXPECT_EQ(QueryFresh("select count(*) from t"), (Rows{{"0"}}));
}

// A reader on another connection keeps its shared lock while its statement is
// between rows, so "commit;" cannot take the exclusive lock and fails at once.
class SQLiteFailedCommitTest : public SQLiteTransactionTest {
protected:
    void SetUp() override {
        SQLiteTransactionTest::SetUp();
        // The reader needs a row to stop on: its step must return SQLITE_ROW, as a finished
        // statement would hold no lock.
        Run("insert into t values(1)");
        ASSERT_EQ(sqlite3_open_v2(path.c_str(), &reader, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_prepare_v2(reader, "select x from t", -1, &readerStatement, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_step(readerStatement), SQLITE_ROW);
    }

    void TearDown() override {
        // The statement goes first, since sqlite3_close refuses a connection that still has one.
        ReleaseReader();
        sqlite3_close(reader);
    }

    void ReleaseReader() {
        sqlite3_finalize(readerStatement);
        // The tests release the reader and TearDown does so again. Finalizing a null statement
        // does nothing, so the second call has no effect.
        readerStatement = nullptr;
    }

    sqlite3* reader = nullptr;
    sqlite3_stmt* readerStatement = nullptr;
};

TEST_F(SQLiteFailedCommitTest, FlagStaysSetSoALaterCommitSucceeds) {
    std::string error;
    ASSERT_TRUE(db.BeginTransaction(error));
    Run("insert into t values(2)");

    // A commit refused because the file is busy leaves SQLite's transaction open with its changes.
    // The flag has to stay set too, or neither a retry nor a rollback would get through.
    EXPECT_FALSE(db.CommitTransaction(error));
    EXPECT_EQ(error, "database is locked");

    ReleaseReader();
    error = "untouched";
    EXPECT_TRUE(db.CommitTransaction(error));
    EXPECT_EQ(error, "untouched");
    EXPECT_EQ(QueryFresh("select x from t order by x"), (Rows{{"1"}, {"2"}}));
}

TEST_F(SQLiteFailedCommitTest, RollbackAfterFailedCommitUndoes) {
    std::string error;
    ASSERT_TRUE(db.BeginTransaction(error));
    Run("insert into t values(2)");
    ASSERT_FALSE(db.EndTransaction(1, error));
    EXPECT_EQ(error, "database is locked");

    // Undoing needs no exclusive lock here, so it succeeds while the reader is still between its
    // rows.
    EXPECT_TRUE(db.RollbackTransaction(error)) << error;
    ReleaseReader();
    EXPECT_EQ(QueryFresh("select x from t"), (Rows{{"1"}}));
}

// The guard begins either kind of transaction the backend offers.
struct GuardBegin {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* title;
    // A plain function pointer, which the lambdas below convert to because they capture nothing.
    bool (*begin)(CTransaction& transaction, std::string& error);
};

const GuardBegin kGuardBegins[] = {
    {"default", [](CTransaction& t, std::string& e) { return t.Begin(e); }},
    {"write", [](CTransaction& t, std::string& e) { return t.BeginWrite(nullptr, e); }},
};

class TransactionGuardTest : public SQLiteTransactionTest,
                             public ::testing::WithParamInterface<GuardBegin> {};

TEST_P(TransactionGuardTest, ScopeWithoutCommitRollsBackAndLeavesNoTransactionOpen) {
    std::string error;
    {
        CTransaction transaction(db);
        ASSERT_TRUE(GetParam().begin(transaction, error)) << error;
        Run("insert into t values(1)");
    }
    EXPECT_EQ(Query("select count(*) from t"), (Rows{{"0"}}));
    // SQLite refuses to begin inside an open transaction, so this success shows that the guard
    // ended its own in the library too, not just in the flag.
    EXPECT_TRUE(db.BeginWriteTransaction(nullptr, error)) << error;
    EXPECT_TRUE(db.RollbackTransaction(error)) << error;
}

TEST_P(TransactionGuardTest, CommittedWorkStaysAndIsEndedOnce) {
    std::string error = "untouched";
    {
        CTransaction transaction(db);
        ASSERT_TRUE(GetParam().begin(transaction, error)) << error;
        Run("insert into t values(1)");
        EXPECT_TRUE(transaction.Commit(error));
        EXPECT_EQ(error, "untouched");
        EXPECT_FALSE(transaction.Commit(error));
        EXPECT_EQ(error, "No transaction started");
        EXPECT_FALSE(transaction.Rollback(error));
        // A second transaction of the connection, not the guard's.
        ASSERT_TRUE(db.BeginTransaction(error)) << error;
        Run("insert into t values(2)");
    }
    // The guard has been destroyed with this transaction open. It had already ended its own, so it
    // must leave this one alone; had it rolled back, the commit would fail and row 2 would be
    // lost.
    EXPECT_TRUE(db.CommitTransaction(error)) << error;
    EXPECT_EQ(QueryFresh("select x from t order by x"), (Rows{{"1"}, {"2"}}));
}

TEST_P(TransactionGuardTest, ExplicitRollbackUndoesAndEndsTheGuard) {
    std::string error = "untouched";
    CTransaction transaction(db);
    ASSERT_TRUE(GetParam().begin(transaction, error)) << error;
    Run("insert into t values(1)");
    EXPECT_TRUE(transaction.Rollback(error));
    EXPECT_EQ(error, "untouched");
    EXPECT_FALSE(transaction.Commit(error));
    EXPECT_EQ(error, "No transaction started");
    // The guard still exists at this point, so the empty table is the work of Rollback and not of
    // the destructor.
    EXPECT_EQ(Query("select count(*) from t"), (Rows{{"0"}}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, TransactionGuardTest, ::testing::ValuesIn(kGuardBegins),
                         [](const ::testing::TestParamInfo<GuardBegin>& info) {
                             return std::string(info.param.title);
                         });

// The write begin, since a failed default begin clears the backend's flag
// while the library's transaction goes on.
TEST_F(SQLiteTransactionTest, GuardWhoseBeginFailedLeavesTheConnectionsOwnTransactionAlone) {
    std::string error;
    ASSERT_TRUE(db.BeginTransaction(error)) << error;
    Run("insert into t values(1)");
    {
        CTransaction transaction(db);
        EXPECT_FALSE(transaction.BeginWrite(nullptr, error));
        EXPECT_EQ(error, "cannot start a transaction within a transaction");
    }
    // Since its begin failed, the guard owns nothing and its end must not roll back. Row 1 belongs
    // to the transaction begun directly on `db` and can still be committed.
    EXPECT_TRUE(db.CommitTransaction(error)) << error;
    EXPECT_EQ(QueryFresh("select x from t"), (Rows{{"1"}}));
}

TEST_F(SQLiteFailedCommitTest, GuardRollsBackAFailedCommitSoTheFileIsNotLeftLocked) {
    std::string error;
    {
        CTransaction transaction(db);
        ASSERT_TRUE(transaction.BeginWrite(nullptr, error)) << error;
        Run("insert into t values(2)");
        // The failed commit must leave the guard responsible, so that its destructor still rolls
        // back.
        EXPECT_FALSE(transaction.Commit(error));
        EXPECT_EQ(error, "database is locked");
    }
    ReleaseReader();
    EXPECT_EQ(QueryFresh("select x from t"), (Rows{{"1"}}));
    CSQLiteDatabase other;
    ASSERT_TRUE(other.Open(path, "", "", error)) << error;
    // A write begin needs the lock that the failed transaction held. Without the guard's rollback
    // it would fail here with "database is locked".
    EXPECT_TRUE(other.BeginWriteTransaction(nullptr, error)) << error;
    EXPECT_TRUE(other.CommitTransaction(error)) << error;
}
