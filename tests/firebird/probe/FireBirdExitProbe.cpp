// Usage: firebird_exit_probe CONNECTION USER PASSWORD MODE [SERVER_PID SERVER_PORT]
// MODE "attached": leave the connection attached; "transaction": leave a
// transaction with a written row open too; "stopped-server": as
// "transaction", then stop the server (SIGTERM to SERVER_PID, wait until
// that process has ended and SERVER_PORT refuses) and try one more query. The connection object is
// destroyed at exit, as the window destroys its own.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "db/firebird/CFireBirdDatabase.h"
#include "tests/firebird/server/PortAcceptsConnections.h"

namespace {

const auto kServerEndTimeout = std::chrono::seconds(60);

// The server is the test's child, not ours, so it cannot be waited for: it
// has ended once /proc no longer shows it or shows it as a zombie that its
// parent has yet to reap. A closed port alone comes before the server has
// dropped its attachments.
bool ProcessHasEnded(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!stat || !std::getline(stat, line)) {
        return true;
    }
    const std::size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos || nameEnd + 2 >= line.size()) {
        return false;
    }
    const char state = line[nameEnd + 2];
    return state == 'Z' || state == 'X';
}

bool StopServer(pid_t pid, int port) {
    if (kill(pid, SIGTERM) != 0) {
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + kServerEndTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (ProcessHasEnded(pid) && !PortAcceptsConnections(port)) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5 && argc != 7) {
        std::fprintf(stderr, "usage: %s CONNECTION USER PASSWORD MODE [PID PORT]\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[4];
    std::unique_ptr<CFireBirdDatabase> database(new CFireBirdDatabase());
    std::string error;
    if (!database->Open(argv[1], argv[2], argv[3], error)) {
        std::fprintf(stderr, "open: %s\n", error.c_str());
        return 3;
    }
    if (mode == "attached") {
        return 0;
    }
    if (!database->Execute("RECREATE TABLE probe_rows (id INTEGER)", error) ||
        !database->BeginTransaction(error) ||
        !database->Execute("INSERT INTO probe_rows (id) VALUES (1)", error)) {
        std::fprintf(stderr, "write: %s\n", error.c_str());
        return 4;
    }
    if (mode == "stopped-server") {
        if (argc != 7 || !StopServer(std::atoi(argv[5]), std::atoi(argv[6]))) {
            std::fprintf(stderr, "cannot stop the server\n");
            return 5;
        }
        std::unique_ptr<CAbstractRecordset> recordset;
        if (database->OpenRecordset("SELECT 1 FROM RDB$DATABASE", error, recordset)) {
            std::fprintf(stderr, "a query on a stopped server succeeded\n");
            return 6;
        }
        std::printf("query: %s\n", error.c_str());
    }
    return 0;
}
