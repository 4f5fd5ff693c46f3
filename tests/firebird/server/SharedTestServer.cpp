#include "tests/firebird/server/SharedTestServer.h"

namespace {

std::string& StartFailure() {
    static std::string failure;
    return failure;
}

}  // namespace

CFireBirdTestServer& SharedTestServer() {
    static CFireBirdTestServer server;
    return server;
}

bool StartSharedTestServer(std::string& error) {
    if (!StartFailure().empty()) {
        error = StartFailure();
        return false;
    }
    if (SharedTestServer().IsRunning()) {
        return true;
    }
    std::string failure;
    if (!SharedTestServer().Start(failure)) {
        StartFailure() = "cannot start the private Firebird server: " + failure;
        error = StartFailure();
        return false;
    }
    return true;
}

void StopSharedTestServer() {
    SharedTestServer().Stop();
}
