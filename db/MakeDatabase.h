#pragma once

#include "db/CAbstractDatabase.h"

// The backend behind a connection: the local SQLite file or a Firebird server.
enum class DatabaseKind { kLocalFile, kFirebirdServer };

// A new connection of that kind, not yet open.
std::unique_ptr<CAbstractDatabase> MakeDatabase(DatabaseKind kind);
