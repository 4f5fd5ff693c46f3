#include "db/firebird/CFireBirdRecordset.h"

#include <ibase.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "db/firebird/CFireBirdDatabase.h"
#include "db/firebird/NewDescriptor.h"

namespace {

const int kStatusLength = 20;
const unsigned short kDialect = 1;
const unsigned short kSegmentSize = 1024;
const short kTypeNull = 32766;

typedef ISC_STATUS StatusVector[kStatusLength];

XSQLDA* Descriptor(void* descriptor) {
    return static_cast<XSQLDA*>(descriptor);
}

XSQLVAR* Entry(void* column) {
    return static_cast<XSQLVAR*>(column);
}

bool IsNullValue(const XSQLVAR& entry) {
    return entry.sqlind != nullptr && *entry.sqlind < 0;
}

std::string Formatted(const char* format, double value) {
    const int length = std::snprintf(nullptr, 0, format, value);
    if (length <= 0) {
        return std::string();
    }
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::snprintf(&text[0], text.size(), format, value);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// Measured before the copy, so that a long padded value costs one small string.
std::string WithoutTrailingSpace(const char* text) {
    std::size_t length = std::strlen(text);
    while (length > 0 && std::isspace(static_cast<unsigned char>(text[length - 1]))) {
        --length;
    }
    return std::string(text, length);
}

// A text column's value, zero-terminated. VARCHAR values arrive as a length
// and that many bytes, so that a short name travels as itself and not padded
// to the column's width; the terminator goes behind the bytes of this row.
const char* TextValue(XSQLVAR& entry) {
    if ((entry.sqltype & ~1) != SQL_VARYING) {
        return entry.sqldata;
    }
    short length = 0;
    std::memcpy(&length, entry.sqldata, sizeof length);
    length = std::max<short>(0, std::min(length, entry.sqllen));
    char* text = entry.sqldata + sizeof length;
    text[length] = '\0';
    return text;
}

// Out-of-range and NaN values have no int; they saturate instead of being
// undefined.
int TruncatedToInt(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    if (value <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

double FloatValue(const XSQLVAR& entry) {
    float value = 0;
    std::memcpy(&value, entry.sqldata, sizeof value);
    return value;
}

double DoubleValue(const XSQLVAR& entry) {
    double value = 0;
    std::memcpy(&value, entry.sqldata, sizeof value);
    return value;
}

int LongValue(const XSQLVAR& entry) {
    ISC_LONG value = 0;
    std::memcpy(&value, entry.sqldata, sizeof value);
    return value;
}

int ShortValue(const XSQLVAR& entry) {
    short value = 0;
    std::memcpy(&value, entry.sqldata, sizeof value);
    return value;
}

bool NamesEqualIgnoringCase(const char* a, std::size_t aLength, const std::string& b) {
    if (aLength != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < aLength; ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

std::size_t NameLength(const char* name, short reported) {
    const std::size_t bounded =
        std::min<std::size_t>(reported > 0 ? static_cast<std::size_t>(reported) : 0, 32);
    return strnlen(name, bounded);
}

}  // namespace

CFireBirdRecordset::CFireBirdRecordset(CFireBirdDatabase* connection)
    : m_ownsTransaction(false), m_statement(0), m_descriptor(nullptr), m_connection(connection) {}

bool CFireBirdRecordset::GetBlob(int column, void*& data, int& size) {
    data = nullptr;
    size = 0;
    void* entry = Column(column);
    return entry != nullptr && ReadBlob(entry, data, size);
}

bool CFireBirdRecordset::GetBlobByName(const std::string& name, void*& data, int& size) {
    data = nullptr;
    size = 0;
    void* entry = FindColumn(name);
    return entry != nullptr && ReadBlob(entry, data, size);
}

bool CFireBirdRecordset::IsNull(int column) {
    return Column(column) == nullptr || GetColumnType(column) == kTypeNull;
}

std::string CFireBirdRecordset::GetString(int column) {
    return ColumnValueText(Column(column));
}

std::string CFireBirdRecordset::GetStringByName(const std::string& name) {
    return ColumnValueText(FindColumn(name));
}

int CFireBirdRecordset::GetInt(int column) {
    return ColumnValueInt(Column(column));
}

int CFireBirdRecordset::GetIntByName(const std::string& name) {
    return ColumnValueInt(FindColumn(name));
}

double CFireBirdRecordset::GetDouble(int column) {
    return ColumnValueDouble(Column(column));
}

double CFireBirdRecordset::GetDoubleByName(const std::string& name) {
    return ColumnValueDouble(FindColumn(name));
}

bool CFireBirdRecordset::IsInteger(int column) {
    const int type = GetColumnType(column);
    return type == SQL_LONG || type == SQL_SHORT;
}

bool CFireBirdRecordset::IsFloat(int column) {
    const int type = GetColumnType(column);
    return type == SQL_DOUBLE || type == SQL_FLOAT || type == SQL_D_FLOAT;
}

bool CFireBirdRecordset::IsText(int column) {
    const int type = GetColumnType(column);
    return type == SQL_TEXT || type == SQL_TEXT + 1;
}

int CFireBirdRecordset::GetColumnCount() {
    if (m_statement == 0 || m_descriptor == nullptr) {
        return 0;
    }
    return Descriptor(m_descriptor)->sqld;
}

std::string CFireBirdRecordset::GetColumnName(int column) {
    XSQLVAR* entry = Entry(Column(column));
    if (entry == nullptr) {
        return std::string();
    }
    return std::string(entry->aliasname, NameLength(entry->aliasname, entry->aliasname_length));
}

bool CFireBirdRecordset::MoveNext() {
    if (m_statement == 0 || m_descriptor == nullptr) {
        return false;
    }
    StatusVector status = {0};
    isc_stmt_handle statement = m_statement;
    const ISC_STATUS result =
        isc_dsql_fetch(status, &statement, SQLDA_VERSION1, Descriptor(m_descriptor));
    return result == 0;
}

void CFireBirdRecordset::Close() {
    if (m_statement != 0) {
        StatusVector status = {0};
        isc_stmt_handle statement = m_statement;
        isc_dsql_free_statement(status, &statement, DSQL_drop);
        m_statement = 0;
    }
    FreeDescriptor();
    if (m_ownsTransaction) {
        m_ownsTransaction = false;
        std::string ignored;
        m_connection->CommitTransaction(ignored);
    }
}

bool CFireBirdRecordset::IsOpen() {
    return m_statement != 0;
}

int CFireBirdRecordset::GetColumnType(int column) {
    if (Column(column) == nullptr || column >= static_cast<int>(m_columnTypes.size())) {
        return 0;
    }
    return m_columnTypes[static_cast<std::size_t>(column)];
}

CFireBirdRecordset::~CFireBirdRecordset() {
    Close();
}

bool CFireBirdRecordset::AllocateStatement(std::string& error) {
    StatusVector status = {0};
    isc_stmt_handle statement = 0;
    if (isc_dsql_allocate_statement(status, &m_connection->m_database, &statement) != 0) {
        error = m_connection->FormatStatus(status);
        return false;
    }
    m_statement = statement;
    return true;
}

bool CFireBirdRecordset::JoinOrStartTransaction(std::string& error) {
    if (m_connection->m_transaction != 0) {
        return true;
    }
    StatusVector status = {0};
    if (!m_connection->StartDefaultTransaction(status)) {
        error = m_connection->FormatStatus(status);
        return false;
    }
    m_ownsTransaction = true;
    return true;
}

bool CFireBirdRecordset::PrepareAndDescribe(const std::string& sql, std::string& error) {
    StatusVector status = {0};
    isc_stmt_handle statement = m_statement;
    m_descriptor = NewDescriptor(1);
    if (m_descriptor == nullptr) {
        error = "Out of memory";
        return false;
    }
    if (isc_dsql_prepare(status, &m_connection->m_transaction, &statement, 0, sql.c_str(), kDialect,
                         Descriptor(m_descriptor)) != 0) {
        error = m_connection->FormatStatus(status);
        return false;
    }
    const short columns = Descriptor(m_descriptor)->sqld;
    if (columns <= Descriptor(m_descriptor)->sqln) {
        return true;
    }
    FreeDescriptor();
    m_descriptor = NewDescriptor(columns);
    if (m_descriptor == nullptr) {
        error = "Out of memory";
        return false;
    }
    if (isc_dsql_describe(status, &statement, SQLDA_VERSION1, Descriptor(m_descriptor)) != 0) {
        error = m_connection->FormatStatus(status);
        return false;
    }
    return true;
}

bool CFireBirdRecordset::SetUpColumnBuffers(std::string& error) {
    XSQLDA* descriptor = Descriptor(m_descriptor);
    for (int i = 0; i < descriptor->sqld && i < descriptor->sqln; ++i) {
        XSQLVAR& entry = descriptor->sqlvar[i];
        std::size_t length = static_cast<std::size_t>(std::max<short>(entry.sqllen, 0));
        // The library fills a null indicator only for a type code with the
        // nullable flag, so the flag stays in the descriptor; the codes that
        // GetColumnType reports drop it for VARCHAR and INTEGER columns.
        short reported = entry.sqltype;
        switch (entry.sqltype & ~1) {
            case SQL_VARYING:
                // Reads as text of the kind SQL_TEXT reads as; the length
                // prefix and the terminator need room of their own.
                reported = SQL_TEXT;
                length += sizeof(short) + 1;
                break;
            case SQL_TEXT:
                length += 2;
                break;
            case SQL_LONG:
                reported = SQL_LONG;
                length = sizeof(ISC_LONG);
                break;
            case SQL_BLOB:
                entry.sqllen = sizeof(ISC_QUAD);
                length = sizeof(ISC_QUAD);
                break;
            default:
                break;
        }
        m_columnTypes.push_back(reported);
        // calloc: text buffers end in zero bytes, and an empty SQL_NULL column
        // still gets a buffer of its own.
        entry.sqldata = static_cast<ISC_SCHAR*>(std::calloc(1, std::max<std::size_t>(length, 1)));
        if ((entry.sqltype & 1) != 0) {
            entry.sqlind = static_cast<short*>(std::calloc(1, sizeof(short)));
        }
        if (entry.sqldata == nullptr || ((entry.sqltype & 1) != 0 && entry.sqlind == nullptr)) {
            error = "Out of memory";
            return false;
        }
    }
    return true;
}

bool CFireBirdRecordset::ExecuteQuery(std::string& error) {
    StatusVector status = {0};
    isc_stmt_handle statement = m_statement;
    if (isc_dsql_execute(status, &m_connection->m_transaction, &statement, SQLDA_VERSION1,
                         Descriptor(m_descriptor)) != 0) {
        error = m_connection->FormatStatus(status);
        return false;
    }
    return true;
}

void* CFireBirdRecordset::Column(int index) {
    if (index < 0 || index >= GetColumnCount()) {
        return nullptr;
    }
    XSQLDA* descriptor = Descriptor(m_descriptor);
    if (index >= descriptor->sqln) {
        return nullptr;
    }
    return &descriptor->sqlvar[index];
}

void* CFireBirdRecordset::FindColumn(const std::string& name) {
    for (int i = 0; i < GetColumnCount(); ++i) {
        XSQLVAR* entry = Entry(Column(i));
        if (entry != nullptr &&
            NamesEqualIgnoringCase(entry->sqlname,
                                   NameLength(entry->sqlname, entry->sqlname_length), name)) {
            return entry;
        }
    }
    return nullptr;
}

std::string CFireBirdRecordset::ColumnValueText(void* column) {
    XSQLVAR* entry = Entry(column);
    if (entry == nullptr || entry->sqldata == nullptr || IsNullValue(*entry)) {
        return std::string();
    }
    switch (entry->sqltype) {
        case SQL_VARYING:
        case SQL_VARYING + 1:
        case SQL_TEXT:
        case SQL_TEXT + 1:
            return WithoutTrailingSpace(TextValue(*entry));
        case SQL_DOUBLE:
        case SQL_DOUBLE + 1:
            return Formatted("%f", DoubleValue(*entry));
        case SQL_FLOAT:
        case SQL_FLOAT + 1:
        case SQL_D_FLOAT:
            return Formatted("%f", FloatValue(*entry));
        case SQL_LONG:
        case SQL_LONG + 1:
            return std::to_string(LongValue(*entry));
        case SQL_SHORT:
        case SQL_SHORT + 1: {
            return std::to_string(ShortValue(*entry));
        }
        case SQL_BLOB:
        case SQL_BLOB + 1: {
            void* data = nullptr;
            int size = 0;
            if (!ReadBlob(entry, data, size) || data == nullptr) {
                return std::string();
            }
            std::string text(static_cast<const char*>(data));
            std::free(data);
            return text;
        }
        default:
            return std::string();
    }
}

int CFireBirdRecordset::ColumnValueInt(void* column) {
    XSQLVAR* entry = Entry(column);
    if (entry == nullptr || entry->sqldata == nullptr || IsNullValue(*entry)) {
        return 0;
    }
    switch (entry->sqltype) {
        case SQL_VARYING:
        case SQL_VARYING + 1:
        case SQL_TEXT:
        case SQL_TEXT + 1:
            return std::atoi(TextValue(*entry));
        case SQL_DOUBLE:
        case SQL_DOUBLE + 1:
            return TruncatedToInt(DoubleValue(*entry));
        case SQL_FLOAT:
        case SQL_FLOAT + 1:
        case SQL_D_FLOAT:
            return TruncatedToInt(FloatValue(*entry));
        case SQL_LONG:
        case SQL_LONG + 1:
            return LongValue(*entry);
        case SQL_SHORT:
        case SQL_SHORT + 1:
            return ShortValue(*entry);
        default:
            return 0;
    }
}

double CFireBirdRecordset::ColumnValueDouble(void* column) {
    XSQLVAR* entry = Entry(column);
    if (entry == nullptr || entry->sqldata == nullptr || IsNullValue(*entry)) {
        return 0.0;
    }
    switch (entry->sqltype) {
        case SQL_VARYING:
        case SQL_VARYING + 1:
        case SQL_TEXT:
        case SQL_TEXT + 1:
            return std::atof(TextValue(*entry));
        case SQL_DOUBLE:
        case SQL_DOUBLE + 1:
            return DoubleValue(*entry);
        case SQL_FLOAT:
        case SQL_FLOAT + 1:
        case SQL_D_FLOAT:
            return FloatValue(*entry);
        case SQL_LONG:
        case SQL_LONG + 1:
            return LongValue(*entry);
        case SQL_SHORT:
        case SQL_SHORT + 1:
            return ShortValue(*entry);
        default:
            return 0.0;
    }
}

// Only a BLOB column's buffer holds a BLOB id; any other buffer may be shorter
// than one, so it is never handed to the library as such.
bool CFireBirdRecordset::ReadBlob(void* column, void*& data, int& size) {
    size = 0;
    data = nullptr;
    XSQLVAR* entry = Entry(column);
    if (entry == nullptr || (entry->sqltype & ~1) != SQL_BLOB || entry->sqldata == nullptr ||
        IsNullValue(*entry)) {
        return false;
    }
    StatusVector status = {0};
    isc_blob_handle blob = 0;
    if (isc_open_blob2(status, &m_connection->m_database, &m_connection->m_transaction, &blob,
                       reinterpret_cast<ISC_QUAD*>(entry->sqldata), 0, nullptr) != 0) {
        return false;
    }
    char segment[kSegmentSize];
    char* block = nullptr;
    int length = 0;
    for (;;) {
        unsigned short pieceLength = 0;
        const ISC_STATUS result =
            isc_get_segment(status, &blob, &pieceLength, kSegmentSize, segment);
        if (result != 0 && status[1] != isc_segment) {
            break;
        }
        // An empty BLOB may still hand over one piece of no bytes.
        if (pieceLength == 0) {
            continue;
        }
        char* grown = static_cast<char*>(std::realloc(block, length + pieceLength + 1));
        if (grown == nullptr) {
            break;
        }
        block = grown;
        std::memcpy(block + length, segment, pieceLength);
        length += pieceLength;
        block[length] = '\0';
    }
    isc_close_blob(status, &blob);
    if (block != nullptr) {
        data = block;
        size = length + 1;
    }
    return true;
}

void CFireBirdRecordset::FreeDescriptor() {
    XSQLDA* descriptor = Descriptor(m_descriptor);
    if (descriptor == nullptr) {
        return;
    }
    for (int i = 0; i < descriptor->sqln; ++i) {
        std::free(descriptor->sqlvar[i].sqldata);
        std::free(descriptor->sqlvar[i].sqlind);
    }
    std::free(descriptor);
    m_descriptor = nullptr;
    m_columnTypes.clear();
}
