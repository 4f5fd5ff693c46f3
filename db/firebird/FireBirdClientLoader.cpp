// The Windows build's Firebird client functions, until the client library is
// loaded at run time: every call fails with one status, so network mode
// reports a clear reason instead of the program failing to link.
#include <ibase.h>
#include <iberror.h>

#include <cstdarg>
#include <cstring>

namespace {

const char kUnavailable[] = "The Firebird client library is not available";

ISC_STATUS Fail(ISC_STATUS* status) {
    if (status != nullptr) {
        status[0] = isc_arg_gds;
        status[1] = isc_unavailable;
        status[2] = isc_arg_end;
    }
    return isc_unavailable;
}

}  // namespace

ISC_STATUS ISC_EXPORT isc_attach_database(ISC_STATUS* status, short, const ISC_SCHAR*,
                                          isc_db_handle*, short, const ISC_SCHAR*) {
    return Fail(status);
}

ISC_STATUS ISC_EXPORT isc_detach_database(ISC_STATUS* status, isc_db_handle*) {
    return Fail(status);
}

ISC_STATUS ISC_EXPORT_VARARG isc_start_transaction(ISC_STATUS* status, isc_tr_handle*, short, ...) {
    return Fail(status);
}

ISC_STATUS ISC_EXPORT isc_commit_transaction(ISC_STATUS* status, isc_tr_handle*) {
    return Fail(status);
}

ISC_STATUS ISC_EXPORT isc_rollback_transaction(ISC_STATUS* status, isc_tr_handle*) {
    return Fail(status);
}

ISC_STATUS ISC_EXPORT isc_dsql_allocate_statement(ISC_STATUS* status, isc_db_handle*,
                                                  isc_stmt_handle*) {
    return Fail(status);
}

ISC_STATUS ISC_EXPORT isc_dsql_prepare(ISC_STATUS* status, isc_tr_handle*, isc_stmt_handle*,
                                       unsigned short, const ISC_SCHAR*, unsigned short, XSQLDA*) {
    return Fail(status);
}

ISC_STATUS ISC_EXPORT isc_dsql_describe(ISC_STATUS* status, isc_stmt_handle*, unsigned short,
                                        XSQLDA*) {
    return Fail(status);
}

ISC_STATUS ISC_EXPORT isc_dsql_describe_bind(ISC_STATUS* status, isc_stmt_handle*, unsigned short,
                                             XSQLDA*) {
    return Fail(status);
}

ISC_STATUS ISC_EXPORT isc_dsql_execute(ISC_STATUS* status, isc_tr_handle*, isc_stmt_handle*,
                                       unsigned short, const XSQLDA*) {
    return Fail(status);
}

ISC_STATUS ISC_EXPORT isc_dsql_execute_immediate(ISC_STATUS* status, isc_db_handle*, isc_tr_handle*,
                                                 unsigned short, const ISC_SCHAR*, unsigned short,
                                                 const XSQLDA*) {
    return Fail(status);
}

ISC_STATUS ISC_EXPORT isc_dsql_fetch(ISC_STATUS* status, isc_stmt_handle*, unsigned short,
                                     const XSQLDA*) {
    return Fail(status);
}

ISC_STATUS ISC_EXPORT isc_dsql_free_statement(ISC_STATUS* status, isc_stmt_handle*,
                                              unsigned short) {
    return Fail(status);
}

ISC_STATUS ISC_EXPORT isc_create_blob2(ISC_STATUS* status, isc_db_handle*, isc_tr_handle*,
                                       isc_blob_handle*, ISC_QUAD*, short, const ISC_SCHAR*) {
    return Fail(status);
}

ISC_STATUS ISC_EXPORT isc_put_segment(ISC_STATUS* status, isc_blob_handle*, unsigned short,
                                      const ISC_SCHAR*) {
    return Fail(status);
}

ISC_STATUS ISC_EXPORT isc_open_blob2(ISC_STATUS* status, isc_db_handle*, isc_tr_handle*,
                                     isc_blob_handle*, ISC_QUAD*, ISC_USHORT, const ISC_UCHAR*) {
    return Fail(status);
}

ISC_STATUS ISC_EXPORT isc_get_segment(ISC_STATUS* status, isc_blob_handle*, unsigned short*,
                                      unsigned short, ISC_SCHAR*) {
    return Fail(status);
}

ISC_STATUS ISC_EXPORT isc_close_blob(ISC_STATUS* status, isc_blob_handle*) {
    return Fail(status);
}

// One message for the one status the functions above leave.
ISC_LONG ISC_EXPORT fb_interpret(ISC_SCHAR* buffer, unsigned int size, const ISC_STATUS** status) {
    if (status == nullptr || *status == nullptr || (*status)[0] != isc_arg_gds ||
        (*status)[1] == 0 || size == 0) {
        return 0;
    }
    std::strncpy(buffer, kUnavailable, size - 1);
    buffer[size - 1] = '\0';
    *status += 2;
    return static_cast<ISC_LONG>(std::strlen(buffer));
}
