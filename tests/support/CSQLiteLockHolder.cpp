/*
 * Keeps a database locked by leaving an exclusive transaction open on its own connection between
 * Take and Release.
 */
#include "tests/support/CSQLiteLockHolder.h"

bool CSQLiteLockHolder::Take(const std::string& path, std::string& error) {
    // A connection left open by an earlier Take is used again.
    if (!m_connection.IsConnected() && !m_connection.Open(path, "", "", error)) {
        return false;
    }
    if (!m_connection.Execute("begin exclusive transaction;", error)) {
        return false;
    }
    m_held = true;
    return true;
}

void CSQLiteLockHolder::Release() {
    if (!m_held) {
        return;
    }
    std::string ignored;
    m_connection.Execute("rollback;", ignored);
    m_held = false;
}
