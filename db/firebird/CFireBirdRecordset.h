#pragma once

#include <memory>
#include <string>
#include <vector>

#include "db/CAbstractRecordset.h"

class CFireBirdDatabase;
struct FireBirdStatement;

// A forward-only cursor over one DSQL statement of a CFireBirdDatabase. Each
// column's buffers are set up once when the query opens; every fetch
// overwrites them in place.
class CFireBirdRecordset : public CAbstractRecordset {
public:
    explicit CFireBirdRecordset(CFireBirdDatabase* connection);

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

    // The column's type code as the query's set-up left it; 0 outside the
    // columns.
    virtual int GetColumnType(int column);

    // Prepares and executes `sql` on the connection, in its transaction or,
    // when none is open, in one of the recordset's own that Close commits.
    // On failure `error` is replaced and Close releases what was taken.
    bool OpenQuery(const std::string& sql, std::string& error);

    ~CFireBirdRecordset() override;

private:
    // Steps of OpenQuery; each replaces `error` on failure.
    bool AllocateStatement(std::string& error);
    bool JoinOrStartTransaction(std::string& error);
    bool PrepareAndDescribe(const std::string& sql, std::string& error);
    bool SetUpColumnBuffers(std::string& error);
    bool ExecuteQuery(std::string& error);

    // The first column whose own name equals `name` regardless of case; -1
    // for none.
    int FindColumn(const std::string& name);
    // The column's value in each form; the empty value outside the columns.
    std::string ColumnValueText(int column);
    int ColumnValueInt(int column);
    double ColumnValueDouble(int column);
    bool ReadBlob(int column, void*& data, int& size);
    void FreeDescriptor();

    bool m_ownsTransaction;
    std::unique_ptr<FireBirdStatement> m_statement;
    CFireBirdDatabase* m_connection;
    // Per column, the type code that GetColumnType reports.
    std::vector<short> m_columnTypes;
    // Set when a fetch failed other than at the end of the rows, with the
    // status vector's messages of that fetch.
    bool m_readFailed = false;
    std::string m_readError;
};
