/*
 * Empties a database in two passes over RDB$RELATIONS, where a filled RDB$VIEW_BLR marks a view
 * and NULL a table. A pass reads its names into a vector and closes the recordset before it runs
 * the first DROP, so nothing is dropped while the list is still being read. The first step that
 * fails ends the chain, and nothing here brings back what was dropped before it.
 */
#include "tests/firebird/server/DropUserTables.h"

#include <memory>
#include <vector>

#include "db/CAbstractDatabase.h"

namespace {

// The names of the relations that the query lists; false when a read fails.
bool ReadNames(CAbstractDatabase& database, const std::string& sql, std::vector<std::string>& names,
               std::string& error) {
    std::unique_ptr<CAbstractRecordset> recordset;
    if (!database.OpenRecordset(sql, error, recordset)) {
        return false;
    }
    while (recordset->MoveNext()) {
        names.push_back(recordset->GetString(0));
    }
    // MoveNext gives false both after the last row and after a failed read; without this check a
    // partial list would pass as complete.
    const bool readFailed = recordset->IsReadFailed(error);
    recordset->Close();
    return !readFailed;
}

bool DropEach(CAbstractDatabase& database, const char* kind, const std::vector<std::string>& names,
              std::string& error) {
    for (const std::string& name : names) {
        if (!database.Execute(std::string("DROP ") + kind + " " + name, error)) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool DropUserTables(CAbstractDatabase& database, std::string& error) {
    // Views first: a table that a view reads cannot be dropped.
    std::vector<std::string> views;
    std::vector<std::string> tables;
    return ReadNames(database,
                     "SELECT RDB$RELATION_NAME FROM RDB$RELATIONS "
                     "WHERE RDB$SYSTEM_FLAG = 0 AND RDB$VIEW_BLR IS NOT NULL",
                     views, error) &&
           DropEach(database, "VIEW", views, error) &&
           ReadNames(database,
                     "SELECT RDB$RELATION_NAME FROM RDB$RELATIONS "
                     "WHERE RDB$SYSTEM_FLAG = 0 AND RDB$VIEW_BLR IS NULL",
                     tables, error) &&
           DropEach(database, "TABLE", tables, error);
}
