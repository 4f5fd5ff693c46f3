/*
 * Asks the system whether a named marker exists by opening it and closing it again at once, so the
 * probe neither creates the object nor keeps it alive.
 */
#include "platform/NamedObject.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <semaphore.h>
#endif

#ifdef _WIN32
bool NamedObjectExists(const std::string& name) {
    HANDLE mutex = ::OpenMutexA(SYNCHRONIZE, FALSE, name.c_str());
    // Any failure to open counts as absent, a refused access too.
    if (mutex == nullptr) {
        return false;
    }
    ::CloseHandle(mutex);
    return true;
}
#else
bool NamedObjectExists(const std::string& name) {
    // Opened without O_CREAT, so a missing semaphore stays missing.
    sem_t* semaphore = ::sem_open(("/" + name).c_str(), 0);
    if (semaphore == SEM_FAILED) {
        return false;
    }
    ::sem_close(semaphore);
    return true;
}
#endif
