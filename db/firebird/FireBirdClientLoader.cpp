// The Windows build links no Firebird client: a shop that works on its local
// file needs nothing beside Zolvand.exe. Every client function the backend
// calls is defined here, with ibase.h's own declaration, and forwards to the
// same function of fbclient.dll, loaded on first use. Without the library
// each call fails with a status vector that names it, so the backend's own
// error path shows the user why network mode cannot work.
#include <windows.h>

#include <ibase.h>

#include <algorithm>
#include <array>
#include <cstdarg>
#include <cstring>
#include <map>
#include <string>

namespace {

const char kClientLibrary[] = "fbclient.dll";
const char kClientMissing[] =
    "Не найдена библиотека fbclient.dll: для работы с сервером Firebird она должна лежать рядом "
    "с программой";

struct LoadedClient {
    HMODULE library;
    // GetLastError of the failed load; 0 when loaded.
    DWORD error;
    // Why network mode cannot work without it, in the tool's words.
    std::string failure;
};

// Only the application's folder and the system folders: a fbclient.dll in
// the current folder or on PATH is not the one the shop program uses. A
// Windows without that search (7 before its update) loads it the old way.
LoadedClient LoadClient() {
    LoadedClient client = {
        LoadLibraryExA(kClientLibrary, nullptr, LOAD_LIBRARY_SEARCH_DEFAULT_DIRS), 0, ""};
    if (client.library == nullptr && GetLastError() == ERROR_INVALID_PARAMETER) {
        client.library = LoadLibraryA(kClientLibrary);
    }
    if (client.library != nullptr) {
        return client;
    }
    client.error = GetLastError();
    if (client.error == ERROR_MOD_NOT_FOUND) {
        client.failure = kClientMissing;
    } else {
        // Most often the 32-bit client of a 32-bit shop program: this program
        // is 64-bit and can load only a 64-bit library.
        client.failure =
            "Не удалось загрузить библиотеку fbclient.dll (ошибка " + std::to_string(client.error) +
            "): для работы с сервером Firebird рядом с программой должна лежать 64-разрядная "
            "библиотека клиента Firebird";
    }
    return client;
}

const LoadedClient& Client() {
    static const LoadedClient client = LoadClient();
    return client;
}

HMODULE ClientLibrary() {
    return Client().library;
}

const char* MissingFunctionText(const char* name) {
    static std::map<std::string, std::string> texts;
    std::string& text = texts[name];
    if (text.empty()) {
        text = std::string("В библиотеке fbclient.dll нет функции ") + name +
               ", без которой программа не может работать с сервером Firebird";
    }
    return text.c_str();
}

template <typename Function>
Function* ClientFunction(const char* name) {
    const HMODULE library = ClientLibrary();
    if (library == nullptr) {
        return nullptr;
    }
    // Through void (*)(), which converts to any function type without a warning.
    return reinterpret_cast<Function*>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

// A status vector of the loader's own: one interpreted text, which
// InterpretOwnStatus gives back even when the library is not there.
ISC_STATUS FailWithoutClient(ISC_STATUS* status, const char* name) {
    const char* text =
        ClientLibrary() == nullptr ? Client().failure.c_str() : MissingFunctionText(name);
    status[0] = isc_arg_gds;
    status[1] = isc_unavailable;
    status[2] = isc_arg_interpreted;
    status[3] = reinterpret_cast<ISC_STATUS>(text);
    status[4] = isc_arg_end;
    return status[1];
}

bool IsOwnStatus(const ISC_STATUS* status) {
    return status[0] == isc_arg_gds && status[1] == isc_unavailable &&
           status[2] == isc_arg_interpreted;
}

// Copies the loader's text into `buffer` and moves the cursor past it.
ISC_LONG InterpretOwnStatus(ISC_SCHAR* buffer, unsigned int length, const ISC_STATUS** cursor) {
    const char* text = reinterpret_cast<const char*>((*cursor)[3]);
    const std::size_t size = std::min<std::size_t>(std::strlen(text), length - 1);
    std::memcpy(buffer, text, size);
    buffer[size] = '\0';
    *cursor += 4;
    return static_cast<ISC_LONG>(size);
}

template <typename Function, typename... Arguments>
ISC_STATUS Forward(Function* function, const char* name, ISC_STATUS* status,
                   Arguments... arguments) {
    if (function == nullptr) {
        return FailWithoutClient(status, name);
    }
    return function(status, arguments...);
}

// One database of a transaction, as isc_start_multiple takes it.
struct TransactionDatabase {
    isc_db_handle* database;
    int parametersLength;
    const ISC_SCHAR* parameters;
};

const short kMostDatabasesInATransaction = 16;

}  // namespace

#define ZOLVAND_CLIENT_FUNCTION(name) \
    static decltype(&name) const function = ClientFunction<decltype(name)>(#name)

ISC_STATUS ISC_EXPORT isc_attach_database(ISC_STATUS* status, short nameLength,
                                          const ISC_SCHAR* name, isc_db_handle* database,
                                          short parametersLength, const ISC_SCHAR* parameters) {
    ZOLVAND_CLIENT_FUNCTION(isc_attach_database);
    return Forward(function, "isc_attach_database", status, nameLength, name, database,
                   parametersLength, parameters);
}

ISC_STATUS ISC_EXPORT isc_detach_database(ISC_STATUS* status, isc_db_handle* database) {
    ZOLVAND_CLIENT_FUNCTION(isc_detach_database);
    return Forward(function, "isc_detach_database", status, database);
}

ISC_STATUS ISC_EXPORT isc_start_multiple(ISC_STATUS* status, isc_tr_handle* transaction,
                                         short count, void* databases) {
    ZOLVAND_CLIENT_FUNCTION(isc_start_multiple);
    return Forward(function, "isc_start_multiple", status, transaction, count, databases);
}

// The library's variadic entry cannot be forwarded as it is: its databases
// are handed on as the array isc_start_multiple takes.
ISC_STATUS ISC_EXPORT_VARARG isc_start_transaction(ISC_STATUS* status, isc_tr_handle* transaction,
                                                   short count, ...) {
    std::array<TransactionDatabase, kMostDatabasesInATransaction> databases{};
    const short taken = count < 0 ? 0 : std::min(count, kMostDatabasesInATransaction);
    va_list arguments;
    va_start(arguments, count);
    for (short i = 0; i < taken; ++i) {
        databases[i].database = va_arg(arguments, isc_db_handle*);
        databases[i].parametersLength = va_arg(arguments, int);
        databases[i].parameters = va_arg(arguments, const ISC_SCHAR*);
    }
    va_end(arguments);
    return isc_start_multiple(status, transaction, taken, databases.data());
}

ISC_STATUS ISC_EXPORT isc_commit_transaction(ISC_STATUS* status, isc_tr_handle* transaction) {
    ZOLVAND_CLIENT_FUNCTION(isc_commit_transaction);
    return Forward(function, "isc_commit_transaction", status, transaction);
}

ISC_STATUS ISC_EXPORT isc_rollback_transaction(ISC_STATUS* status, isc_tr_handle* transaction) {
    ZOLVAND_CLIENT_FUNCTION(isc_rollback_transaction);
    return Forward(function, "isc_rollback_transaction", status, transaction);
}

ISC_STATUS ISC_EXPORT isc_dsql_allocate_statement(ISC_STATUS* status, isc_db_handle* database,
                                                  isc_stmt_handle* statement) {
    ZOLVAND_CLIENT_FUNCTION(isc_dsql_allocate_statement);
    return Forward(function, "isc_dsql_allocate_statement", status, database, statement);
}

ISC_STATUS ISC_EXPORT isc_dsql_prepare(ISC_STATUS* status, isc_tr_handle* transaction,
                                       isc_stmt_handle* statement, unsigned short length,
                                       const ISC_SCHAR* sql, unsigned short dialect,
                                       XSQLDA* descriptor) {
    ZOLVAND_CLIENT_FUNCTION(isc_dsql_prepare);
    return Forward(function, "isc_dsql_prepare", status, transaction, statement, length, sql,
                   dialect, descriptor);
}

ISC_STATUS ISC_EXPORT isc_dsql_describe(ISC_STATUS* status, isc_stmt_handle* statement,
                                        unsigned short version, XSQLDA* descriptor) {
    ZOLVAND_CLIENT_FUNCTION(isc_dsql_describe);
    return Forward(function, "isc_dsql_describe", status, statement, version, descriptor);
}

ISC_STATUS ISC_EXPORT isc_dsql_describe_bind(ISC_STATUS* status, isc_stmt_handle* statement,
                                             unsigned short version, XSQLDA* descriptor) {
    ZOLVAND_CLIENT_FUNCTION(isc_dsql_describe_bind);
    return Forward(function, "isc_dsql_describe_bind", status, statement, version, descriptor);
}

ISC_STATUS ISC_EXPORT isc_dsql_execute(ISC_STATUS* status, isc_tr_handle* transaction,
                                       isc_stmt_handle* statement, unsigned short version,
                                       const XSQLDA* descriptor) {
    ZOLVAND_CLIENT_FUNCTION(isc_dsql_execute);
    return Forward(function, "isc_dsql_execute", status, transaction, statement, version,
                   descriptor);
}

ISC_STATUS ISC_EXPORT isc_dsql_execute_immediate(ISC_STATUS* status, isc_db_handle* database,
                                                 isc_tr_handle* transaction, unsigned short length,
                                                 const ISC_SCHAR* sql, unsigned short dialect,
                                                 const XSQLDA* descriptor) {
    ZOLVAND_CLIENT_FUNCTION(isc_dsql_execute_immediate);
    return Forward(function, "isc_dsql_execute_immediate", status, database, transaction, length,
                   sql, dialect, descriptor);
}

ISC_STATUS ISC_EXPORT isc_dsql_fetch(ISC_STATUS* status, isc_stmt_handle* statement,
                                     unsigned short version, const XSQLDA* descriptor) {
    ZOLVAND_CLIENT_FUNCTION(isc_dsql_fetch);
    return Forward(function, "isc_dsql_fetch", status, statement, version, descriptor);
}

ISC_STATUS ISC_EXPORT isc_dsql_free_statement(ISC_STATUS* status, isc_stmt_handle* statement,
                                              unsigned short option) {
    ZOLVAND_CLIENT_FUNCTION(isc_dsql_free_statement);
    return Forward(function, "isc_dsql_free_statement", status, statement, option);
}

ISC_STATUS ISC_EXPORT isc_create_blob2(ISC_STATUS* status, isc_db_handle* database,
                                       isc_tr_handle* transaction, isc_blob_handle* blob,
                                       ISC_QUAD* blobId, short parametersLength,
                                       const ISC_SCHAR* parameters) {
    ZOLVAND_CLIENT_FUNCTION(isc_create_blob2);
    return Forward(function, "isc_create_blob2", status, database, transaction, blob, blobId,
                   parametersLength, parameters);
}

ISC_STATUS ISC_EXPORT isc_put_segment(ISC_STATUS* status, isc_blob_handle* blob,
                                      unsigned short length, const ISC_SCHAR* segment) {
    ZOLVAND_CLIENT_FUNCTION(isc_put_segment);
    return Forward(function, "isc_put_segment", status, blob, length, segment);
}

ISC_STATUS ISC_EXPORT isc_open_blob2(ISC_STATUS* status, isc_db_handle* database,
                                     isc_tr_handle* transaction, isc_blob_handle* blob,
                                     ISC_QUAD* blobId, ISC_USHORT parametersLength,
                                     const ISC_UCHAR* parameters) {
    ZOLVAND_CLIENT_FUNCTION(isc_open_blob2);
    return Forward(function, "isc_open_blob2", status, database, transaction, blob, blobId,
                   parametersLength, parameters);
}

ISC_STATUS ISC_EXPORT isc_get_segment(ISC_STATUS* status, isc_blob_handle* blob,
                                      unsigned short* actualLength, unsigned short bufferLength,
                                      ISC_SCHAR* buffer) {
    ZOLVAND_CLIENT_FUNCTION(isc_get_segment);
    return Forward(function, "isc_get_segment", status, blob, actualLength, bufferLength, buffer);
}

ISC_STATUS ISC_EXPORT isc_close_blob(ISC_STATUS* status, isc_blob_handle* blob) {
    ZOLVAND_CLIENT_FUNCTION(isc_close_blob);
    return Forward(function, "isc_close_blob", status, blob);
}

ISC_LONG ISC_EXPORT fb_interpret(ISC_SCHAR* buffer, unsigned int length,
                                 const ISC_STATUS** cursor) {
    if (length == 0 || cursor == nullptr || *cursor == nullptr) {
        return 0;
    }
    if (IsOwnStatus(*cursor)) {
        return InterpretOwnStatus(buffer, length, cursor);
    }
    ZOLVAND_CLIENT_FUNCTION(fb_interpret);
    return function != nullptr ? function(buffer, length, cursor) : 0;
}

#undef ZOLVAND_CLIENT_FUNCTION
