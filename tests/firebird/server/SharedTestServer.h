#pragma once

#include <string>

#include "tests/firebird/server/CFireBirdTestServer.h"

// The one server of a test executable, started by the first test that needs
// it. A failed start is remembered and given to every later caller.
bool StartSharedTestServer(std::string& error);
CFireBirdTestServer& SharedTestServer();
void StopSharedTestServer();
