#pragma once

#include <string>

#include "bench/statements/CStatementProbe.h"

struct sqlite3;

// Statements on an SQLite file through the SQLite C API; work is the virtual
// machine's steps (SQLITE_STMTSTATUS_VM_STEP), plans come from EXPLAIN QUERY PLAN.
class CSQLiteStatementProbe : public CStatementProbe {
public:
    ~CSQLiteStatementProbe() override;

    bool Open(const std::string& path, std::string& error);
    const char* WorkName() const override { return "VM steps"; }
    bool Begin(std::string& error) override;
    bool Rollback(std::string& error) override;
    bool Run(const std::string& sql, StatementCost& cost, std::string& error) override;
    std::string Plan(const std::string& sql) override;

private:
    bool Exec(const char* sql, std::string& error);

    sqlite3* m_database = nullptr;
};
