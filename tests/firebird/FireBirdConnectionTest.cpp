/*
 * Runs the Firebird backend against a real test server and checks connecting, transactions and the
 * wording of errors. The failure tests start a server and open their own database objects, while
 * the connection tests work on the fixture's `m_database`, which is already attached. Messages
 * from the server arrive as one text, its parts joined by "; ". Close refuses while a transaction
 * is held, so a transaction has to be committed or rolled back first. Overlong user names get a
 * server for each test, because one that reaches the server can bring it down.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "tests/firebird/FireBirdTestFixture.h"
#include "tests/firebird/server/CFireBirdTestServer.h"

namespace {

// A port on 127.0.0.1 that nothing listens on.
int ClosedLoopbackPort() {
    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port in the zeroed address is 0, which lets the system pick a free one; getsockname then
    // tells which. The socket does not listen and is closed at once, so a connection to that port
    // is refused.
    bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address);
    getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length);
    close(sock);
    // The port is stored in network byte order and has to be turned round before it is written as
    // a decimal number.
    return ntohs(address.sin_port);
}

class FireBirdOpenFailureTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(StartSharedTestServer(error)) << error;
    }
};

TEST_F(FireBirdOpenFailureTest, WrongPasswordGivesTheServersMessage) {
    CFireBirdDatabase database;
    std::string error;
    EXPECT_FALSE(database.Open(SharedTestServer().ConnectionText(), "SYSDBA", "wrong", error));
    EXPECT_EQ(error,
              "Your user name and password are not defined. Ask your database administrator to "
              "set up a Firebird login.");
    EXPECT_FALSE(database.IsConnected());
}

TEST_F(FireBirdOpenFailureTest, UnreachableServerGivesBothMessagesJoined) {
    CFireBirdDatabase database;
    std::string error;
    const std::string connection = "127.0.0.1/" + std::to_string(ClosedLoopbackPort()) + ":Kelvora";
    EXPECT_FALSE(database.Open(connection, "SYSDBA", "x", error));
    // Two entries of the status make one text: the failed request and, after "; ", the reason.
    EXPECT_EQ(error,
              "Unable to complete network request to host \"127.0.0.1\".; Failed to establish a "
              "connection.");
    EXPECT_FALSE(database.IsConnected());
}

TEST_F(FireBirdOpenFailureTest, UnknownAliasNamesTheFile) {
    CFireBirdDatabase database;
    std::string error;
    EXPECT_FALSE(database.Open(SharedTestServer().Address() + ":NoSuchAlias", "SYSDBA",
                               SharedTestServer().Password(), error));
    // Only the beginning is compared, since the rest depends on how the server describes the
    // missing file. The next check makes sure that no separator is left hanging at the end.
    EXPECT_EQ(error.find("I/O error during \"open\" operation for file \"NoSuchAlias\"; "), 0u)
        << error;
    EXPECT_NE(error.substr(error.size() - 2), "; ");
}

using FireBirdConnectionTest = FireBirdTest;

TEST_F(FireBirdConnectionTest, CloseRefusesWhileATransactionIsHeld) {
    std::string error;
    ASSERT_TRUE(m_database.BeginTransaction(error)) << error;
    // Unlike the SQLite backend, which rolls back on Close, this one refuses and keeps both the
    // attachment and the transaction.
    EXPECT_FALSE(m_database.Close());
    EXPECT_TRUE(m_database.IsConnected());
    ASSERT_TRUE(m_database.CommitTransaction(error)) << error;
    EXPECT_TRUE(m_database.Close());
    EXPECT_FALSE(m_database.IsConnected());
}

TEST_F(FireBirdConnectionTest, SecondBeginFailsAndKeepsTheFirstTransaction) {
    std::string error;
    ASSERT_TRUE(m_database.BeginTransaction(error)) << error;
    // The two ways to begin refuse with different texts, and neither may disturb the transaction
    // already held, which still commits below.
    EXPECT_FALSE(m_database.BeginTransaction(error));
    EXPECT_EQ(error, "Transaction already started");
    EXPECT_FALSE(m_database.BeginWriteTransaction(nullptr, error));
    EXPECT_EQ(error, "We already have an active database transaction");
    error = "untouched";
    EXPECT_TRUE(m_database.CommitTransaction(error));
    EXPECT_EQ(error, "untouched");
}

TEST_F(FireBirdConnectionTest, CommitAndRollbackWithoutTransactionGiveTheLibrarysMessage) {
    std::string error;
    EXPECT_FALSE(m_database.CommitTransaction(error));
    // The backend passes the call on without a check of its own, so the text is the client
    // library's and not "No transaction started" as with SQLite.
    EXPECT_NE(error.find("invalid transaction handle"), std::string::npos) << error;
    error.clear();
    EXPECT_FALSE(m_database.RollbackTransaction(error));
    EXPECT_NE(error.find("invalid transaction handle"), std::string::npos) << error;
}

TEST_F(FireBirdConnectionTest, WriteTransactionIsReadCommittedRecordVersionNoWait) {
    std::string error;
    ASSERT_TRUE(m_database.BeginWriteTransaction(nullptr, error)) << error;
    // Firebird's monitoring table has a row for each transaction; CURRENT_TRANSACTION picks the
    // one this query runs in, so the settings are those the server really applied.
    auto recordset = Query(
        "SELECT MON$ISOLATION_MODE, MON$LOCK_TIMEOUT, MON$READ_ONLY FROM MON$TRANSACTIONS "
        "WHERE MON$TRANSACTION_ID = CURRENT_TRANSACTION");
    ASSERT_TRUE(recordset);
    ASSERT_TRUE(recordset->MoveNext());
    EXPECT_EQ(recordset->GetInt(0), 2);  // read committed, record version
    EXPECT_EQ(recordset->GetInt(1), 0);  // no wait
    EXPECT_EQ(recordset->GetInt(2), 0);
    recordset->Close();
    EXPECT_TRUE(m_database.CommitTransaction(error)) << error;
}

TEST_F(FireBirdConnectionTest, WriteTransactionRunsItsScriptAndStaysOpen) {
    Run("CREATE TABLE t (id INTEGER)");
    std::string error;
    ASSERT_TRUE(m_database.BeginWriteTransaction(
        "INSERT INTO t VALUES (1); INSERT INTO t VALUES (2)", error))
        << error;
    EXPECT_TRUE(HasTransaction());
    // Still 0 with both rows inserted, so the script's work is not visible outside the
    // transaction; after the commit it is 2.
    EXPECT_EQ(CommittedScalar("SELECT COUNT(*) FROM t"), "0");
    ASSERT_TRUE(m_database.CommitTransaction(error)) << error;
    EXPECT_EQ(CommittedScalar("SELECT COUNT(*) FROM t"), "2");
}

TEST_F(FireBirdConnectionTest, WriteTransactionWhoseScriptFailsIsRolledBack) {
    Run("CREATE TABLE t (id INTEGER)");
    std::string error;
    // The insert succeeds and the delete then fails. The caller gets false and holds no
    // transaction, so the backend itself has to undo the insert, and the count is 0.
    EXPECT_FALSE(
        m_database.BeginWriteTransaction("INSERT INTO t VALUES (1); DELETE FROM no_such", error));
    EXPECT_NE(error.find("Table unknown"), std::string::npos) << error;
    EXPECT_FALSE(HasTransaction());
    EXPECT_EQ(CommittedScalar("SELECT COUNT(*) FROM t"), "0");
}

TEST_F(FireBirdConnectionTest, MissingTableGivesEveryMessageOfTheStatus) {
    std::string error;
    EXPECT_FALSE(m_database.Execute("SELECT * FROM no_such_table", error));
    // "SELECT * FROM " is 14 characters long, so the table name starts at column 15. Firebird
    // turns names without quotes into capitals, hence NO_SUCH_TABLE.
    EXPECT_EQ(error,
              "Dynamic SQL Error; SQL error code = -204; Table unknown; NO_SUCH_TABLE; At line 1, "
              "column 15");
    // Execute without a transaction of the caller's must not leave one behind when it fails, or
    // Close would refuse later.
    EXPECT_FALSE(HasTransaction());
}

}  // namespace

namespace {

TEST_F(FireBirdConnectionTest, DefaultTransactionIsSnapshotWithABoundedLockWait) {
    std::string error;
    ASSERT_TRUE(m_database.BeginTransaction(error)) << error;
    auto recordset = Query(
        "SELECT MON$ISOLATION_MODE, MON$LOCK_TIMEOUT, MON$READ_ONLY FROM MON$TRANSACTIONS "
        "WHERE MON$TRANSACTION_ID = CURRENT_TRANSACTION");
    ASSERT_TRUE(recordset);
    ASSERT_TRUE(recordset->MoveNext());
    EXPECT_EQ(recordset->GetInt(0), 1);  // concurrency
    // The lock wait in seconds. The write transaction above has 0 and fails on a conflict at once;
    // -1 would mean waiting without a limit.
    EXPECT_EQ(recordset->GetInt(1), 5);
    EXPECT_EQ(recordset->GetInt(2), 0);
    recordset->Close();
    EXPECT_TRUE(m_database.CommitTransaction(error)) << error;
}

}  // namespace

namespace {

TEST_F(FireBirdOpenFailureTest, MessageLongerThan255CharactersIsKeptWhole) {
    const std::string alias(300, 'x');
    CFireBirdDatabase database;
    std::string error;
    EXPECT_FALSE(database.Open(SharedTestServer().Address() + ":" + alias, "SYSDBA",
                               SharedTestServer().Password(), error));
    // The closing quote after the 300 characters shows that the name was not cut and that the text
    // goes on behind it.
    EXPECT_NE(error.find("for file \"" + alias + "\""), std::string::npos) << error;
}

TEST_F(FireBirdOpenFailureTest, MessageLongerThanTheInterpretersBufferIsCutSafely) {
    CFireBirdDatabase database;
    std::string error;
    EXPECT_FALSE(database.Open(SharedTestServer().Address() + ":" + std::string(3000, 'y'),
                               "SYSDBA", SharedTestServer().Password(), error));
    // Only the presence of a text is checked, since a name of 3000 characters does not fit whole
    // and the place of the cut is not fixed here.
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(database.IsConnected());
}

TEST_F(FireBirdConnectionTest, SecondOpenIsRefusedAndKeepsTheAttachment) {
    std::string error;
    EXPECT_FALSE(Connect(m_database, error));
    EXPECT_EQ(error, "Already connected to the database");
    EXPECT_TRUE(m_database.IsConnected());
    // Running a statement shows that the first attachment still works, beyond what IsConnected
    // claims.
    Run("CREATE TABLE t (id INTEGER)");
}

// A Firebird 3 server asked for a user name of 32 bytes or more rejects the
// attachment and then dies on an assertion, so each case has a server of its own.
class FireBirdUserNameTest : public ::testing::TestWithParam<std::size_t> {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(m_server.Start(error)) << error;
    }

    // The server still takes a normal attachment and answers a query on it.
    void ExpectServerAnswers() {
        CFireBirdDatabase database;
        std::string error;
        ASSERT_TRUE(
            database.Open(m_server.ConnectionText(), m_server.User(), m_server.Password(), error))
            << error;
        std::unique_ptr<CAbstractRecordset> recordset;
        ASSERT_TRUE(database.OpenRecordset("SELECT 1 FROM RDB$DATABASE", error, recordset))
            << error;
        EXPECT_TRUE(recordset->MoveNext());
        EXPECT_EQ(recordset->GetString(0), "1");
        // The recordset goes before Close, so that nothing on the attachment is still in use when
        // Close is expected to succeed.
        recordset.reset();
        EXPECT_TRUE(database.Close());
    }

    CFireBirdTestServer m_server;
};

TEST_P(FireBirdUserNameTest, LongerThan31BytesIsRefusedBeforeConnecting) {
    CFireBirdDatabase database;
    std::string error;
    EXPECT_FALSE(database.Open(m_server.ConnectionText(), std::string(GetParam(), 'u'),
                               m_server.Password(), error));
    EXPECT_EQ(error, "User name is longer than 31 bytes, the longest the Firebird server accepts");
    EXPECT_FALSE(database.IsConnected());
    // A server that had received the name would have died, so its answer shows that the name was
    // refused on the client's side.
    ExpectServerAnswers();
}

// 32 is the first length over the limit, and 255 the largest that a single length byte can state.
INSTANTIATE_TEST_SUITE_P(Lengths, FireBirdUserNameTest, ::testing::Values(32, 200, 255));

// Shares the server and its final check, but its tests are plain TEST_F ones without a parameter
// and must not call GetParam.
class FireBirdLongestUserNameTest : public FireBirdUserNameTest {};

TEST_F(FireBirdLongestUserNameTest, Of31BytesReachesTheServer) {
    CFireBirdDatabase database;
    std::string error;
    EXPECT_FALSE(
        database.Open(m_server.ConnectionText(), std::string(31, 'u'), m_server.Password(), error));
    // The same text as for a wrong password, so it comes from the server: 31 bytes pass the length
    // check and are sent.
    EXPECT_EQ(error,
              "Your user name and password are not defined. Ask your database administrator to "
              "set up a Firebird login.");
    ExpectServerAnswers();
}

}  // namespace
