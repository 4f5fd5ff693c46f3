#pragma once

#include <string>
#include <vector>

#include "db/CAbstractRecordset.h"

class CFireBirdDatabase;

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

    ~CFireBirdRecordset() override;

private:
    friend class CFireBirdDatabase;

    // Steps of CFireBirdDatabase::OpenRecordset; each replaces `error` on failure.
    bool AllocateStatement(std::string& error);
    bool JoinOrStartTransaction(std::string& error);
    bool PrepareAndDescribe(const std::string& sql, std::string& error);
    bool SetUpColumnBuffers(std::string& error);
    bool ExecuteQuery(std::string& error);

    // An entry of the output descriptor (XSQLVAR*), null for no column.
    void* Column(int index);
    void* FindColumn(const std::string& name);
    std::string ColumnValueText(void* column);
    int ColumnValueInt(void* column);
    double ColumnValueDouble(void* column);
    bool ReadBlob(void* column, void*& data, int& size);
    void FreeDescriptor();

    bool m_ownsTransaction;
    unsigned int m_statement;  // isc_stmt_handle, 0 when none
    void* m_descriptor;        // XSQLDA* from malloc, null when none
    CFireBirdDatabase* m_connection;
    // Per column, the type code that GetColumnType reports.
    std::vector<short> m_columnTypes;
    // Set when a fetch failed other than at the end of the rows, with the
    // status vector's messages of that fetch.
    bool m_readFailed = false;
    std::string m_readError;
};
