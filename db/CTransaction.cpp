/*
 * Guards a transaction with one flag, m_open, which is true from a successful begin until a
 * successful commit or the first rollback attempt. The destructor rolls back only while it is set.
 * The database is held by reference and must outlive the guard.
 */
#include "db/CTransaction.h"

#include "db/CAbstractDatabase.h"

namespace {

const char kAlreadyBegun[] = "Transaction already started";
const char kNotBegun[] = "No transaction started";

}  // namespace

CTransaction::CTransaction(CAbstractDatabase& database) : m_database(database) {}

CTransaction::~CTransaction() {
    if (m_open) {
        std::string ignored;
        m_database.RollbackTransaction(ignored);
    }
}

bool CTransaction::Begin(std::string& error) {
    if (m_open) {
        error = kAlreadyBegun;
        return false;
    }
    // A begin that failed leaves m_open false, so the destructor does not roll back a transaction
    // that this guard never started.
    m_open = m_database.BeginTransaction(error);
    return m_open;
}

bool CTransaction::BeginWrite(const char* statement, std::string& error) {
    if (m_open) {
        error = kAlreadyBegun;
        return false;
    }
    m_open = m_database.BeginWriteTransaction(statement, error);
    return m_open;
}

bool CTransaction::Commit(std::string& error) {
    if (!m_open) {
        error = kNotBegun;
        return false;
    }
    // A failed commit leaves the transaction open, for the destructor.
    if (!m_database.CommitTransaction(error)) {
        return false;
    }
    m_open = false;
    return true;
}

bool CTransaction::Rollback(std::string& error) {
    if (!m_open) {
        error = kNotBegun;
        return false;
    }
    // Tried once: a rollback that failed is not tried again by the destructor.
    m_open = false;
    return m_database.RollbackTransaction(error);
}
