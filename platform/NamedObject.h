#pragma once

#include <string>

// True when a kernel object of that name exists and may be opened. Creates
// nothing. On Windows: OpenMutexA with SYNCHRONIZE access and no handle
// inheritance. Elsewhere the marker of the shop program is the POSIX named
// semaphore "/" + name (on Linux visible under /dev/shm as sem.<name>); a
// name the system cannot take as a semaphore name gives false.
bool NamedObjectExists(const std::string& name);
