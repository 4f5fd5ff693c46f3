#pragma once

#include <string>

class CAbstractDatabase;

// One transaction of a connection, ended by its scope: whatever is begun and
// not committed is rolled back when the guard goes, so every way out of a
// run that fails takes the same road. Begin or BeginWrite, then Commit; a
// failed Commit leaves the transaction to that rollback too, so a shop is
// never left locked. The rollback's own error is dropped: the
// caller reports the step that failed.
class CTransaction {
public:
    explicit CTransaction(CAbstractDatabase& database);
    CTransaction(const CTransaction&) = delete;
    CTransaction& operator=(const CTransaction&) = delete;
    ~CTransaction();

    // The connection's default transaction (BeginTransaction).
    bool Begin(std::string& error);
    // A transaction that takes the write lock from its begin
    // (BeginWriteTransaction); `statement` may be null.
    bool BeginWrite(const char* statement, std::string& error);
    bool Commit(std::string& error);
    bool Rollback(std::string& error);

private:
    CAbstractDatabase& m_database;
    bool m_open = false;
};
