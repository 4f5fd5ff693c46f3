// Usage: firebird_exit_probe CONNECTION USER PASSWORD MODE [SERVER_PID SERVER_PORT]
// MODE "attached": leave the connection attached; "transaction": leave a
// transaction with a written row open too; "stopped-server": as
// "transaction", then stop the server (SIGTERM to SERVER_PID, wait until
// SERVER_PORT refuses) and try one more query. The connection object is
// destroyed at exit, as the window destroys its own.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "db/firebird/CFireBirdDatabase.h"
#include "tests/firebird/server/PortAcceptsConnections.h"

namespace {

bool StopServer(pid_t pid, int port) {
    kill(pid, SIGTERM);
    for (int i = 0; i < 500; ++i) {
        if (!PortAcceptsConnections(port)) {
            // The port closes before the server has dropped every attachment.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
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
