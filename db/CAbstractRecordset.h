#pragma once

#include <string>

// A forward-only cursor over the rows of one query. The caller of
// CAbstractDatabase::OpenRecordset owns it, closes it and destroys it.
// Columns are addressed by zero-based index; -1 stands for no column.
class CAbstractRecordset {
public:
    // A copy of the current value in a buffer from malloc; the caller frees it.
    virtual bool GetBlob(int column, void*& data, int& size) = 0;
    virtual bool GetBlobByName(const std::string& name, void*& data, int& size) = 0;
    virtual bool IsNull(int column) = 0;
    virtual std::string GetString(int column) = 0;
    virtual std::string GetStringByName(const std::string& name) = 0;
    virtual int GetInt(int column) = 0;
    virtual int GetIntByName(const std::string& name) = 0;
    virtual double GetDouble(int column) = 0;
    virtual double GetDoubleByName(const std::string& name) = 0;
    virtual bool IsInteger(int column) = 0;
    virtual bool IsFloat(int column) = 0;
    virtual bool IsText(int column) = 0;
    virtual int GetColumnCount() = 0;
    virtual std::string GetColumnName(int column) = 0;
    // False at the end of the rows and on any error alike; IsReadFailed tells
    // the two apart.
    virtual bool MoveNext() = 0;
    virtual void Close() = 0;
    virtual bool IsOpen() = 0;
    // True when a MoveNext of this recordset failed to read a row; `error`
    // then receives the library's message. False, with `error` untouched, when
    // every MoveNext so far read a row or met the end of the rows. After a
    // failure MoveNext stays false.
    virtual bool IsReadFailed(std::string& error) = 0;

    virtual ~CAbstractRecordset() = default;
};
