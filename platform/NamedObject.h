#pragma once

#include <string>

// True when a kernel object of that name exists and may be opened. Creates
// nothing. On Windows: OpenMutexA with SYNCHRONIZE access. Elsewhere: a POSIX
// named semaphore "/" + name.
bool NamedObjectExists(const std::string& name);
