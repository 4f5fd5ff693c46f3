/*
 * Checks NamedObjectExists against real POSIX semaphores: it has to find one that exists, and
 * neither create nor remove anything by asking. The process id and the test's name go into the
 * semaphore's name, so runs side by side do not meet.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <semaphore.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/NamedObject.h"

namespace {

class NamedObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_name = "zolvand-test-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }
    // Clears up after a test that stopped at a failed assertion; when nothing is left, the call
    // just fails.
    void TearDown() override { ::sem_unlink(("/" + m_name).c_str()); }

    bool SemaphoreIsThere() const {
        // Without O_CREAT this opens an existing semaphore only, so the probe itself cannot create
        // one.
        sem_t* probe = ::sem_open(("/" + m_name).c_str(), 0);
        if (probe == SEM_FAILED) {
            return false;
        }
        ::sem_close(probe);
        return true;
    }

    std::string m_name;
};

TEST_F(NamedObjectTest, MissingObjectIsReportedAndNotCreated) {
    ASSERT_FALSE(SemaphoreIsThere());
    EXPECT_FALSE(NamedObjectExists(m_name));
    EXPECT_FALSE(SemaphoreIsThere());
    // On Linux a named semaphore shows up as a file under /dev/shm with the prefix "sem.".
    EXPECT_FALSE(std::filesystem::exists("/dev/shm/sem." + m_name));
}

TEST_F(NamedObjectTest, ExistingObjectIsFoundAndLeftInPlace) {
    sem_t* marker = ::sem_open(("/" + m_name).c_str(), O_CREAT | O_EXCL, 0600, 0);
    ASSERT_NE(marker, SEM_FAILED);
    EXPECT_TRUE(NamedObjectExists(m_name));
    // Asked twice, because the first query must not use the semaphore up.
    EXPECT_TRUE(NamedObjectExists(m_name));
    EXPECT_TRUE(SemaphoreIsThere());
    ::sem_close(marker);
    EXPECT_TRUE(NamedObjectExists(m_name)) << "a closed semaphore lives until unlinked";
    ASSERT_EQ(::sem_unlink(("/" + m_name).c_str()), 0);
    EXPECT_FALSE(NamedObjectExists(m_name));
}

TEST_F(NamedObjectTest, NamesNoSemaphoreCanHaveGiveFalse) {
    // An empty name, an inner slash, 300 characters where a file name may have 255, and a trailing
    // slash.
    const std::string names[] = {"", "a/b", std::string(300, 'n'), m_name + "/"};
    for (const std::string& name : names) {
        EXPECT_FALSE(NamedObjectExists(name)) << name;
    }
}

}  // namespace
