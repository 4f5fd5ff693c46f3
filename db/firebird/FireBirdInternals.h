#pragma once

// What the Firebird backend's own files share of the client library: its
// declarations, the backend's constants, and the handles that the public
// headers only name. Only the backend's .cpp files include this, since it
// brings ibase.h.
#include <ibase.h>

// Every library call gets a status vector of its own.
const int kStatusLength = 20;
typedef ISC_STATUS StatusVector[kStatusLength];

// Every statement is sent in SQL dialect 1.
const unsigned short kDialect = 1;
// BLOBs are written and read in segments of at most this many bytes.
const unsigned short kSegmentSize = 1024;

// The attachment and the transaction of a CFireBirdDatabase; 0 when none.
struct FireBirdHandles {
    isc_db_handle database = 0;
    isc_tr_handle transaction = 0;
};

// The statement of a CFireBirdRecordset, 0 when none, and its output
// descriptor from calloc, null when none.
struct FireBirdStatement {
    isc_stmt_handle handle = 0;
    XSQLDA* descriptor = nullptr;
};
