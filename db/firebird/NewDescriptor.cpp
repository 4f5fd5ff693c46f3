/*
 * Allocates a zeroed XSQLDA and sets its version and capacity, leaving sqld at 0.
 */
#include "db/firebird/NewDescriptor.h"

#include <cstdlib>

XSQLDA* NewDescriptor(short entries) {
    XSQLDA* descriptor = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(entries)));
    if (descriptor != nullptr) {
        descriptor->version = SQLDA_VERSION1;
        descriptor->sqln = entries;
    }
    return descriptor;
}
