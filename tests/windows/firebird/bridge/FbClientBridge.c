/* A stand-in for fbclient.dll in the tests under Wine, where no Windows
 * Firebird client exists: a Winelib DLL whose exports (fbclient.def) are
 * the Windows calls of the client functions the backend uses, each handed to
 * the same function of the Linux client library. The types of ibase.h have
 * the same sizes on 64-bit Windows and 64-bit Linux, so arguments pass as
 * they are; only the calling convention changes. */
/* winegcc announces Windows, which would make ibase.h declare the Linux
 * library's functions with the Windows calling convention. */
#undef WIN32
#undef _WIN32
#undef __WIN32__
#include <ibase.h>

#define WINDOWS_CALL __attribute__((ms_abi))

#define BRIDGE(name, parameters, arguments)            \
    ISC_STATUS WINDOWS_CALL bridge_##name parameters { \
        return name arguments;                         \
    }

BRIDGE(isc_attach_database,
       (ISC_STATUS * s, short l, const ISC_SCHAR* n, isc_db_handle* d, short pl,
        const ISC_SCHAR* p),
       (s, l, n, d, pl, p))
BRIDGE(isc_detach_database, (ISC_STATUS * s, isc_db_handle* d), (s, d))
BRIDGE(isc_start_multiple, (ISC_STATUS * s, isc_tr_handle* t, short c, void* v), (s, t, c, v))
BRIDGE(isc_commit_transaction, (ISC_STATUS * s, isc_tr_handle* t), (s, t))
BRIDGE(isc_rollback_transaction, (ISC_STATUS * s, isc_tr_handle* t), (s, t))
BRIDGE(isc_dsql_allocate_statement, (ISC_STATUS * s, isc_db_handle* d, isc_stmt_handle* h),
       (s, d, h))
BRIDGE(isc_dsql_prepare,
       (ISC_STATUS * s, isc_tr_handle* t, isc_stmt_handle* h, unsigned short l, const ISC_SCHAR* q,
        unsigned short d, XSQLDA* x),
       (s, t, h, l, q, d, x))
BRIDGE(isc_dsql_describe, (ISC_STATUS * s, isc_stmt_handle* h, unsigned short v, XSQLDA* x),
       (s, h, v, x))
BRIDGE(isc_dsql_describe_bind, (ISC_STATUS * s, isc_stmt_handle* h, unsigned short v, XSQLDA* x),
       (s, h, v, x))
BRIDGE(isc_dsql_execute,
       (ISC_STATUS * s, isc_tr_handle* t, isc_stmt_handle* h, unsigned short v, const XSQLDA* x),
       (s, t, h, v, x))
BRIDGE(isc_dsql_execute_immediate,
       (ISC_STATUS * s, isc_db_handle* d, isc_tr_handle* t, unsigned short l, const ISC_SCHAR* q,
        unsigned short dialect, const XSQLDA* x),
       (s, d, t, l, q, dialect, x))
BRIDGE(isc_dsql_fetch, (ISC_STATUS * s, isc_stmt_handle* h, unsigned short v, const XSQLDA* x),
       (s, h, v, x))
BRIDGE(isc_dsql_free_statement, (ISC_STATUS * s, isc_stmt_handle* h, unsigned short o), (s, h, o))
BRIDGE(isc_create_blob2,
       (ISC_STATUS * s, isc_db_handle* d, isc_tr_handle* t, isc_blob_handle* b, ISC_QUAD* id,
        short pl, const ISC_SCHAR* p),
       (s, d, t, b, id, pl, p))
BRIDGE(isc_put_segment, (ISC_STATUS * s, isc_blob_handle* b, unsigned short l, const ISC_SCHAR* p),
       (s, b, l, p))
BRIDGE(isc_open_blob2,
       (ISC_STATUS * s, isc_db_handle* d, isc_tr_handle* t, isc_blob_handle* b, ISC_QUAD* id,
        ISC_USHORT pl, const ISC_UCHAR* p),
       (s, d, t, b, id, pl, p))
BRIDGE(isc_get_segment,
       (ISC_STATUS * s, isc_blob_handle* b, unsigned short* a, unsigned short l, ISC_SCHAR* p),
       (s, b, a, l, p))
BRIDGE(isc_close_blob, (ISC_STATUS * s, isc_blob_handle* b), (s, b))

ISC_LONG WINDOWS_CALL bridge_fb_interpret(ISC_SCHAR* buffer, unsigned int length,
                                          const ISC_STATUS** cursor) {
    return fb_interpret(buffer, length, cursor);
}
