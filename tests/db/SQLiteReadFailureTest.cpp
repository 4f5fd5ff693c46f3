/*
 * Makes SQLite fail in the middle of reading and checks what the caller learns. MoveNext returns
 * false both at the end of the rows and on a failure, so the tests tell the two apart through
 * IsReadFailed and its text. Each test first reads the intact table, then damages a page of the
 * file or lets another connection lock it, and reads again over the same `db` object.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "db/CSQLiteDatabase.h"
#include "tests/db/SQLiteFixture.h"
#include "tests/support/CSQLiteLockHolder.h"
#include "tests/support/DamagePagesHolding.h"
#include "tests/support/FileBytes.h"

using namespace dbtest;

namespace {

// Goes into row 300 alone, since ReopenDamaged expects to find it on exactly one page.
const char kMarker[] = "damaged-row-marker";

}  // namespace

// A read that fails after some rows, or at the first, as another program's
// lock or a damaged file makes it: the rows end, and the recordset says why.
class SQLiteReadFailureTest : public SQLiteFixture {
protected:
    // Reads every row of `sql`; `rows` counts them, `error` says why a read failed.
    bool ReadAll(const std::string& sql, int& rows, std::string& error) {
        std::unique_ptr<CAbstractRecordset> recordset;
        rows = 0;
        if (!db.OpenRecordset(sql, error, recordset)) {
            // A failed open is recorded as a test failure here, so a test that expects false from
            // ReadAll passes only when the read itself fails.
            ADD_FAILURE() << sql << ": " << error;
            return false;
        }
        while (recordset->MoveNext()) {
            ++rows;
        }
        const bool failed = recordset->IsReadFailed(error);
        recordset->Close();
        return !failed;
    }

    // Damages the page of the marked row; the connection is opened afresh,
    // since its cache still holds the pages as they were.
    void ReopenDamaged() {
        db.Close();
        ASSERT_EQ(DamagePagesHolding(path, kMarker), 1);
        std::string error;
        ASSERT_TRUE(db.Open(path, "", "", error)) << error;
    }
};

TEST_F(SQLiteReadFailureTest, DamagedPageMetPartWayEndsTheRowsWithTheLibrarysText) {
    Run("create table t(id integer primary key, name text)");
    std::string script = "begin;";
    for (int id = 1; id <= 400; ++id) {
        const std::string name = id == 300 ? kMarker : "row " + std::to_string(id);
        // The hex of 40 zero bytes is 80 characters, so a row takes about 90 bytes and 400 rows
        // about 36 KB. That spreads the table over several pages, and the damage to one of them
        // leaves the earlier ones readable.
        script += "insert into t values(" + std::to_string(id) + ", '" + name +
                  "' || substr(hex(zeroblob(40)), 1, 80));";
    }
    Run(script + "commit;");
    int rows = 0;
    std::string error;
    ASSERT_TRUE(ReadAll("select id, name from t", rows, error)) << error;
    ASSERT_EQ(rows, 400);
    ReopenDamaged();

    error = "untouched";
    EXPECT_FALSE(ReadAll("select id, name from t", rows, error));
    EXPECT_EQ(error, "database disk image is malformed");
    // The whole page of row 300 is lost, so the rows end where that page begins, at a number that
    // depends on the page layout. Hence two limits and no exact count.
    EXPECT_GT(rows, 100);
    EXPECT_LT(rows, 300);
}

TEST_F(SQLiteReadFailureTest, ExclusiveLockOfAnotherConnectionFailsTheFirstRead) {
    Run("create table t(x); insert into t values(1);");
    int rows = 0;
    std::string error;
    // The connection knows the schema by now, so the later query can be prepared without touching
    // the file, and the lock is first met by MoveNext.
    ASSERT_TRUE(ReadAll("select x from t", rows, error)) << error;
    const std::string before = ReadFileBytes(path);

    CSQLiteLockHolder other;
    ASSERT_TRUE(other.Take(path, error)) << error;
    error = "untouched";
    EXPECT_FALSE(ReadAll("select x from t", rows, error));
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(error, "database is locked");

    other.Release();
    EXPECT_TRUE(ReadAll("select x from t", rows, error)) << error;
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(ReadFileBytes(path), before);
}

TEST_F(SQLiteReadFailureTest, QueryExportCutShortByADamagedPageFails) {
    Run("create table t(id integer primary key, name text)");
    std::string script = "begin;";
    for (int id = 1; id <= 400; ++id) {
        script += "insert into t values(" + std::to_string(id) + ", '" +
                  (id == 300 ? std::string(kMarker) : "row") +
                  "' || substr(hex(zeroblob(40)), 1, 80));";
    }
    Run(script + "commit;");
    EXPECT_EQ(Query("select count(*) from t"), (Rows{{"400"}}));
    ReopenDamaged();

    const std::string out = folder.File("export.txt");
    std::string error;
    // Reading only `id` still meets the damage: an integer primary key is the rowid and is stored
    // in the same pages as the names.
    EXPECT_FALSE(db.ExportQueryToFile("select id from t", error, out, ";"));
    EXPECT_EQ(error, "database disk image is malformed");
    // rfind from position 0 tests for a prefix: the rows exported before the failure stay in the
    // file.
    EXPECT_EQ(ReadFileBytes(out).rfind("\"1\"\r\n\"2\"\r\n", 0), 0u);
}
