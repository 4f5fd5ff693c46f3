/*
 * Runs one query on a Firebird attachment and hands out its rows, one at a time, as text, numbers
 * or BLOB bytes. OpenQuery allocates a statement, joins or starts a transaction, prepares, gives
 * the columns buffers and executes; each MoveNext then has the client library overwrite those
 * buffers with the next row. The getters read the buffers through EntryAt, which turns a bad index
 * or an unknown name into a null entry and so into an empty result. Close drops the statement,
 * frees the buffers and commits the transaction if the recordset started it, so the connection
 * must outlive the recordset.
 */
#include "db/firebird/CFireBirdRecordset.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "db/firebird/CFireBirdDatabase.h"
#include "db/firebird/FireBirdInternals.h"
#include "db/firebird/NewDescriptor.h"

namespace {

const short kTypeNull = 32766;
// What isc_dsql_fetch returns after the last row.
const ISC_STATUS kEndOfRows = 100;

// Both parts are tested because a statement handle exists before PrepareAndDescribe has attached a
// descriptor to it.
bool HoldsQuery(const FireBirdStatement& statement) {
    return statement.handle != 0 && statement.descriptor != nullptr;
}

// The entry of column `index`, null for no column.
XSQLVAR* EntryAt(const FireBirdStatement& statement, int index) {
    // sqld is the number of columns the query has, sqln the number of entries allocated. Right
    // after a prepare they can differ: with sqld 5 and sqln 1 only index 0 may be touched.
    if (!HoldsQuery(statement) || index < 0 || index >= statement.descriptor->sqld ||
        index >= statement.descriptor->sqln) {
        return nullptr;
    }
    return &statement.descriptor->sqlvar[index];
}

// A column without the nullable flag gets no indicator in SetUpColumnBuffers, so a missing
// indicator means a value is present.
bool IsNullValue(const XSQLVAR& entry) {
    return entry.sqlind != nullptr && *entry.sqlind < 0;
}

std::string Formatted(const char* format, double value) {
    // The first call only measures. For "%f" and 2.5 it gives 8, the buffer gets 9 bytes because
    // snprintf writes a terminator, and the final resize drops that byte again.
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
    // The cast matters: isspace is undefined for a negative char, which bytes above 127 are where
    // char is signed.
    while (length > 0 && std::isspace(static_cast<unsigned char>(text[length - 1]))) {
        --length;
    }
    return std::string(text, length);
}

// A text column's value, zero-terminated. VARCHAR values arrive as a length
// and that many bytes, so that a short name travels as itself and not padded
// to the column's width; the terminator goes behind the bytes of this row.
const char* TextValue(const XSQLVAR& entry) {
    if ((entry.sqltype & ~1) != SQL_VARYING) {
        return entry.sqldata;
    }
    short length = 0;
    std::memcpy(&length, entry.sqldata, sizeof length);
    // Clamping to sqllen keeps the terminator inside the buffer. For a VARCHAR(10) in a
    // single-byte character set the buffer has 13 bytes: 2 for the length, 10 for the text, and
    // index 12 for the zero behind a full value.
    length = std::max<short>(0, std::min(length, entry.sqllen));
    char* text = entry.sqldata + sizeof length;
    text[length] = '\0';
    return text;
}

// Out-of-range and NaN values have no int; they saturate instead of being
// undefined.
int TruncatedToInt(double value) {
    // NaN has to be caught first, since both range checks below are false for it and it would
    // reach the cast.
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

// How the getters read a column, by its type code as the query's set-up left
// it: a nullable D_FLOAT and every type not named here are read as nothing.
enum class ValueKind { kNone, kText, kFloating, kInteger, kBlob };

ValueKind KindOf(short type) {
    switch (type) {
        case SQL_VARYING:
        case SQL_VARYING + 1:
        case SQL_TEXT:
        case SQL_TEXT + 1:
            return ValueKind::kText;
        case SQL_DOUBLE:
        case SQL_DOUBLE + 1:
        case SQL_FLOAT:
        case SQL_FLOAT + 1:
        case SQL_D_FLOAT:
            return ValueKind::kFloating;
        case SQL_LONG:
        case SQL_LONG + 1:
        case SQL_SHORT:
        case SQL_SHORT + 1:
            return ValueKind::kInteger;
        case SQL_BLOB:
        case SQL_BLOB + 1:
            return ValueKind::kBlob;
        default:
            return ValueKind::kNone;
    }
}

// Copies bytes instead of casting the char pointer, which would break the aliasing rules. The
// caller must choose a Value no larger than the column's buffer, which is why the choice goes by
// sqltype.
template <typename Value>
Value Stored(const XSQLVAR& entry) {
    Value value = 0;
    std::memcpy(&value, entry.sqldata, sizeof value);
    return value;
}

// The value of a floating or integer column, widened to double: exact for
// every 32-bit integer, so an integer read back from it is the stored one.
double NumericValue(const XSQLVAR& entry) {
    // The mask removes the nullable flag. The default branch can assume a float because callers
    // come here only after KindOf has answered kFloating or kInteger.
    switch (entry.sqltype & ~1) {
        case SQL_DOUBLE:
            return Stored<double>(entry);
        case SQL_LONG:
            return Stored<ISC_LONG>(entry);
        case SQL_SHORT:
            return Stored<short>(entry);
        default:  // SQL_FLOAT, SQL_D_FLOAT
            return Stored<float>(entry);
    }
}

// An entry whose buffer holds a value to read.
bool HasValue(const XSQLVAR* entry) {
    return entry != nullptr && entry->sqldata != nullptr && !IsNullValue(*entry);
}

// A column's value as a number: text as the C library reads it, a floating or
// integer column through `fromNumeric`, anything else 0.
template <typename Number>
Number NumberOf(const XSQLVAR* entry, Number (*fromText)(const char*),
                Number (*fromNumeric)(double)) {
    // A bad index, an unknown name, a closed recordset and a null value all end here as 0, so a
    // caller can't tell them from a stored 0.
    if (!HasValue(entry)) {
        return 0;
    }
    switch (KindOf(entry->sqltype)) {
        case ValueKind::kText:
            return fromText(TextValue(*entry));
        case ValueKind::kFloating:
        case ValueKind::kInteger:
            return fromNumeric(NumericValue(*entry));
        case ValueKind::kBlob:
        case ValueKind::kNone:
            break;
    }
    return 0;
}

// `a` needs no terminator, as its length is given. The comparison goes byte by byte, so "Id"
// matches "ID", but multi-byte letters are not folded.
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

// The result is the smallest of the reported length, 32 and the distance to the first zero byte. A
// reported 40 searches 32 bytes, and a negative length gives 0 instead of wrapping to a huge
// unsigned value.
std::size_t NameLength(const char* name, short reported) {
    const std::size_t bounded =
        std::min<std::size_t>(reported > 0 ? static_cast<std::size_t>(reported) : 0, 32);
    return strnlen(name, bounded);
}

}  // namespace

// Sends nothing to the server; the statement handle is allocated in OpenQuery. The connection is
// kept as a plain pointer and used as late as the destructor.
CFireBirdRecordset::CFireBirdRecordset(CFireBirdDatabase* connection)
    : m_ownsTransaction(false),
      m_statement(std::make_unique<FireBirdStatement>()),
      m_connection(connection) {}

// On success the caller owns `data` and releases it with std::free. An empty BLOB also succeeds,
// with null data and size 0.
bool CFireBirdRecordset::GetBlob(int column, void*& data, int& size) {
    return ReadBlob(column, data, size);
}

// An unknown name becomes index -1, which ReadBlob rejects with false.
bool CFireBirdRecordset::GetBlobByName(const std::string& name, void*& data, int& size) {
    return ReadBlob(FindColumn(name), data, size);
}

bool CFireBirdRecordset::IsNull(int column) {
    return EntryAt(*m_statement, column) == nullptr || GetColumnType(column) == kTypeNull;
}

std::string CFireBirdRecordset::GetString(int column) {
    return ColumnValueText(column);
}

std::string CFireBirdRecordset::GetStringByName(const std::string& name) {
    return ColumnValueText(FindColumn(name));
}

int CFireBirdRecordset::GetInt(int column) {
    return ColumnValueInt(column);
}

int CFireBirdRecordset::GetIntByName(const std::string& name) {
    return ColumnValueInt(FindColumn(name));
}

double CFireBirdRecordset::GetDouble(int column) {
    return ColumnValueDouble(column);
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

// VARCHAR columns count as text because SetUpColumnBuffers reports them as SQL_TEXT. The second
// code is needed for nullable CHAR columns, whose flag is kept.
bool CFireBirdRecordset::IsText(int column) {
    const int type = GetColumnType(column);
    return type == SQL_TEXT || type == SQL_TEXT + 1;
}

int CFireBirdRecordset::GetColumnCount() {
    if (!HoldsQuery(*m_statement)) {
        return 0;
    }
    return m_statement->descriptor->sqld;
}

// Gives the alias, whereas lookup by name goes by sqlname: for SELECT ID AS CODE this returns
// CODE, while GetIntByName finds the column under ID.
std::string CFireBirdRecordset::GetColumnName(int column) {
    const XSQLVAR* entry = EntryAt(*m_statement, column);
    if (entry == nullptr) {
        return std::string();
    }
    return std::string(entry->aliasname, NameLength(entry->aliasname, entry->aliasname_length));
}

bool CFireBirdRecordset::MoveNext() {
    // After one failed fetch no further one is tried, so the first error text is the one that
    // stays.
    if (!HoldsQuery(*m_statement) || m_readFailed) {
        return false;
    }
    StatusVector status = {0};
    const ISC_STATUS result =
        isc_dsql_fetch(status, &m_statement->handle, SQLDA_VERSION1, m_statement->descriptor);
    // The end of the rows and a failure both return false. A caller that must know whether it saw
    // the whole result asks IsReadFailed after its loop.
    if (result != 0 && result != kEndOfRows) {
        m_readFailed = true;
        m_readError = m_connection->FormatStatus(status);
        if (m_readError.empty()) {
            m_readError = "Failed to fetch a row";
        }
    }
    return result == 0;
}

// May be called repeatedly, and the destructor calls it again: each step clears the handle,
// pointer or flag it acted on. The order matters, as the statement must be gone before its buffers
// are freed and before the transaction it ran in is committed.
void CFireBirdRecordset::Close() {
    if (m_statement->handle != 0) {
        StatusVector status = {0};
        isc_dsql_free_statement(status, &m_statement->handle, DSQL_drop);
        // Zeroed whatever the drop returned, so a failed drop is not repeated and IsOpen turns
        // false.
        m_statement->handle = 0;
    }
    FreeDescriptor();
    if (m_ownsTransaction) {
        // Cleared before the commit so that a later Close can't commit a transaction the caller
        // has since begun on the same connection.
        m_ownsTransaction = false;
        std::string ignored;
        m_connection->CommitTransaction(ignored);
    }
}

// `error` is left untouched when nothing failed. The failure is still reported after Close, which
// doesn't reset it.
bool CFireBirdRecordset::IsReadFailed(std::string& error) {
    if (!m_readFailed) {
        return false;
    }
    error = m_readError;
    return true;
}

// Goes by the statement handle alone, so it stays true after the last row has been read, until
// Close.
bool CFireBirdRecordset::IsOpen() {
    return m_statement->handle != 0;
}

int CFireBirdRecordset::GetColumnType(int column) {
    // The second check covers a set-up that stopped early: if memory runs out at the third of five
    // columns, the descriptor has five entries but only three types are recorded.
    if (EntryAt(*m_statement, column) == nullptr ||
        column >= static_cast<int>(m_columnTypes.size())) {
        return 0;
    }
    return m_columnTypes[static_cast<std::size_t>(column)];
}

// Each step needs the handles or descriptor of the one before, and the chain stops at the first
// failure. What was acquired by then stays in the members for Close to release. The recordset must
// hold no query yet, since the steps overwrite the handle and descriptor.
bool CFireBirdRecordset::OpenQuery(const std::string& sql, std::string& error) {
    return AllocateStatement(error) && JoinOrStartTransaction(error) &&
           PrepareAndDescribe(sql, error) && SetUpColumnBuffers(error) && ExecuteQuery(error);
}

CFireBirdRecordset::~CFireBirdRecordset() {
    Close();
}

bool CFireBirdRecordset::AllocateStatement(std::string& error) {
    StatusVector status = {0};
    if (isc_dsql_allocate_statement(status, &m_connection->Handles().database,
                                    &m_statement->handle) != 0) {
        error = m_connection->FormatStatus(status);
        m_statement->handle = 0;
        return false;
    }
    return true;
}

bool CFireBirdRecordset::JoinOrStartTransaction(std::string& error) {
    // Sets m_ownsTransaction, which decides whether Close commits or leaves the transaction to the
    // caller.
    return m_connection->JoinOrStartTransaction(m_ownsTransaction, error);
}

bool CFireBirdRecordset::PrepareAndDescribe(const std::string& sql, std::string& error) {
    StatusVector status = {0};
    // One entry is enough for the prepare to report the real column count in sqld. A query of one
    // column is then finished, while one of five goes on to get a descriptor of five entries and a
    // describe call to fill them.
    m_statement->descriptor = NewDescriptor(1);
    if (m_statement->descriptor == nullptr) {
        error = "Out of memory";
        return false;
    }
    // The length 0 tells the library that the statement text is zero-terminated.
    if (isc_dsql_prepare(status, &m_connection->Handles().transaction, &m_statement->handle, 0,
                         sql.c_str(), kDialect, m_statement->descriptor) != 0) {
        error = m_connection->FormatStatus(status);
        return false;
    }
    // Copied out because FreeDescriptor below releases the structure it is read from.
    const short columns = m_statement->descriptor->sqld;
    if (columns <= m_statement->descriptor->sqln) {
        return true;
    }
    FreeDescriptor();
    m_statement->descriptor = NewDescriptor(columns);
    if (m_statement->descriptor == nullptr) {
        error = "Out of memory";
        return false;
    }
    if (isc_dsql_describe(status, &m_statement->handle, SQLDA_VERSION1, m_statement->descriptor) !=
        0) {
        error = m_connection->FormatStatus(status);
        return false;
    }
    return true;
}

bool CFireBirdRecordset::SetUpColumnBuffers(std::string& error) {
    XSQLDA* descriptor = m_statement->descriptor;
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
                // sqllen keeps the declared length, so the library never writes the added bytes:
                // 20 bytes of text get a buffer of 23.
                length += sizeof(short) + 1;
                break;
            case SQL_TEXT:
                // CHAR values come without a terminator. The extra bytes stay zero from calloc, so
                // TextValue can return the buffer as it is.
                length += 2;
                break;
            case SQL_LONG:
                reported = SQL_LONG;
                length = sizeof(ISC_LONG);
                break;
            case SQL_BLOB:
                // The row carries only the BLOB's 8-byte id; ReadBlob uses it to fetch the
                // content.
                entry.sqllen = sizeof(ISC_QUAD);
                length = sizeof(ISC_QUAD);
                break;
            default:
                break;
        }
        // Exactly one push per entry, in order, keeps the index in m_columnTypes equal to the
        // column index.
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

// Reads no row; the first one arrives with the first MoveNext.
bool CFireBirdRecordset::ExecuteQuery(std::string& error) {
    StatusVector status = {0};
    if (isc_dsql_execute(status, &m_connection->Handles().transaction, &m_statement->handle,
                         SQLDA_VERSION1, m_statement->descriptor) != 0) {
        error = m_connection->FormatStatus(status);
        return false;
    }
    return true;
}

// The first match wins, so for SELECT A.ID, B.ID the name ID always gives column 0. The -1 for no
// match is passed on by callers unchecked, because EntryAt turns it into a null entry.
int CFireBirdRecordset::FindColumn(const std::string& name) {
    for (int i = 0; i < GetColumnCount(); ++i) {
        const XSQLVAR* entry = EntryAt(*m_statement, i);
        if (entry != nullptr &&
            NamesEqualIgnoringCase(entry->sqlname,
                                   NameLength(entry->sqlname, entry->sqlname_length), name)) {
            return i;
        }
    }
    return -1;
}

std::string CFireBirdRecordset::ColumnValueText(int column) {
    const XSQLVAR* entry = EntryAt(*m_statement, column);
    if (!HasValue(entry)) {
        return std::string();
    }
    switch (KindOf(entry->sqltype)) {
        case ValueKind::kText:
            return WithoutTrailingSpace(TextValue(*entry));
        case ValueKind::kFloating:
            // Always six decimals: 2.5 becomes "2.500000".
            return Formatted("%f", NumericValue(*entry));
        case ValueKind::kInteger:
            return std::to_string(static_cast<int>(NumericValue(*entry)));
        case ValueKind::kBlob: {
            void* data = nullptr;
            int size = 0;
            if (!ReadBlob(column, data, size) || data == nullptr) {
                return std::string();
            }
            // Relies on the zero byte ReadBlob puts behind the content. The text ends at the first
            // zero byte, so a BLOB holding one inside is cut there.
            std::string text(static_cast<const char*>(data));
            std::free(data);
            return text;
        }
        case ValueKind::kNone:
            break;
    }
    return std::string();
}

int CFireBirdRecordset::ColumnValueInt(int column) {
    // Naming the type explicitly lets the lambda convert to a function pointer; with a deduced
    // Number the call would not compile. Text "12abc" gives 12, and a floating 3.9 gives 3.
    return NumberOf<int>(
        EntryAt(*m_statement, column), [](const char* text) { return std::atoi(text); },
        TruncatedToInt);
}

double CFireBirdRecordset::ColumnValueDouble(int column) {
    return NumberOf<double>(
        EntryAt(*m_statement, column), [](const char* text) { return std::atof(text); },
        [](double value) { return value; });
}

// Only a BLOB column's buffer holds a BLOB id; any other buffer may be shorter
// than one, so it is never handed to the library as such.
bool CFireBirdRecordset::ReadBlob(int column, void*& data, int& size) {
    // Reset first, so every failing return leaves null and 0 instead of the caller's old values.
    size = 0;
    data = nullptr;
    const XSQLVAR* entry = EntryAt(*m_statement, column);
    if (entry == nullptr || (entry->sqltype & ~1) != SQL_BLOB || entry->sqldata == nullptr ||
        IsNullValue(*entry)) {
        return false;
    }
    StatusVector status = {0};
    isc_blob_handle blob = 0;
    FireBirdHandles& handles = m_connection->Handles();
    // The id is resolved inside the transaction the query ran in, so that one must still be open
    // when a BLOB is read.
    if (isc_open_blob2(status, &handles.database, &handles.transaction, &blob,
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
        // isc_segment is no failure: the segment was longer than the buffer and the rest follows
        // with the next call. A segment of twice kSegmentSize arrives as two pieces, the first
        // with isc_segment. Other nonzero results, the end of the BLOB among them, leave the loop.
        if (result != 0 && status[1] != isc_segment) {
            break;
        }
        // An empty BLOB may still hand over one piece of no bytes.
        if (pieceLength == 0) {
            continue;
        }
        // Kept in a separate pointer because a failed realloc leaves the old block allocated, and
        // overwriting `block` would lose it. Pieces of 100 and 50 bytes grow it to 101 and then
        // 151.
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
        // Counts the terminator as well, so 150 bytes of content report 151.
        size = length + 1;
    }
    return true;
}

void CFireBirdRecordset::FreeDescriptor() {
    XSQLDA* descriptor = m_statement->descriptor;
    if (descriptor == nullptr) {
        return;
    }
    // Runs over the allocated entries, not the query's columns, so entries that set-up never
    // reached must hold null pointers, which free ignores.
    for (int i = 0; i < descriptor->sqln; ++i) {
        std::free(descriptor->sqlvar[i].sqldata);
        std::free(descriptor->sqlvar[i].sqlind);
    }
    std::free(descriptor);
    m_statement->descriptor = nullptr;
    // Has to be emptied together with the descriptor, as SetUpColumnBuffers only appends.
    m_columnTypes.clear();
}
