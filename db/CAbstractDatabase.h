#pragma once

#include <memory>
#include <string>

#include "db/CAbstractRecordset.h"

// Called once for every result row of ExecuteWithCallback; both arrays belong
// to the backend and live only during the call. Nonzero stops the run.
typedef int (*RowCallback)(void* context, int columnCount, char** values, char** names);

// One connection to one shop database. Every operation that can fail returns
// false and replaces `error` with one message; on success `error` is left as
// it was. No operation throws.
class CAbstractDatabase {
public:
    virtual bool ExecuteWithBlob(const std::string& sql, const void* data, int size,
                                 std::string& error) = 0;
    virtual bool ExecuteWithCallback(const std::string& sql, std::string& error,
                                     RowCallback callback, void* context) = 0;
    // On failure `recordset` is left empty.
    virtual bool OpenRecordset(const std::string& sql, std::string& error,
                               std::unique_ptr<CAbstractRecordset>& recordset) = 0;
    virtual bool Execute(const std::string& sql, std::string& error) = 0;
    virtual bool Close() = 0;
    virtual bool IsConnected() = 0;
    virtual bool Open(const std::string& database, const std::string& user,
                      const std::string& password, std::string& error) = 0;
    virtual bool BeginTransaction(std::string& error) = 0;
    virtual bool CommitTransaction(std::string& error) = 0;
    virtual bool RollbackTransaction(std::string& error) = 0;
    // `statement` may be null.
    virtual bool BeginWriteTransaction(const char* statement, std::string& error) = 0;
    virtual bool EndTransaction(int commit, std::string& error);
    virtual bool IsNetwork() = 0;
    virtual bool ExportQueryToFile(const std::string& sql, std::string& error,
                                   const std::string& path, const std::string& separator);

    virtual ~CAbstractDatabase() = default;
};
