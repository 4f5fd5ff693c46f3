/*
 * Runs SQL on a Firebird server through its C interface. The connection and its one transaction
 * are handles in m_handles, where 0 means none. A statement always needs a transaction: Execute
 * and ExecuteWithBlob join the one already open or start their own, and `ownTransaction` carries
 * that choice to the end of the call. Their own transaction is committed on success and rolled
 * back on failure, while a joined one is left for its owner to finish. FormatStatus turns the
 * library's status vector into the message for the caller.
 */
#include "db/firebird/CFireBirdDatabase.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "db/firebird/BuildDatabaseParameterBuffer.h"
#include "db/firebird/CFireBirdRecordset.h"
#include "db/firebird/FireBirdInternals.h"
#include "db/firebird/NewDescriptor.h"
#include "db/firebird/SplitOutsideQuotes.h"

namespace {

const std::size_t kMessageBufferSize = 1024;
const std::size_t kLongestUserName = 31;

// Read committed with record versions reads the last committed version of a row, and nowait makes
// a lock conflict fail at once instead of waiting.
const char kWriteTransactionParameters[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                            isc_tpb_rec_version, isc_tpb_nowait};

// The library's default transaction (concurrency, write, wait) with a bound
// on the wait: without one a row locked by another user's open transaction
// holds the window frozen until that user ends it.
const char kLockTimeoutSeconds = 5;
// The timeout is written as its tag, a length of 4 and the seconds in four bytes, lowest first: 5,
// 0, 0, 0 means 5 seconds.
const char kDefaultTransactionParameters[] = {isc_tpb_version3,
                                              isc_tpb_write,
                                              isc_tpb_concurrency,
                                              isc_tpb_wait,
                                              isc_tpb_lock_timeout,
                                              4,
                                              kLockTimeoutSeconds,
                                              0,
                                              0,
                                              0};

std::string Trimmed(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    // The cast matters for text outside ASCII: isspace is undefined for a negative char.
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) {
        ++begin;
    }
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) {
        --end;
    }
    return text.substr(begin, end - begin);
}

std::string WithNullForMarkers(const std::string& sql) {
    std::string result;
    for (char c : sql) {
        if (c == '?') {
            result += "NULL";
        } else {
            result += c;
        }
    }
    return result;
}

// Checks the status vector as well as the returned code: an error is there when the vector opens
// with isc_arg_gds and a nonzero code.
bool SegmentWriteFailed(ISC_STATUS result, const StatusVector status) {
    return result != 0 || (status[0] == isc_arg_gds && status[1] != 0);
}

// The statement that ExecuteWithBlob allocates and always releases.
class StatementGuard {
public:
    // Holds a reference, so the destructor sees the handle as the library last left it; 0 means
    // there is nothing to drop.
    explicit StatementGuard(isc_stmt_handle& handle) : m_handle(handle) {}
    ~StatementGuard() {
        if (m_handle != 0) {
            StatusVector status = {0};
            isc_dsql_free_statement(status, &m_handle, DSQL_drop);
        }
    }

private:
    isc_stmt_handle& m_handle;
};

}  // namespace

CFireBirdDatabase::CFireBirdDatabase() : m_handles(std::make_unique<FireBirdHandles>()) {}

bool CFireBirdDatabase::ExecuteWithBlob(const std::string& sql, const void* data, int size,
                                        std::string& error) {
    // Empty data is stored as NULL with no BLOB created: "update t set b = ?" runs as "update t
    // set b = NULL".
    if (size == 0) {
        return Execute(WithNullForMarkers(sql), error);
    }
    StatusVector status = {0};
    isc_stmt_handle statement = 0;
    if (isc_dsql_allocate_statement(status, &m_handles->database, &statement) != 0) {
        error = "Не удалось создать SQL statement: " + FormatStatus(status);
        return false;
    }
    // Created once the allocation has succeeded, so each return below drops the statement, after
    // any rollback done by FailStatement.
    StatementGuard releaseStatement(statement);
    bool ownTransaction = false;
    std::string message;
    if (!JoinOrStartTransaction(ownTransaction, message)) {
        error = "Не удалось начать транзакцию: " + message;
        return false;
    }
    isc_blob_handle blob = 0;
    ISC_QUAD blobId = {0, 0};
    // A BLOB is created inside a transaction, which is why one is joined or started first. The
    // call fills blobId, the value that the statement stores in the column.
    if (isc_create_blob2(status, &m_handles->database, &m_handles->transaction, &blob, &blobId, 0,
                         nullptr) != 0) {
        return FailStatement(ownTransaction,
                             "Не удалось создать BLOB в базе данных: " + FormatStatus(status),
                             error);
    }
    const char* bytes = static_cast<const char*>(data);
    // The length of a segment is an unsigned short, so the data goes out in pieces of at most
    // kSegmentSize bytes. Data of twice that size plus 10 bytes takes three calls, the last one
    // with 10.
    for (int written = 0; written < size;) {
        const int left = size - written;
        const unsigned short length =
            left < kSegmentSize ? static_cast<unsigned short>(left) : kSegmentSize;
        const ISC_STATUS result = isc_put_segment(status, &blob, length, bytes + written);
        if (SegmentWriteFailed(result, status)) {
            // The message is made before the close, whose own result goes to a separate vector and
            // is dropped, so the caller learns of the failed write.
            const std::string message =
                "Не удалось записать блок данных при записи BLOB в базу данных: " +
                FormatStatus(status);
            StatusVector ignored = {0};
            isc_close_blob(ignored, &blob);
            return FailStatement(ownTransaction, message, error);
        }
        written += length;
    }
    // The BLOB has to be finished before the statement that refers to its id is run.
    if (isc_close_blob(status, &blob) != 0) {
        return FailStatement(ownTransaction,
                             "Не удалось закрыть BLOB в базе данных: " + FormatStatus(status),
                             error);
    }
    std::unique_ptr<XSQLDA, decltype(&std::free)> parameters(NewDescriptor(1), &std::free);
    // This prepare serves only to count the parameters; the text itself is run by
    // isc_dsql_execute_immediate below. After the describe, sqld holds the number that the
    // statement really has, even when that is more than the one slot allocated.
    if (isc_dsql_prepare(status, &m_handles->transaction, &statement, 0, sql.c_str(), kDialect,
                         parameters.get()) != 0 ||
        isc_dsql_describe_bind(status, &statement, SQLDA_VERSION1, parameters.get()) != 0) {
        return FailStatement(ownTransaction, FormatStatus(status), error);
    }
    if (parameters->sqld != 1) {
        return FailStatement(
            ownTransaction,
            "Внутренняя ошибка программы (FireBird): количество формальных параметров "
            "SQL-запроса больше количества фактических",
            error);
    }
    short notNull = 0;
    XSQLVAR& parameter = parameters->sqlvar[0];
    // The odd type code marks a value that may be NULL and makes the library read sqlind, where 0
    // says that a value is present. The data passed is the 8-byte BLOB id, not the contents.
    parameter.sqltype = SQL_BLOB + 1;
    parameter.sqllen = sizeof(ISC_QUAD);
    parameter.sqldata = reinterpret_cast<ISC_SCHAR*>(&blobId);
    parameter.sqlind = &notNull;
    if (isc_dsql_execute_immediate(status, &m_handles->database, &m_handles->transaction, 0,
                                   sql.c_str(), kDialect, parameters.get()) != 0) {
        return FailStatement(ownTransaction, FormatStatus(status), error);
    }
    return CommitOwnTransaction(ownTransaction, error);
}

// Returns false when the callback stops the run, with `error` left untouched, so an unchanged
// `error` is how a stop differs from a failure. `callback` must not be null if the query can
// return rows.
bool CFireBirdDatabase::ExecuteWithCallback(const std::string& sql, std::string& error,
                                            RowCallback callback, void* context) {
    std::unique_ptr<CAbstractRecordset> recordset;
    if (!OpenRecordset(sql, error, recordset)) {
        return false;
    }
    std::vector<std::string> names;
    std::vector<char*> namePointers;
    bool stopped = false;
    while (!stopped && recordset->MoveNext()) {
        const int count = recordset->GetColumnCount();
        // The names are collected at the first row and reused for the later ones.
        if (names.empty() && count > 0) {
            for (int i = 0; i < count; ++i) {
                names.push_back(recordset->GetColumnName(i));
            }
            // Pointers are taken only after the vector is complete: while it grows its strings may
            // move, and a short string keeps its characters inside itself, so earlier pointers
            // would dangle. The values below are handled in two passes for the same reason.
            for (std::string& name : names) {
                namePointers.push_back(&name[0]);
            }
        }
        std::vector<std::string> values;
        std::vector<char*> valuePointers;
        for (int i = 0; i < count; ++i) {
            values.push_back(recordset->GetString(i));
        }
        for (std::string& value : values) {
            valuePointers.push_back(&value[0]);
        }
        stopped = callback(context, count, valuePointers.data(), namePointers.data()) != 0;
    }
    // Asked before the recordset is destroyed, since MoveNext ends the loop in the same way for
    // the last row and for an error.
    const bool readFailed = !stopped && recordset->IsReadFailed(error);
    recordset.reset();
    return !stopped && !readFailed;
}

bool CFireBirdDatabase::OpenRecordset(const std::string& sql, std::string& error,
                                      std::unique_ptr<CAbstractRecordset>& recordset) {
    recordset.reset();
    auto opened = std::make_unique<CFireBirdRecordset>(this);
    if (!opened->OpenQuery(sql, error)) {
        return false;
    }
    // The caller receives the recordset only once its query is open; after a failure it is
    // destroyed here.
    recordset = std::move(opened);
    return true;
}

// Runs the pieces of a script in order within one transaction. If this call started the
// transaction, a failing piece undoes those before it; in a joined one, their changes remain until
// the owner commits or rolls back.
bool CFireBirdDatabase::Execute(const std::string& sql, std::string& error) {
    std::vector<std::string> pieces;
    SplitOutsideQuotes(sql, pieces, ';');
    bool ownTransaction = false;
    if (!JoinOrStartTransaction(ownTransaction, error)) {
        return false;
    }
    StatusVector status = {0};
    for (const std::string& piece : pieces) {
        const std::string statement = Trimmed(piece);
        // A piece of white space alone, such as one after a final semicolon, is no statement to
        // send.
        if (statement.empty()) {
            continue;
        }
        if (isc_dsql_execute_immediate(status, &m_handles->database, &m_handles->transaction, 0,
                                       statement.c_str(), kDialect, nullptr) != 0) {
            return FailStatement(ownTransaction, FormatStatus(status), error);
        }
    }
    return CommitOwnTransaction(ownTransaction, error);
}

bool CFireBirdDatabase::Close() {
    // An open transaction blocks the close and must be ended first; only the destructor rolls one
    // back by itself. After a failed detach the handle is kept, so Close can be called again.
    if (m_handles->transaction != 0) {
        return false;
    }
    StatusVector status = {0};
    if (isc_detach_database(status, &m_handles->database) != 0) {
        return false;
    }
    m_handles->database = 0;
    return true;
}

bool CFireBirdDatabase::IsConnected() {
    return m_handles->database != 0;
}

bool CFireBirdDatabase::Open(const std::string& database, const std::string& user,
                             const std::string& password, std::string& error) {
    // An existing connection is not replaced: the caller has to close it before opening another.
    if (m_handles->database != 0) {
        error = "Already connected to the database";
        return false;
    }
    // A Firebird 3 server asked to attach with a longer name rejects it and
    // then dies on an assertion, taking every other attachment with it.
    if (user.size() > kLongestUserName) {
        error = "User name is longer than " + std::to_string(kLongestUserName) +
                " bytes, the longest the Firebird server accepts";
        return false;
    }
    std::string parameters;
    if (!BuildDatabaseParameterBuffer(user, password, parameters, error)) {
        return false;
    }
    StatusVector status = {0};
    // The parameters are binary and are passed with their length, which the builder keeps within
    // 256 bytes and so within a short.
    if (isc_attach_database(status, 0, database.c_str(), &m_handles->database,
                            static_cast<short>(parameters.size()), parameters.data()) != 0) {
        error = FormatStatus(status);
        m_handles->database = 0;
        return false;
    }
    return true;
}

bool CFireBirdDatabase::BeginTransaction(std::string& error) {
    if (m_handles->transaction != 0) {
        error = "Transaction already started";
        return false;
    }
    return StartDefaultTransaction(error);
}

bool CFireBirdDatabase::CommitTransaction(std::string& error) {
    return FinishTransaction(true, error);
}

bool CFireBirdDatabase::RollbackTransaction(std::string& error) {
    return FinishTransaction(false, error);
}

bool CFireBirdDatabase::BeginWriteTransaction(const char* statement, std::string& error) {
    if (m_handles->transaction != 0) {
        error = "We already have an active database transaction";
        return false;
    }
    if (!StartTransaction(kWriteTransactionParameters, sizeof kWriteTransactionParameters, error)) {
        return false;
    }
    if (statement == nullptr) {
        return true;
    }
    // Execute finds the transaction just started and joins it, so on failure it does not roll it
    // back. That has to be done here, and the rollback's message is dropped to keep the
    // statement's own error.
    if (!Execute(statement, error)) {
        std::string ignored;
        RollbackTransaction(ignored);
        return false;
    }
    return true;
}

bool CFireBirdDatabase::IsNetwork() {
    return true;
}

std::string CFireBirdDatabase::FormatStatus(const std::intptr_t* status) {
    static_assert(sizeof(ISC_STATUS) == sizeof(std::intptr_t), "ISC_STATUS is intptr_t");
    // fb_interpret moves the cursor to the next message and returns 0 when there are no more.
    // Working on a copy of the pointer leaves the caller's vector as it was.
    const ISC_STATUS* cursor = status;
    std::string text;
    char message[kMessageBufferSize];
    while (fb_interpret(message, sizeof message, &cursor) != 0) {
        text += message;
        text += "; ";
    }
    // Cuts the last separator: "A; B; " becomes "A; B".
    if (text.size() > 2) {
        text.resize(text.size() - 2);
    }
    return text;
}

// A client library left attached when the process exits may crash inside its
// own clean-up, so a transaction still held here is rolled back to let the
// attachment go.
CFireBirdDatabase::~CFireBirdDatabase() {
    if (m_handles->database == 0) {
        return;
    }
    StatusVector status = {0};
    if (m_handles->transaction != 0) {
        isc_rollback_transaction(status, &m_handles->transaction);
    }
    if (isc_detach_database(status, &m_handles->database) == 0) {
        m_handles->database = 0;
    }
}

// Returns false in every case, so callers can report, clean up and leave in one return. The error
// of the rollback is not shown, and a joined transaction is not touched.
bool CFireBirdDatabase::FailStatement(bool ownTransaction, const std::string& message,
                                      std::string& error) {
    error = message;
    if (ownTransaction) {
        RollbackOwnTransaction();
    }
    return false;
}

// Does nothing for a joined transaction, whose changes stay uncommitted until its owner ends it.
// When the commit fails, FailStatement rolls the transaction back.
bool CFireBirdDatabase::CommitOwnTransaction(bool ownTransaction, std::string& error) {
    std::string message;
    if (ownTransaction && !FinishTransaction(true, message)) {
        return FailStatement(ownTransaction, message, error);
    }
    return true;
}

// `started` becomes true only if a new transaction was begun here, which makes the caller
// responsible for ending it.
bool CFireBirdDatabase::JoinOrStartTransaction(bool& started, std::string& error) {
    started = false;
    if (m_handles->transaction != 0) {
        return true;
    }
    if (!StartDefaultTransaction(error)) {
        return false;
    }
    started = true;
    return true;
}

bool CFireBirdDatabase::StartDefaultTransaction(std::string& error) {
    // The size comes from sizeof because the array contains zero bytes and has no terminator.
    return StartTransaction(kDefaultTransactionParameters, sizeof kDefaultTransactionParameters,
                            error);
}

bool CFireBirdDatabase::StartTransaction(const char* parameters, std::size_t size,
                                         std::string& error) {
    StatusVector status = {0};
    // The 1 is the number of databases that the transaction covers.
    if (isc_start_transaction(status, &m_handles->transaction, 1, &m_handles->database,
                              static_cast<unsigned short>(size), parameters) != 0) {
        error = FormatStatus(status);
        // Zero again, so that later calls do not take a failed start for an open transaction.
        m_handles->transaction = 0;
        return false;
    }
    return true;
}

bool CFireBirdDatabase::FinishTransaction(bool commit, std::string& error) {
    StatusVector status = {0};
    const ISC_STATUS result = commit ? isc_commit_transaction(status, &m_handles->transaction)
                                     : isc_rollback_transaction(status, &m_handles->transaction);
    // On failure the handle is kept, so a transaction whose commit failed can still be rolled
    // back.
    if (result != 0) {
        error = FormatStatus(status);
        return false;
    }
    m_handles->transaction = 0;
    return true;
}

void CFireBirdDatabase::RollbackOwnTransaction() {
    std::string ignored;
    FinishTransaction(false, ignored);
    // Cleared even if the rollback failed. Otherwise the next statement would join a transaction
    // that nobody is going to finish, and Close would keep refusing.
    m_handles->transaction = 0;
}
