/*
 * Keeps one server object for the process and remembers the first failed start. Both live in
 * function-local statics, built on first use, so no other static's construction order matters.
 * StartSharedTestServer has to succeed before the connecting functions can be of use, because they
 * take the address and password from the server as it stands.
 */
#include "tests/firebird/server/SharedTestServer.h"

#include <memory>

#include "db/firebird/CFireBirdDatabase.h"

namespace {

// Empty means that no start has failed so far.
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
        // The fixed prefix keeps the stored text non-empty even when Start gives no reason, so the
        // check at the top still recognises the failure.
        StartFailure() = "cannot start the private Firebird server: " + failure;
        error = StartFailure();
        return false;
    }
    return true;
}

void StopSharedTestServer() {
    SharedTestServer().Stop();
}

bool ConnectToSharedTestServer(CFireBirdDatabase& database, std::string& error) {
    CFireBirdTestServer& server = SharedTestServer();
    return database.Open(server.ConnectionText(), server.User(), server.Password(), error);
}

std::string CommittedScalarOnSharedTestServer(const std::string& sql) {
    CFireBirdDatabase other;
    std::string error;
    if (!ConnectToSharedTestServer(other, error)) {
        return "connect failed: " + error;
    }
    std::unique_ptr<CAbstractRecordset> recordset;
    if (!other.OpenRecordset(sql, error, recordset)) {
        return "query failed: " + error;
    }
    std::string value = recordset->MoveNext() ? recordset->GetString(0) : "no row";
    // A failed read also makes MoveNext false, so "no row" is replaced here when an error was the
    // cause.
    if (recordset->IsReadFailed(error)) {
        value = "read failed: " + error;
    }
    recordset->Close();
    recordset.reset();
    other.Close();
    return value;
}
