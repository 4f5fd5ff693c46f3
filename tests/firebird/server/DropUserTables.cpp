#include "tests/firebird/server/DropUserTables.h"

#include <memory>
#include <vector>

#include "db/CAbstractDatabase.h"

bool DropUserTables(CAbstractDatabase& database, std::string& error) {
    std::vector<std::string> tables;
    {
        std::unique_ptr<CAbstractRecordset> recordset;
        if (!database.OpenRecordset("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS "
                                    "WHERE RDB$SYSTEM_FLAG = 0 AND RDB$VIEW_BLR IS NULL",
                                    error, recordset)) {
            return false;
        }
        while (recordset->MoveNext()) {
            tables.push_back(recordset->GetString(0));
        }
        recordset->Close();
    }
    for (const std::string& table : tables) {
        if (!database.Execute("DROP TABLE " + table, error)) {
            return false;
        }
    }
    return true;
}
