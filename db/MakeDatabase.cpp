/*
 * Chooses the connection class: Firebird for kFirebirdServer, the local SQLite one for any other
 * kind.
 */
#include "db/MakeDatabase.h"

#include "db/CSQLiteDatabase.h"
#include "db/firebird/CFireBirdDatabase.h"

std::unique_ptr<CAbstractDatabase> MakeDatabase(DatabaseKind kind) {
    if (kind == DatabaseKind::kFirebirdServer) {
        return std::make_unique<CFireBirdDatabase>();
    }
    return std::make_unique<CSQLiteDatabase>();
}
