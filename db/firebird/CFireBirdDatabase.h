#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "db/CAbstractDatabase.h"

struct FireBirdHandles;

// One attachment to a database on a Firebird server and at most one
// transaction on it. A statement that finds no transaction open runs in one
// of its own; a recordset opened without one keeps it until its Close.
class CFireBirdDatabase : public CAbstractDatabase {
public:
    CFireBirdDatabase();

    bool ExecuteWithBlob(const std::string& sql, const void* data, int size,
                         std::string& error) override;
    bool ExecuteWithCallback(const std::string& sql, std::string& error, RowCallback callback,
                             void* context) override;
    bool OpenRecordset(const std::string& sql, std::string& error,
                       std::unique_ptr<CAbstractRecordset>& recordset) override;
    bool Execute(const std::string& sql, std::string& error) override;
    bool Close() override;
    bool IsConnected() override;
    bool Open(const std::string& database, const std::string& user, const std::string& password,
              std::string& error) override;
    bool BeginTransaction(std::string& error) override;
    bool CommitTransaction(std::string& error) override;
    bool RollbackTransaction(std::string& error) override;
    bool BeginWriteTransaction(const char* statement, std::string& error) override;
    bool IsNetwork() override;

    // `status` is a failed call's status vector (ISC_STATUS[20], ISC_STATUS
    // being intptr_t); gives its messages joined by "; ".
    virtual std::string FormatStatus(const std::intptr_t* status);

    ~CFireBirdDatabase() override;

    // The surface that CFireBirdRecordset works through; FireBirdHandles is
    // complete only inside the backend.
    FireBirdHandles& Handles() { return *m_handles; }
    // Works inside the open transaction or, when there is none, starts one
    // with the default parameters; `started` tells which.
    bool JoinOrStartTransaction(bool& started, std::string& error);

private:
    // Starts a transaction with the library's default parameters.
    bool StartDefaultTransaction(std::string& error);
    // Starts a transaction on the attachment with that parameter buffer.
    bool StartTransaction(const char* parameters, std::size_t size, std::string& error);
    // Commits or rolls back the open transaction; the handle stays on failure.
    bool FinishTransaction(bool commit, std::string& error);
    void RollbackOwnTransaction();
    // Ends a statement that failed: `message` becomes the error text, and a
    // transaction the statement started for itself is rolled back.
    bool FailStatement(bool ownTransaction, const std::string& message, std::string& error);
    // Commits a transaction the statement started for itself, rolling it
    // back when the commit fails; the caller's transaction is left open.
    bool CommitOwnTransaction(bool ownTransaction, std::string& error);

    std::unique_ptr<FireBirdHandles> m_handles;
};
