/*
 * Runs SQL text on one SQLite connection and reports its cost as seconds from SecondsOf and steps
 * counted by the prepared statement. Open has to succeed before the other calls, since they share
 * the handle it stores. Run and Plan prepare and finalize a statement of their own at each call,
 * so none outlives the call and the destructor can close the handle.
 */
#include "bench/statements/CSQLiteStatementProbe.h"

#include <sqlite3.h>

#include "bench/BenchTiming.h"

CSQLiteStatementProbe::~CSQLiteStatementProbe() {
    sqlite3_close(m_database);
}

bool CSQLiteStatementProbe::Open(const std::string& path, std::string& error) {
    // Without SQLITE_OPEN_CREATE a missing file is an error instead of a new empty database.
    if (sqlite3_open_v2(path.c_str(), &m_database, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(m_database);
        return false;
    }
    return true;
}

bool CSQLiteStatementProbe::Begin(std::string& error) {
    return Exec("begin transaction", error);
}

bool CSQLiteStatementProbe::Rollback(std::string& error) {
    return Exec("rollback", error);
}

bool CSQLiteStatementProbe::Exec(const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(m_database, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        error = message != nullptr ? message : sqlite3_errmsg(m_database);
        sqlite3_free(message);
        return false;
    }
    return true;
}

bool CSQLiteStatementProbe::Run(const std::string& sql, StatementCost& cost, std::string& error) {
    sqlite3_stmt* statement = nullptr;
    int result = SQLITE_OK;
    int steps = 0;
    const double seconds = SecondsOf([&] {
        result = sqlite3_prepare_v2(m_database, sql.c_str(), -1, &statement, nullptr);
        if (result != SQLITE_OK) {
            return;
        }
        while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
            sqlite3_column_text(statement, 0);
        }
        // Read before finalize destroys the counter; the statement is new, so the count is this
        // run's alone.
        steps = sqlite3_stmt_status(statement, SQLITE_STMTSTATUS_VM_STEP, 0);
        sqlite3_finalize(statement);
    });
    if (result != SQLITE_DONE) {
        error = sql + ": " + sqlite3_errmsg(m_database);
        return false;
    }
    // Reached by complete runs only, so a failure leaves the sums as they were.
    ++cost.runs;
    cost.seconds += seconds;
    cost.work += steps;
    return true;
}

std::string CSQLiteStatementProbe::Plan(const std::string& sql) {
    sqlite3_stmt* statement = nullptr;
    std::string plan;
    if (sqlite3_prepare_v2(m_database, ("EXPLAIN QUERY PLAN " + sql).c_str(), -1, &statement,
                           nullptr) != SQLITE_OK) {
        return sqlite3_errmsg(m_database);
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
        const unsigned char* detail = sqlite3_column_text(statement, 3);
        if (detail != nullptr) {
            // Column 3 is the readable step; two rows give, for example, "SCAN goods; USE TEMP
            // B-TREE FOR ORDER BY".
            plan += (plan.empty() ? "" : "; ") + std::string(reinterpret_cast<const char*>(detail));
        }
    }
    sqlite3_finalize(statement);
    return plan.empty() ? "(no table read)" : plan;
}
