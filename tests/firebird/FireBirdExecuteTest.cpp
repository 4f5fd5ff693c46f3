/*
 * Runs SQL scripts and BLOB statements against a live Firebird server and checks both the reported
 * result and what was stored. Each test starts with two new empty tables, one for plain rows and
 * one for BLOBs. Statements go through m_database, while Count and CommittedScalar see only
 * committed rows, so comparing the two tells pending work from saved work. The rule under test
 * throughout is that a call ends a transaction only if it began it.
 */
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tests/firebird/FireBirdTestFixture.h"

namespace {

class FireBirdExecuteTest : public FireBirdTest {
protected:
    void SetUp() override {
        FireBirdTest::SetUp();
        // An ASSERT failing in the base SetUp returns only from that function, so without this
        // check the CREATE statements would run with no usable connection.
        if (HasFatalFailure()) {
            return;
        }
        Run("CREATE TABLE t (id INTEGER, name VARCHAR(20))");
        Run("CREATE TABLE files (id INTEGER, content BLOB SUB_TYPE 0)");
    }

    // The condition is appended as it stands, so it must begin with a blank, as in " WHERE id =
    // 1". The count comes back as text, hence comparisons with "2" and not 2.
    std::string Count(const std::string& where = "") {
        return CommittedScalar("SELECT COUNT(*) FROM t" + where);
    }
};

TEST_F(FireBirdExecuteTest, OwnTransactionCommitsTheWholeScript) {
    std::string error = "untouched";
    // The leading blank and the empty pieces between the last semicolons are skipped, not sent as
    // statements. Success leaves the error text as it was.
    EXPECT_TRUE(m_database.Execute(
        " INSERT INTO t VALUES (1, \"a\"); INSERT INTO t VALUES (2, \"b\");  ;\n ; ", error));
    EXPECT_EQ(error, "untouched");
    EXPECT_EQ(Count(), "2");
    EXPECT_FALSE(HasTransaction());
}

TEST_F(FireBirdExecuteTest, OwnTransactionKeepsNothingWhenALaterStatementFails) {
    std::string error;
    // The first INSERT is valid, so a count of 0 shows that the whole script was undone and not
    // just the failing statement. The server reports the unquoted table name in upper case.
    EXPECT_FALSE(m_database.Execute(
        "INSERT INTO t VALUES (1, \"a\"); INSERT INTO nowhere VALUES (2)", error));
    EXPECT_NE(error.find("Table unknown; NOWHERE"), std::string::npos) << error;
    EXPECT_EQ(Count(), "0");
    EXPECT_FALSE(HasTransaction());
}

TEST_F(FireBirdExecuteTest, CallersTransactionStaysOpenWithTheStatementsBeforeAFailure) {
    std::string error;
    ASSERT_TRUE(m_database.BeginTransaction(error)) << error;
    // The table is still empty here, so UPDATE and DELETE match no row; that is not a failure, and
    // the script goes on to insert rows 1 and 2.
    Run(" UPDATE t SET name = \"x\" WHERE id = 1; DELETE FROM t WHERE id = 1; INSERT INTO t "
        "VALUES (1, \"a\"); INSERT INTO t VALUES (2, \"b\");");
    // Row 3 goes in, the DELETE fails and row 4 is never tried, which leaves ids 1, 2 and 3.
    EXPECT_FALSE(
        m_database.Execute("INSERT INTO t VALUES (3, \"c\"); DELETE FROM nowhere; "
                           "INSERT INTO t VALUES (4, \"d\")",
                           error));
    EXPECT_TRUE(HasTransaction());
    // This query runs inside the open transaction and so sees its 3 uncommitted rows, while Count
    // still gives 0 until the commit.
    auto recordset = Query("SELECT COUNT(*) FROM t");
    ASSERT_TRUE(recordset && recordset->MoveNext());
    EXPECT_EQ(recordset->GetString(0), "3");
    recordset->Close();
    EXPECT_EQ(Count(), "0");
    ASSERT_TRUE(m_database.CommitTransaction(error)) << error;
    EXPECT_EQ(Count(), "3");
}

TEST_F(FireBirdExecuteTest, DoubleQuotedConstantKeepsItsSemicolon) {
    // A cut at the semicolon inside "a;b" would break the first INSERT, so both rows arriving
    // shows that double quotes protect it.
    Run("INSERT INTO t VALUES (1, \"a;b\"); INSERT INTO t VALUES (2, \"c\")");
    EXPECT_EQ(Count(" WHERE name = \"a;b\""), "1");
    EXPECT_EQ(Count(), "2");
}

TEST_F(FireBirdExecuteTest, SemicolonInSingleQuotesCutsTheStatement) {
    std::string error;
    // Only double quotes shield a semicolon. The statement sent here ends at (1, 'a and its open
    // quote makes it fail.
    EXPECT_FALSE(m_database.Execute("INSERT INTO t VALUES (1, 'a;b')", error));
    EXPECT_NE(error.find("Missing close quote"), std::string::npos) << error;
    EXPECT_EQ(Count(), "0");
}

TEST_F(FireBirdExecuteTest, EmptyScriptRunsNothing) {
    std::string error = "untouched";
    EXPECT_TRUE(m_database.Execute("", error));
    EXPECT_TRUE(m_database.Execute(" ; ;\t", error));
    EXPECT_EQ(error, "untouched");
    EXPECT_FALSE(HasTransaction());
}

// The BLOB's bytes: every value 0 to 255 in turn, so no zero byte is missed.
std::vector<char> Pattern(int size) {
    std::vector<char> bytes(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i) {
        // Since 7 and 256 share no factor, 256 bytes in a row hold each value once. The series
        // starts 1, 8, 15 and first reaches zero at i = 73, where 73 * 7 + 1 = 512.
        bytes[static_cast<std::size_t>(i)] = static_cast<char>((i * 7 + 1) % 256);
    }
    return bytes;
}

// The parameter is the BLOB's size in bytes.
class FireBirdBlobTest : public FireBirdExecuteTest, public ::testing::WithParamInterface<int> {};

TEST_P(FireBirdBlobTest, WrittenBytesReadBackWithATerminatingZero) {
    const int size = GetParam();
    const std::vector<char> bytes = Pattern(size);
    std::string error;
    ASSERT_TRUE(
        m_database.ExecuteWithBlob("INSERT INTO files VALUES (1, ?)", bytes.data(), size, error))
        << error;
    EXPECT_FALSE(HasTransaction());
    EXPECT_EQ(CommittedScalar("SELECT COUNT(*) FROM files"), "1");
    auto recordset = Query("SELECT content FROM files");
    ASSERT_TRUE(recordset && recordset->MoveNext());
    void* data = nullptr;
    int read = -1;
    if (size == 0) {
        // No BLOB at all: the statement ran with NULL in its place.
        EXPECT_EQ(CommittedScalar("SELECT COUNT(*) FROM files WHERE content IS NULL"), "1");
        // With NULL in the column there is no block, so returning early leaves nothing to free.
        EXPECT_FALSE(recordset->GetBlob(0, data, read));
        EXPECT_EQ(read, 0);
        EXPECT_EQ(data, nullptr);
        return;
    }
    ASSERT_TRUE(recordset->GetBlobByName("CONTENT", data, read));
    ASSERT_NE(data, nullptr);
    // The size counts the zero added after the data: 1023 stored bytes are reported as 1024. A
    // mismatch must stop the test here, as the comparison below reads that many bytes.
    ASSERT_EQ(read, size + 1);
    EXPECT_EQ(std::memcmp(data, bytes.data(), static_cast<std::size_t>(size)), 0);
    EXPECT_EQ(static_cast<char*>(data)[size], '\0');
    // The block belongs to the caller and is released with free, not delete.
    std::free(data);
    // The server's own count shows that the closing zero is added on reading and never stored.
    EXPECT_EQ(CommittedScalar("SELECT CAST(OCTET_LENGTH(content) AS INTEGER) FROM files"),
              std::to_string(size));
}

INSTANTIATE_TEST_SUITE_P(Sizes, FireBirdBlobTest, ::testing::Values(0, 1, 1023, 1024, 2500, 3000));

TEST_F(FireBirdExecuteTest, EmptyBlobReadsAsNoBlock) {
    Run("INSERT INTO files VALUES (1, \"\")");
    auto recordset = Query("SELECT content FROM files");
    ASSERT_TRUE(recordset && recordset->MoveNext());
    // A non-null start value proves that GetBlob itself clears the pointer. An empty BLOB, unlike
    // NULL, counts as success, yet it gives no block and no closing zero.
    void* data = reinterpret_cast<void*>(1);
    int size = -1;
    EXPECT_TRUE(recordset->GetBlob(0, data, size));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0);
    EXPECT_EQ(recordset->GetString(0), "");
}

TEST_F(FireBirdExecuteTest, BlobTextReadsUpToItsFirstZero) {
    // The length is passed as 4, so the zero in the middle is stored as data; GetString then stops
    // at it and gives "ab".
    const char bytes[] = {'a', 'b', 0, 'c'};
    std::string error;
    ASSERT_TRUE(m_database.ExecuteWithBlob("INSERT INTO files VALUES (1, ?)", bytes, 4, error))
        << error;
    auto recordset = Query("SELECT content FROM files");
    ASSERT_TRUE(recordset && recordset->MoveNext());
    EXPECT_EQ(recordset->GetString(0), "ab");
    EXPECT_EQ(recordset->GetInt(0), 0);
}

TEST_F(FireBirdExecuteTest, BlobStatementWithTwoMarkersIsRefusedAndRolledBack) {
    const char bytes[] = "xyz";
    std::string error;
    // There is one BLOB to bind, so the statement needs exactly one marker. Two markers are
    // refused here, none at all in the DELETE below, and no transaction stays open after the
    // refusal.
    EXPECT_FALSE(m_database.ExecuteWithBlob("INSERT INTO files VALUES (?, ?)", bytes, 3, error));
    EXPECT_EQ(error,
              "Внутренняя ошибка программы (FireBird): количество формальных параметров "
              "SQL-запроса больше количества фактических");
    EXPECT_FALSE(HasTransaction());
    EXPECT_FALSE(m_database.ExecuteWithBlob("DELETE FROM files", bytes, 3, error));
    EXPECT_EQ(error.find("Внутренняя ошибка программы (FireBird): "), 0u);
    EXPECT_EQ(CommittedScalar("SELECT COUNT(*) FROM files"), "0");
}

TEST_F(FireBirdExecuteTest, BlobStatementLeavesTheCallersTransactionOpen) {
    const char bytes[] = "xyz";
    std::string error;
    ASSERT_TRUE(m_database.BeginTransaction(error)) << error;
    ASSERT_TRUE(m_database.ExecuteWithBlob("INSERT INTO files VALUES (1, ?)", bytes, 3, error))
        << error;
    EXPECT_TRUE(HasTransaction());
    // A failure inside the caller's transaction must neither end it nor undo the row already
    // inserted, which the commit below then saves.
    EXPECT_FALSE(m_database.ExecuteWithBlob("INSERT INTO nowhere VALUES (?)", bytes, 3, error));
    EXPECT_NE(error.find("Table unknown"), std::string::npos) << error;
    EXPECT_EQ(error.find("Не удалось"), std::string::npos) << error;
    EXPECT_TRUE(HasTransaction());
    EXPECT_EQ(CommittedScalar("SELECT COUNT(*) FROM files"), "0");
    ASSERT_TRUE(m_database.CommitTransaction(error)) << error;
    EXPECT_EQ(CommittedScalar("SELECT COUNT(*) FROM files"), "1");
}

TEST_F(FireBirdExecuteTest, BlobStatementInsideARecordsetsTransactionDoesNotEndIt) {
    const char bytes[] = "xyz";
    std::string error;
    auto recordset = Query("SELECT id FROM files");
    ASSERT_TRUE(recordset);
    // The open recordset owns the current transaction, so this INSERT joins it and becomes visible
    // to others only when Close commits.
    ASSERT_TRUE(m_database.ExecuteWithBlob("INSERT INTO files VALUES (1, ?)", bytes, 3, error))
        << error;
    EXPECT_TRUE(HasTransaction());
    EXPECT_EQ(CommittedScalar("SELECT COUNT(*) FROM files"), "0");
    recordset->Close();
    EXPECT_EQ(CommittedScalar("SELECT COUNT(*) FROM files"), "1");
}

}  // namespace
