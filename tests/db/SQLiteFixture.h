#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "db/CSQLiteDatabase.h"
#include "tests/support/CTempFolder.h"

namespace dbtest {

typedef std::vector<std::vector<std::string>> Rows;

// Every row of a query as texts, read through a recordset of `database`.
inline Rows QueryOn(CAbstractDatabase& database, const std::string& sql) {
    Rows rows;
    std::string error;
    std::unique_ptr<CAbstractRecordset> recordset;
    EXPECT_TRUE(database.OpenRecordset(sql, error, recordset)) << sql << ": " << error;
    if (!recordset) {
        return rows;
    }
    while (recordset->MoveNext()) {
        std::vector<std::string> row;
        for (int i = 0; i < recordset->GetColumnCount(); ++i) {
            row.push_back(recordset->GetString(i));
        }
        rows.push_back(row);
    }
    if (recordset->IsReadFailed(error)) {
        ADD_FAILURE() << sql << ": read failed after " << rows.size() << " rows: " << error;
    }
    recordset->Close();
    return rows;
}

// A connection to a fresh shop.db in a folder of its own.
class SQLiteFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(db.Open(path, "", "", error)) << error;
    }

    // Runs a script that the test needs to succeed.
    void Run(const std::string& sql) {
        std::string error;
        ASSERT_TRUE(db.Execute(sql, error)) << sql << ": " << error;
    }

    // Every row of a query as texts.
    Rows Query(const std::string& sql) { return QueryOn(db, sql); }

    // The same file as seen by a connection of its own.
    Rows QueryFresh(const std::string& sql) {
        CSQLiteDatabase other;
        std::string error;
        EXPECT_TRUE(other.Open(path, "", "", error)) << error;
        return QueryOn(other, sql);
    }

    CTempFolder folder;
    std::string path = folder.File("shop.db");
    CSQLiteDatabase db;
};

}  // namespace dbtest
