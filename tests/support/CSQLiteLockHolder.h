#pragma once

#include <string>

#include "db/CSQLiteDatabase.h"

// Another program on the same SQLite file: a connection of its own that takes
// the exclusive lock (BEGIN EXCLUSIVE), so that every other connection's read
// and write fails with "database is locked" until Release.
class CSQLiteLockHolder {
public:
    // False with the library's message when the lock cannot be taken.
    bool Take(const std::string& path, std::string& error);
    // Ends the transaction without a change; nothing when no lock is held.
    void Release();
    bool IsHeld() const { return m_held; }

    ~CSQLiteLockHolder() { Release(); }

private:
    CSQLiteDatabase m_connection;
    bool m_held = false;
};
