/*
 * Checks that bytes above 127 pass through CSQLiteDatabase unchanged, in SQL text, column names,
 * values, callbacks, error messages and file names. Values are also read back by StoredBytes over
 * a plain SQLite connection, because a wrong conversion on writing could be hidden by its opposite
 * on reading. The Cyrillic literals must be compiled as Windows-1251, which the hexadecimal texts
 * beside them rely on.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include "db/CSQLiteDatabase.h"
#include "tests/db/SQLiteFixture.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/FileBytes.h"

using namespace dbtest;

namespace {

// Every byte from 1 to 255 once; the quote is doubled where it goes into SQL.
std::string AllNonZeroBytes() {
    std::string bytes;
    for (int i = 1; i < 256; ++i) {
        bytes += static_cast<char>(i);
    }
    return bytes;
}

// Doubles each single quote and wraps the result, so it's becomes 'it''s'.
std::string AsSqlLiteral(const std::string& text) {
    std::string literal = "'";
    for (char c : text) {
        literal += c;
        if (c == '\'') {
            literal += '\'';
        }
    }
    return literal + "'";
}

// What the file holds, read by a connection of the test's own.
std::string StoredBytes(const std::string& path, const char* sql) {
    sqlite3* handle = nullptr;
    sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    // Stays as the result when the SQL does not compile or yields no row, so a failure shows up in
    // the comparison.
    std::string bytes = "<no row>";
    if (sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        bytes.assign(static_cast<const char*>(sqlite3_column_blob(statement, 0)),
                     static_cast<size_t>(sqlite3_column_bytes(statement, 0)));
    }
    // The statement has to go first, as sqlite3_close refuses to close a connection that still has
    // one.
    sqlite3_finalize(statement);
    sqlite3_close(handle);
    return bytes;
}

}  // namespace

class SQLiteCodePageTest : public SQLiteFixture {};

TEST_F(SQLiteCodePageTest, Windows1251NamesAndValuesPassBothWays) {
    const std::string name = "Товар \"Чай\"; 100 г";
    // Fails early if the source was compiled in another encoding, before any database call can be
    // blamed.
    ASSERT_EQ(name, "\xD2\xEE\xE2\xE0\xF0 \"\xD7\xE0\xE9\"; 100 \xE3");
    Run("create table goods(Наименование text); insert into goods values(" + AsSqlLiteral(name) +
        ");");

    EXPECT_EQ(StoredBytes(path, "select Наименование from goods"), name);
    std::string error;
    std::unique_ptr<CAbstractRecordset> recordset;
    ASSERT_TRUE(db.OpenRecordset("select * from goods", error, recordset)) << error;
    ASSERT_TRUE(recordset->MoveNext());
    EXPECT_EQ(recordset->GetColumnName(0), "Наименование");
    EXPECT_EQ(recordset->GetString(0), name);
    EXPECT_EQ(recordset->GetStringByName("Наименование"), name);
}

// Zero is left out because SQL text ends at the first zero byte. The 255 others become a literal
// of 258 bytes: one quote doubled and two around it.
TEST_F(SQLiteCodePageTest, EveryNonZeroByteRoundTrips) {
    const std::string bytes = AllNonZeroBytes();
    Run("create table t(v text); insert into t values(" + AsSqlLiteral(bytes) + ");");
    EXPECT_EQ(StoredBytes(path, "select v from t"), bytes);
    EXPECT_EQ(Query("select v from t"), (Rows{{bytes}}));
}

// Takes the first column and returns 0 to go on, so of several rows the last would remain. The
// value must not be NULL, since a string cannot be assigned from a null pointer.
static int KeepFirstValue(void* context, int, char** values, char**) {
    *static_cast<std::string*>(context) = values[0];
    return 0;
}

TEST_F(SQLiteCodePageTest, CallbackAndLibraryMessagesKeepTheBytes) {
    Run("create table t(v text); insert into t values('Ёлка');");
    std::string value;
    std::string error;
    ASSERT_TRUE(db.ExecuteWithCallback("select v from t", error, KeepFirstValue, &value)) << error;
    EXPECT_EQ(value, "\xA8\xEB\xEA\xE0");
    EXPECT_FALSE(db.Execute("select * from Склад", error));
    EXPECT_EQ(error, "no such table: \xD1\xEA\xEB\xE0\xE4");
}

TEST(SQLiteCodePagePathTest, FileNameBytesReachTheFileSystemUnchanged) {
    CTempFolder folder;
    std::string path = folder.File("магазин.db");
    CSQLiteDatabase db;
    std::string error;
    ASSERT_TRUE(db.Open(path, "", "", error)) << error;
    ASSERT_TRUE(db.Execute("create table t(x)", error)) << error;
    db.Close();
    // The name is spelled in Windows-1251 bytes, so a path converted to UTF-8 on the way would
    // name another file and fail here.
    EXPECT_TRUE(FileExists(folder.File("\xEC\xE0\xE3\xE0\xE7\xE8\xED.db")));
}
