#pragma once

#include <memory>
#include <string>

#include "db/CAbstractDatabase.h"
#include "db/SQLiteStatement.h"

struct sqlite3;

// The shop database in a local SQLite file. Sets no library option of its
// own: no busy timeout, so a lock held by another program fails at once.
class CSQLiteDatabase : public CAbstractDatabase {
public:
    CSQLiteDatabase() = default;
    CSQLiteDatabase(const CSQLiteDatabase&) = delete;
    CSQLiteDatabase& operator=(const CSQLiteDatabase&) = delete;

    bool ExecuteWithBlob(const std::string& sql, const void* data, int size,
                         std::string& error) override;
    bool ExecuteWithCallback(const std::string& sql, std::string& error, RowCallback callback,
                             void* context) override;
    bool OpenRecordset(const std::string& sql, std::string& error,
                       std::unique_ptr<CAbstractRecordset>& recordset) override;
    bool Execute(const std::string& sql, std::string& error) override;
    bool Close() override;
    bool IsConnected() override;
    // `user` and `password` are not used by a local file.
    bool Open(const std::string& database, const std::string& user, const std::string& password,
              std::string& error) override;
    bool BeginTransaction(std::string& error) override;
    bool CommitTransaction(std::string& error) override;
    bool RollbackTransaction(std::string& error) override;
    // `statement` is not used: SQLite takes its write lock at the first write.
    bool BeginWriteTransaction(const char* statement, std::string& error) override;
    bool IsNetwork() override;

    ~CSQLiteDatabase() override;

private:
    // On failure `statement` is left empty and `error` has the library's message.
    bool Prepare(const std::string& sql, SQLiteStatement& statement, std::string& error);
    bool EndWithScript(const char* script, std::string& error);

    int m_inTransaction = 0;
    sqlite3* m_handle = nullptr;
};
