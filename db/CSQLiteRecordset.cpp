/*
 * Reads the rows of one prepared SQLite statement. MoveNext steps the statement, and the getters
 * then read the current row straight from it; the ByName forms first turn the name into an index
 * with FindColumn. Once closed, the recordset has no statement and the getters answer with empty,
 * zero or NULL values. A failed step is remembered apart from the statement, so IsReadFailed can
 * still report it after Close.
 */
#include "db/CSQLiteRecordset.h"

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>

namespace {

// Only A to Z are changed. The bytes of UTF-8 letters outside ASCII pass through, so a Cyrillic
// column name matches only in the same letter case.
char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualIgnoringCase(const char* a, const std::string& b) {
    size_t length = std::strlen(a);
    if (length != b.size()) {
        return false;
    }
    for (size_t i = 0; i < length; ++i) {
        if (LowerAscii(a[i]) != LowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace

CSQLiteRecordset::CSQLiteRecordset(sqlite3_stmt* statement) : m_statement(statement) {}

CSQLiteRecordset::~CSQLiteRecordset() {
    Close();
}

// A closed recordset reports NULL, which makes IsNull true and the other type tests false.
int CSQLiteRecordset::ColumnType(int column) {
    if (m_statement == nullptr) {
        return SQLITE_NULL;
    }
    return sqlite3_column_type(m_statement.get(), column);
}

// NULL and an empty blob both give false with `size` 0, and `data` is then left as it was.
bool CSQLiteRecordset::GetBlob(int column, void*& data, int& size) {
    size = 0;
    if (m_statement == nullptr) {
        return false;
    }
    // The blob is asked for before its size: fetching it may convert the value, and the size must
    // describe the converted bytes.
    const void* bytes = sqlite3_column_blob(m_statement.get(), column);
    size = sqlite3_column_bytes(m_statement.get(), column);
    if (size <= 0 || bytes == nullptr) {
        size = 0;
        return false;
    }
    // SQLite's pointer is good only until the next step, conversion or finalize, so the caller
    // gets a copy.
    void* copy = std::malloc(static_cast<size_t>(size));
    if (copy == nullptr) {
        size = 0;
        return false;
    }
    std::memcpy(copy, bytes, static_cast<size_t>(size));
    data = copy;
    return true;
}

bool CSQLiteRecordset::GetBlobByName(const std::string& name, void*& data, int& size) {
    return GetBlob(FindColumn(name), data, size);
}

bool CSQLiteRecordset::IsNull(int column) {
    return ColumnType(column) == SQLITE_NULL;
}

std::string CSQLiteRecordset::GetString(int column) {
    if (m_statement == nullptr) {
        return std::string();
    }
    const unsigned char* text = sqlite3_column_text(m_statement.get(), column);
    // Built from a zero-terminated pointer, so the text ends at its first zero byte; NULL becomes
    // an empty string.
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

std::string CSQLiteRecordset::GetStringByName(const std::string& name) {
    return GetString(FindColumn(name));
}

int CSQLiteRecordset::GetInt(int column) {
    return m_statement != nullptr ? sqlite3_column_int(m_statement.get(), column) : 0;
}

int CSQLiteRecordset::GetIntByName(const std::string& name) {
    return GetInt(FindColumn(name));
}

double CSQLiteRecordset::GetDouble(int column) {
    return m_statement != nullptr ? sqlite3_column_double(m_statement.get(), column) : 0.0;
}

double CSQLiteRecordset::GetDoubleByName(const std::string& name) {
    return GetDouble(FindColumn(name));
}

bool CSQLiteRecordset::IsInteger(int column) {
    return ColumnType(column) == SQLITE_INTEGER;
}

bool CSQLiteRecordset::IsFloat(int column) {
    return ColumnType(column) == SQLITE_FLOAT;
}

// A blob counts as text here, so true does not mean that the value was stored as TEXT.
bool CSQLiteRecordset::IsText(int column) {
    int type = ColumnType(column);
    return type == SQLITE_TEXT || type == SQLITE_BLOB;
}

int CSQLiteRecordset::GetColumnCount() {
    return m_statement != nullptr ? sqlite3_column_count(m_statement.get()) : 0;
}

std::string CSQLiteRecordset::GetColumnName(int column) {
    if (column < 0 || column >= GetColumnCount()) {
        return std::string();
    }
    const char* name = sqlite3_column_name(m_statement.get(), column);
    return name != nullptr ? std::string(name) : std::string();
}

bool CSQLiteRecordset::MoveNext() {
    // A step after a failure would start the query again from its first row.
    if (m_statement == nullptr || m_failedStep != 0) {
        return false;
    }
    const int result = sqlite3_step(m_statement.get());
    if (result == SQLITE_ROW) {
        return true;
    }
    if (result != SQLITE_DONE) {
        // The message is copied now because later calls on the same connection replace it.
        m_failedStep = result;
        m_readError = sqlite3_errmsg(sqlite3_db_handle(m_statement.get()));
    }
    return false;
}

void CSQLiteRecordset::Close() {
    // m_failedStep and m_readError are kept on purpose.
    m_statement.reset();
}

bool CSQLiteRecordset::IsOpen() {
    return m_statement != nullptr;
}

bool CSQLiteRecordset::IsReadFailed(std::string& error) {
    if (m_failedStep == 0) {
        return false;
    }
    error = m_readError;
    return true;
}

int CSQLiteRecordset::FindColumn(const std::string& name) {
    if (GetColumnCount() <= 0) {
        return -1;
    }
    // The check above guarantees that column 0 exists, so the end is tested after the comparison:
    // with 3 columns, i runs 0, 1, 2 and stops as 2 + 1 reaches 3.
    for (int i = 0;; ++i) {
        const char* columnName = sqlite3_column_name(m_statement.get(), i);
        if (columnName != nullptr && EqualIgnoringCase(columnName, name)) {
            return i;
        }
        if (i + 1 >= GetColumnCount()) {
            break;
        }
    }
    return -1;
}
