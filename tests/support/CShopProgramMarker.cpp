/*
 * Creates a named semaphore whose mere existence is the signal; its count is never used.
 */
#include "tests/support/CShopProgramMarker.h"

#include <fcntl.h>
#include <semaphore.h>

#include <cerrno>
#include <cstring>

namespace {

const char kMarkerName[] = "/Local\\{08D810C7-0AA9-402f-A776-E898EB940470}";

}  // namespace

CShopProgramMarker::CShopProgramMarker() {
    // Without O_EXCL, a semaphore that already has this name is opened and counts as created.
    sem_t* semaphore = ::sem_open(kMarkerName, O_CREAT, 0600, 0);
    if (semaphore == SEM_FAILED) {
        m_error = std::strerror(errno);
        return;
    }
    ::sem_close(semaphore);
    // The name outlives the closed handle and stays until sem_unlink.
    m_created = true;
}

CShopProgramMarker::~CShopProgramMarker() {
    if (m_created) {
        ::sem_unlink(kMarkerName);
    }
}
