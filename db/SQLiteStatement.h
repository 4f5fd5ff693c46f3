#pragma once

#include <memory>

struct sqlite3_stmt;

// Finalizes a prepared statement when its owner goes; null is left alone.
struct SQLiteStatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
};

using SQLiteStatement = std::unique_ptr<sqlite3_stmt, SQLiteStatementFinalizer>;
