/*
 * Checks the bytes that carry user name and password to a Firebird server, the size limit on them,
 * and how a database object without an attachment behaves. BuildDatabaseParameterBuffer puts each
 * text behind a code and a length byte, and refuses when the whole exceeds 256 bytes. Open has to
 * pass that refusal on. The tests here need no running server.
 */
#include <gtest/gtest.h>

#include <string>

#include "db/firebird/BuildDatabaseParameterBuffer.h"
#include "db/firebird/CFireBirdDatabase.h"

namespace {

// Built from numbers because the expected bytes include zero, at which a string literal would be
// cut off.
std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int value : values) {
        bytes += static_cast<char>(value);
    }
    return bytes;
}

TEST(DatabaseParameterBufferTest, HoldsVersionUserAndPasswordClusters) {
    std::string buffer;
    std::string error = "untouched";
    ASSERT_TRUE(BuildDatabaseParameterBuffer("sysdba", "masterkey", buffer, error));
    // Byte 1, then 28 with length 6 and the user, then 29 with length 9 and the password: 1 + 2 +
    // 6 + 2 + 9 = 20.
    EXPECT_EQ(buffer, Bytes({1, 28, 6}) + "sysdba" + Bytes({29, 9}) + "masterkey");
    EXPECT_EQ(buffer.size(), 20u);
    EXPECT_EQ(error, "untouched");
}

TEST(DatabaseParameterBufferTest, EmptyPasswordStillSendsItsCluster) {
    std::string buffer;
    std::string error;
    ASSERT_TRUE(BuildDatabaseParameterBuffer("u", "", buffer, error));
    EXPECT_EQ(buffer, Bytes({1, 28, 1, 'u', 29, 0}));
}

struct LengthCase {
    std::size_t user;
    std::size_t password;
    // True up to 251 characters for both texts together, as 5 of the 256 bytes go to the leading
    // byte and the two pairs of code and length.
    bool fits;
};

class DatabaseParameterBufferLengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(DatabaseParameterBufferLengthTest, RefusesWhatDoesNotFit256Bytes) {
    const LengthCase& c = GetParam();
    std::string buffer;
    std::string error;
    const bool built = BuildDatabaseParameterBuffer(std::string(c.user, 'u'),
                                                    std::string(c.password, 'p'), buffer, error);
    EXPECT_EQ(built, c.fits);
    if (c.fits) {
        EXPECT_EQ(buffer.size(), 5 + c.user + c.password);
        EXPECT_LE(buffer.size(), 256u);
        // Lengths such as 200 would come out negative from a signed char.
        EXPECT_EQ(static_cast<unsigned char>(buffer[2]), c.user);
    } else {
        EXPECT_EQ(error, "User name and password are too long");
    }
}

// 200 and 51 make exactly 256 bytes with the 5 fixed ones; one more character makes 257 and is
// refused.
INSTANTIATE_TEST_SUITE_P(Lengths, DatabaseParameterBufferLengthTest,
                         ::testing::Values(LengthCase{251, 0, true}, LengthCase{0, 251, true},
                                           LengthCase{200, 51, true}, LengthCase{200, 52, false},
                                           LengthCase{252, 0, false}, LengthCase{0, 256, false},
                                           LengthCase{256, 0, false}, LengthCase{300, 300, false}));

TEST(FireBirdOpenTest, TooLongAccountIsRefusedBeforeAnyAttach) {
    CFireBirdDatabase database;
    std::string error;
    // The name is within the 31 bytes allowed for it, so only the total is at fault: 5 + 31 + 230
    // = 266.
    EXPECT_FALSE(
        database.Open("127.0.0.1/1:Kelvora", std::string(31, 'u'), std::string(230, 'p'), error));
    EXPECT_EQ(error, "User name and password are too long");
    EXPECT_FALSE(database.IsConnected());
}

TEST(FireBirdOpenTest, IsNetworkBeforeOpen) {
    CFireBirdDatabase database;
    EXPECT_TRUE(database.IsNetwork());
    EXPECT_FALSE(database.IsConnected());
}

}  // namespace

namespace {

TEST(FireBirdWithoutAttachmentTest, StatementsFailWithTheLibrarysMessage) {
    CFireBirdDatabase database;
    std::string error;
    const char data[] = "abc";
    EXPECT_FALSE(database.ExecuteWithBlob("INSERT INTO t VALUES (?)", data, 3, error));
    EXPECT_EQ(error.find("Не удалось создать SQL statement: "), 0u) << error;
    // The text must be longer than the fixed beginning, which means that the library's own message
    // follows it.
    EXPECT_GT(error.size(), std::string("Не удалось создать SQL statement: ").size());
    error.clear();
    EXPECT_FALSE(database.Execute("DELETE FROM t", error));
    EXPECT_NE(error, "");
    std::unique_ptr<CAbstractRecordset> recordset;
    // Cleared so that the message of the previous call cannot pass for one from this call.
    error.clear();
    EXPECT_FALSE(database.OpenRecordset("SELECT 1 FROM RDB$DATABASE", error, recordset));
    EXPECT_FALSE(recordset);
    EXPECT_NE(error, "");
    EXPECT_FALSE(database.Close());
}

}  // namespace
