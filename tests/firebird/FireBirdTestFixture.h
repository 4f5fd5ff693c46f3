/*
 * Gives each test a connected database without user tables, plus short helpers to run, query and
 * inspect it. Run and Query report failures themselves, but the calling test goes on afterwards.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "db/firebird/CFireBirdDatabase.h"
#include "tests/firebird/server/DropUserTables.h"
#include "tests/firebird/server/SharedTestServer.h"

// A connection to the shared server's shop database, emptied of every table.
class FireBirdTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(StartSharedTestServer(error)) << error;
        ASSERT_TRUE(Connect(m_database, error)) << error;
        ASSERT_TRUE(DropUserTables(m_database, error)) << error;
    }

    void TearDown() override {
        std::string ignored;
        // The rollback comes first because the database refuses to close while a transaction is
        // open.
        m_database.RollbackTransaction(ignored);
        m_database.Close();
    }

    static bool Connect(CFireBirdDatabase& database, std::string& error) {
        return ConnectToSharedTestServer(database, error);
    }

    void Run(const std::string& sql) {
        std::string error;
        ASSERT_TRUE(m_database.Execute(sql, error)) << sql << ": " << error;
    }

    // Null when the query could not be opened, so check it before use.
    std::unique_ptr<CAbstractRecordset> Query(const std::string& sql) {
        std::string error;
        std::unique_ptr<CAbstractRecordset> recordset;
        EXPECT_TRUE(m_database.OpenRecordset(sql, error, recordset)) << sql << ": " << error;
        return recordset;
    }

    static std::string CommittedScalar(const std::string& sql) {
        return CommittedScalarOnSharedTestServer(sql);
    }

    // Finds out by trying to begin one. A transaction that does start is rolled back at once,
    // which leaves the connection as it was.
    bool HasTransaction() {
        std::string error;
        if (m_database.BeginTransaction(error)) {
            m_database.RollbackTransaction(error);
            return false;
        }
        return error == "Transaction already started";
    }

    CFireBirdDatabase m_database;
};
