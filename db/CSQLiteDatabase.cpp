/*
 * Runs SQL on one SQLite connection and turns the library's result codes into false plus a
 * message. Nearly all of it hangs on m_handle, which is null while there is no connection; the
 * methods that need a connection test for that first, themselves or through Execute. Scripts go
 * through sqlite3_exec, while a blob parameter needs a prepared statement. m_inTransaction records
 * a transaction begun through the Begin methods, and commit and rollback refuse to run without it;
 * a "begin" sent as plain SQL text is not noticed there.
 */
#include "db/CSQLiteDatabase.h"

#include <sqlite3.h>

#include "db/CSQLiteRecordset.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

const char kNotConnected[] = "Not connected to the database";

// Takes over a message allocated by SQLite: the text is copied before the original is freed. Null
// gives an empty text.
std::string TakeLibraryMessage(char* message) {
    std::string text = message != nullptr ? message : "";
    sqlite3_free(message);
    return text;
}

// SQLite takes file names in UTF-8 on every system. On Windows the program's
// paths are in the ANSI code page (they come from GetModuleFileNameA), so a
// folder named in Cyrillic would name another file unless converted.
#ifdef _WIN32
std::string LibraryFileName(const std::string& path) {
    // MultiByteToWideChar fails on a length of zero, so an empty path is returned before any
    // conversion.
    if (path.empty()) {
        return path;
    }
    int size = static_cast<int>(path.size());
    // Windows converts between code pages by way of UTF-16, and each conversion is called twice:
    // once with no buffer to learn the length, then to fill it. The length is passed explicitly,
    // so no terminating zero is counted.
    int wideLength = ::MultiByteToWideChar(CP_ACP, 0, path.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, path.data(), size, &wide[0], wideLength);
    int utf8Length =
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(utf8Length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, &utf8[0], utf8Length, nullptr,
                          nullptr);
    return utf8;
}
#else
std::string LibraryFileName(const std::string& path) {
    return path;
}
#endif

}  // namespace

CSQLiteDatabase::~CSQLiteDatabase() {
    Close();
}

bool CSQLiteDatabase::ExecuteWithBlob(const std::string& sql, const void* data, int size,
                                      std::string& error) {
    if (m_handle == nullptr) {
        error = kNotConnected;
        return false;
    }
    if (size < 0) {
        error = "Invalid data size";
        return false;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_handle, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(m_handle);
        return false;
    }
    // Parameters are numbered from 1. SQLITE_STATIC means the library makes no copy, so `data`
    // must stay unchanged until the statement is finalized, which happens before this method
    // returns. Only SQLITE_DONE counts as success, so a statement that returns a row fails here.
    if (sqlite3_bind_blob(statement, 1, data, size, SQLITE_STATIC) != SQLITE_OK ||
        sqlite3_step(statement) != SQLITE_DONE) {
        error = sqlite3_errmsg(m_handle);
        sqlite3_finalize(statement);
        return false;
    }
    sqlite3_finalize(statement);
    return true;
}

bool CSQLiteDatabase::ExecuteWithCallback(const std::string& sql, std::string& error,
                                          RowCallback callback, void* context) {
    if (m_handle == nullptr) {
        error = kNotConnected;
        return false;
    }
    char* message = nullptr;
    // A nonzero result from the callback makes sqlite3_exec return SQLITE_ABORT, so a run stopped
    // by its callback is reported as a failure.
    if (sqlite3_exec(m_handle, sql.c_str(), callback, context, &message) != SQLITE_OK) {
        error = TakeLibraryMessage(message);
        return false;
    }
    sqlite3_free(message);
    return true;
}

bool CSQLiteDatabase::OpenRecordset(const std::string& sql, std::string& error,
                                    std::unique_ptr<CAbstractRecordset>& recordset) {
    // The caller's previous recordset is released first, even if this call then fails.
    recordset.reset();
    if (m_handle == nullptr) {
        error = kNotConnected;
        return false;
    }
    auto* created = new CSQLiteRecordset();
    recordset.reset(created);
    if (sqlite3_prepare_v2(m_handle, sql.c_str(), -1, &created->m_statement, nullptr) !=
        SQLITE_OK) {
        error = sqlite3_errmsg(m_handle);
        recordset.reset();
        return false;
    }
    return true;
}

// sqlite3_exec runs the statements of a script in turn up to the first error; with no callback,
// result rows are dropped.
bool CSQLiteDatabase::Execute(const std::string& sql, std::string& error) {
    return ExecuteWithCallback(sql, error, nullptr, nullptr);
}

// Does nothing when already closed, so Open and the destructor call it without a check.
bool CSQLiteDatabase::Close() {
    if (m_handle != nullptr) {
        sqlite3_close(m_handle);
        m_handle = nullptr;
        m_inTransaction = 0;
    }
    return true;
}

bool CSQLiteDatabase::IsConnected() {
    return m_handle != nullptr;
}

bool CSQLiteDatabase::Open(const std::string& database, const std::string& /*user*/,
                           const std::string& /*password*/, std::string& error) {
    // The old connection goes first, so a failed Open leaves the object disconnected rather than
    // on the previous file.
    Close();
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(LibraryFileName(database).c_str(), &handle,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and it has to be closed to
        // free its memory.
        if (handle != nullptr) {
            sqlite3_close(handle);
        }
        error = "Failed to open database";
        return false;
    }
    m_handle = handle;
    return true;
}

bool CSQLiteDatabase::BeginTransaction(std::string& error) {
    if (m_handle == nullptr) {
        error = kNotConnected;
        return false;
    }
    m_inTransaction = Execute("begin transaction;", error) ? 1 : 0;
    return m_inTransaction != 0;
}

bool CSQLiteDatabase::CommitTransaction(std::string& error) {
    return EndWithScript("commit;", error);
}

bool CSQLiteDatabase::RollbackTransaction(std::string& error) {
    return EndWithScript("rollback;", error);
}

bool CSQLiteDatabase::EndWithScript(const char* script, std::string& error) {
    if (m_handle == nullptr) {
        error = kNotConnected;
        return false;
    }
    if (m_inTransaction == 0) {
        error = "No transaction started";
        return false;
    }
    // The flag stays set when the script fails, so a commit refused because of a lock can be tried
    // again or rolled back.
    if (!Execute(script, error)) {
        return false;
    }
    m_inTransaction = 0;
    return true;
}

bool CSQLiteDatabase::BeginWriteTransaction(const char* /*statement*/, std::string& error) {
    if (!Execute("begin transaction;", error)) {
        return false;
    }
    m_inTransaction = 1;
    return true;
}

bool CSQLiteDatabase::IsNetwork() {
    return false;
}
