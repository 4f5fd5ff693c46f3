/*
 * Hands the statement to sqlite3_finalize, which also ends an unfinished run.
 */
#include "db/SQLiteStatement.h"

#include <sqlite3.h>

void SQLiteStatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}
