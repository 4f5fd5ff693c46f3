#pragma once

#include <ibase.h>

// A zeroed descriptor of version 1 with room for `entries` columns or
// parameters, taken with calloc; the caller frees it. Null when memory is out.
// Only the backend's own .cpp files include this, since it brings ibase.h.
XSQLDA* NewDescriptor(short entries);
