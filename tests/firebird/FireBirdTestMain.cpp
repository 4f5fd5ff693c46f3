#include <gtest/gtest.h>

#include "tests/firebird/server/SharedTestServer.h"

namespace {

// Stops the shared server when the tests end, pass or fail.
class SharedServerEnvironment : public ::testing::Environment {
public:
    void TearDown() override { StopSharedTestServer(); }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new SharedServerEnvironment);
    return RUN_ALL_TESTS();
}
