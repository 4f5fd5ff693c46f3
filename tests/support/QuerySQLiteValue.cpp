/*
 * Runs one query on a fresh connection and hands out its first value as text.
 */
#include "tests/support/QuerySQLiteValue.h"

#include <memory>

#include "db/CSQLiteDatabase.h"

bool QuerySQLiteValue(const std::string& path, const std::string& sql, std::string& value,
                      std::string& error) {
    CSQLiteDatabase database;
    std::unique_ptr<CAbstractRecordset> rows;
    if (!database.Open(path, "", "", error) || !database.OpenRecordset(sql, error, rows)) {
        return false;
    }
    value = rows->MoveNext() ? rows->GetString(0) : std::string();
    // An empty value does not tell a missing row from a failed read, so the recordset is asked
    // before it is closed.
    const bool readFailed = rows->IsReadFailed(error);
    rows->Close();
    return !readFailed;
}
