#pragma once

#include <string>

#include "tests/firebird/server/CFireBirdTestServer.h"

class CFireBirdDatabase;

// The one server of a test executable, started by the first test that needs
// it. A failed start is remembered and given to every later caller.
bool StartSharedTestServer(std::string& error);
CFireBirdTestServer& SharedTestServer();
void StopSharedTestServer();

// Opens `database` on the shared server's shop database.
bool ConnectToSharedTestServer(CFireBirdDatabase& database, std::string& error);
// The first column of the first row of `sql`, read through an attachment of
// its own, so only committed rows count; "no row", or a text that says what
// failed, otherwise.
std::string CommittedScalarOnSharedTestServer(const std::string& sql);
