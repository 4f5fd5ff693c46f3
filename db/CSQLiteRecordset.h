#pragma once

#include <string>

#include "db/CAbstractRecordset.h"
#include "db/SQLiteStatement.h"

// A forward-only cursor over one prepared SQLite statement.
class CSQLiteRecordset : public CAbstractRecordset {
public:
    // Takes `statement` over and finalizes it at Close; a null statement
    // (a query of no statement at all) makes a recordset that is not open.
    explicit CSQLiteRecordset(sqlite3_stmt* statement);
    CSQLiteRecordset(const CSQLiteRecordset&) = delete;
    CSQLiteRecordset& operator=(const CSQLiteRecordset&) = delete;

    bool GetBlob(int column, void*& data, int& size) override;
    bool GetBlobByName(const std::string& name, void*& data, int& size) override;
    bool IsNull(int column) override;
    std::string GetString(int column) override;
    std::string GetStringByName(const std::string& name) override;
    int GetInt(int column) override;
    int GetIntByName(const std::string& name) override;
    double GetDouble(int column) override;
    double GetDoubleByName(const std::string& name) override;
    bool IsInteger(int column) override;
    bool IsFloat(int column) override;
    bool IsText(int column) override;
    int GetColumnCount() override;
    std::string GetColumnName(int column) override;
    bool MoveNext() override;
    void Close() override;
    bool IsOpen() override;
    bool IsReadFailed(std::string& error) override;

    ~CSQLiteRecordset() override;

    // Index of the first column whose name equals `name` regardless of letter
    // case; -1 when none does.
    int FindColumn(const std::string& name);

private:
    int ColumnType(int column);

    SQLiteStatement m_statement;
    // The code of the step that failed (neither a row nor the end), 0 while
    // none has, and the connection's message taken at that moment.
    int m_failedStep = 0;
    std::string m_readError;
};
