#pragma once

#include <sys/types.h>

#include <map>
#include <string>

// A private Firebird SuperServer for tests and benchmarks: its configuration,
// security database, lock folder and the shop database (alias Kelvora,
// dialect 1, WIN1251) live in a fresh temporary folder; it listens only on
// 127.0.0.1 on a free port, with a SYSDBA password made up for the run.
// It dies with the process that started it, however that process ends.
class CFireBirdTestServer {
public:
    CFireBirdTestServer();
    virtual ~CFireBirdTestServer();

    virtual bool Start(std::string& error);
    // SIGTERM, then SIGKILL when the server has not gone after a while; the
    // folder is removed.
    virtual void Stop();
    virtual bool IsRunning();

    int Port() const { return m_port; }
    pid_t Pid() const { return m_pid; }
    const std::string& Folder() const { return m_folder; }
    std::string User() const { return "SYSDBA"; }
    const std::string& Password() const { return m_password; }
    // What shop.ini's "FIREBIRD SERVER ADDRESS" holds to reach this server.
    std::string Address() const;
    std::string ConnectionText() const;

    // The server's own isql on the shop database over the network, fed a
    // script file; `output` is what it printed.
    virtual bool RunIsqlScript(const std::string& scriptPath, std::string& output,
                               std::string& error);

    CFireBirdTestServer(const CFireBirdTestServer&) = delete;
    CFireBirdTestServer& operator=(const CFireBirdTestServer&) = delete;

private:
    bool MakeFolder(std::string& error);
    bool WriteConfiguration(std::string& error);
    bool CreateDatabases(std::string& error);
    bool Launch(std::string& error);
    bool WaitUntilListening(std::string& error);
    bool RunEmbeddedIsql(const std::string& script, std::string& error);
    std::map<std::string, std::string> ServerEnvironment() const;
    std::string ServerLog() const;

    int m_port;
    pid_t m_pid;
    std::string m_folder;
    std::string m_password;
};
