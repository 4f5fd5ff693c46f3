/*
 * Runs a private Firebird server for tests, with its own temporary folder, configuration, security
 * database, password and loopback port. Start() makes the folder, writes the configuration,
 * creates the databases with the command-line tools, launches the server and waits for its port;
 * each step uses what the earlier ones left. A failure in these steps goes through Stop(), which
 * ends the process and deletes the folder. A non-zero m_pid stands for a child that has not been
 * reaped yet, and IsRunning() and Stop() both reset it.
 */
#include "tests/firebird/server/CFireBirdTestServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "tests/firebird/server/PortAcceptsConnections.h"
#include "tests/firebird/server/RunProcess.h"

namespace {

const char kServerBinary[] = "/usr/sbin/firebird";
const char kIsql[] = "/usr/bin/isql-fb";
const char kGfix[] = "/usr/bin/gfix";
const char kInstallFolder[] = "/usr/lib/x86_64-linux-gnu/firebird/3.0";
const auto kStartTimeout = std::chrono::seconds(15);
const auto kStopTimeout = std::chrono::seconds(5);

// Servers still running when the process exits normally are stopped here;
// a process killed outright takes its servers along by PR_SET_PDEATHSIG.
std::set<CFireBirdTestServer*>& RunningServers() {
    static std::set<CFireBirdTestServer*> servers;
    return servers;
}

void StopRunningServers() {
    // A copy is walked because Stop() erases the server from the set, which would invalidate the
    // iterator.
    const std::set<CFireBirdTestServer*> servers = RunningServers();
    for (CFireBirdTestServer* server : servers) {
        server->Stop();
    }
}

void RegisterRunning(CFireBirdTestServer* server) {
    static std::once_flag registered;
    std::call_once(registered, [] { std::atexit(StopRunningServers); });
    RunningServers().insert(server);
}

// Twenty hexadecimal digits hold no quote, so the password can go into the SQL text of
// CreateDatabases() as it is.
std::string RandomPassword() {
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string password;
    for (int i = 0; i < 20; ++i) {
        password += "0123456789abcdef"[digit(device)];
    }
    return password;
}

int FreeLoopbackPort() {
    const int sock = socket(AF_INET, SOCK_STREAM, 0);
    if (sock < 0) {
        return 0;
    }
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the kernel to pick a free port, which getsockname() then reads back. The socket
    // is closed again so that the server can bind the port; a result of 0 means failure.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    close(sock);
    return port;
}

bool WriteTextFile(const std::string& path, const std::string& text, std::string& error) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    // Closed before the check, so that an error in writing out the buffer is noticed too.
    file.close();
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool CopyRealFile(const std::string& from, const std::string& to, std::string& error) {
    std::error_code code;
    // copy_file follows a symlink, so the copy is the library itself.
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, code);
    if (code) {
        error = "cannot copy " + from + " to " + to + ": " + code.message();
        return false;
    }
    return true;
}

std::string ReadTextFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

CFireBirdTestServer::CFireBirdTestServer() : m_port(0), m_pid(0) {}

CFireBirdTestServer::~CFireBirdTestServer() {
    Stop();
}

bool CFireBirdTestServer::Start(std::string& error) {
    // A second call keeps the running server with its port and password.
    if (m_pid != 0) {
        return true;
    }
    m_password = RandomPassword();
    m_port = FreeLoopbackPort();
    if (m_port == 0) {
        error = "no free port on 127.0.0.1";
        return false;
    }
    // The order matters: the configuration lies in the folder, and the tools that create the
    // databases already read it.
    if (!MakeFolder(error) || !WriteConfiguration(error) || !CreateDatabases(error) ||
        !Launch(error)) {
        Stop();
        return false;
    }
    if (!WaitUntilListening(error)) {
        Stop();
        return false;
    }
    return true;
}

void CFireBirdTestServer::Stop() {
    if (m_pid != 0) {
        kill(m_pid, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + kStopTimeout;
        int status = 0;
        // waitpid() gives 0 only while the child still runs. After five seconds SIGKILL follows,
        // and the blocking wait then reaps the process.
        while (waitpid(m_pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(m_pid, SIGKILL);
                waitpid(m_pid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        m_pid = 0;
        RunningServers().erase(this);
    }
    // Kept apart from the process part, so the folder also goes when the start failed before the
    // launch or IsRunning() has already cleared the pid.
    if (!m_folder.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
        m_folder.clear();
    }
}

bool CFireBirdTestServer::IsRunning() {
    if (m_pid == 0) {
        return false;
    }
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) == 0) {
        return true;
    }
    // Reaped: the pid may be reused, so it is forgotten at once.
    m_pid = 0;
    RunningServers().erase(this);
    return false;
}

std::string CFireBirdTestServer::Address() const {
    return "127.0.0.1/" + std::to_string(m_port);
}

std::string CFireBirdTestServer::ConnectionText() const {
    return Address() + ":Kelvora";
}

bool CFireBirdTestServer::RunIsqlScript(const std::string& scriptPath, std::string& output,
                                        std::string& error) {
    // The account travels in the environment, so the password does not appear among the arguments.
    // With -b the script stops at its first error.
    std::map<std::string, std::string> environment = {{"ISC_USER", User()},
                                                      {"ISC_PASSWORD", m_password}};
    return RunProcess({kIsql, "-q", "-b", "-i", scriptPath, ConnectionText()}, environment, output,
                      error);
}

bool CFireBirdTestServer::MakeFolder(std::string& error) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "zolvand-firebird-XXXXXX").string();
    // mkdtemp() replaces the X characters in place, so it needs a writable buffer. m_folder is set
    // only after it succeeds, and Stop() therefore has no folder to delete if it fails.
    if (mkdtemp(&pattern[0]) == nullptr) {
        error = "cannot make a temporary folder: " + std::string(std::strerror(errno));
        return false;
    }
    m_folder = std::filesystem::absolute(pattern).string();
    std::error_code code;
    std::filesystem::create_directories(m_folder + "/lock", code);
    std::filesystem::create_directories(m_folder + "/tmp", code);
    std::filesystem::create_directories(m_folder + "/intl", code);
    if (code) {
        error = "cannot make the server's folders in " + m_folder + ": " + code.message();
        return false;
    }
    return true;
}

bool CFireBirdTestServer::WriteConfiguration(std::string& error) {
    const std::string install = kInstallFolder;
    std::ostringstream configuration;
    // A security database of its own keeps the test's account apart from those of the installed
    // server. The Srp user manager matches the plugin named when SYSDBA is created.
    configuration << "RemoteServicePort = " << m_port << "\n"
                  << "RemoteBindAddress = 127.0.0.1\n"
                  << "SecurityDatabase = " << m_folder << "/security3.fdb\n"
                  << "ServerMode = Super\n"
                  << "AuthServer = Srp256, Srp\n"
                  << "UserManager = Srp\n";
    // FIREBIRD points the tools and the server at this folder, so the files they look for there
    // are copied from the installation. The intl files provide the WIN1251 character set of the
    // shop database.
    return WriteTextFile(m_folder + "/firebird.conf", configuration.str(), error) &&
           WriteTextFile(m_folder + "/databases.conf", "Kelvora = " + m_folder + "/shop.fdb\n",
                         error) &&
           CopyRealFile(install + "/plugins.conf", m_folder + "/plugins.conf", error) &&
           CopyRealFile(install + "/firebird.msg", m_folder + "/firebird.msg", error) &&
           CopyRealFile(install + "/intl/libfbintl.so", m_folder + "/intl/libfbintl.so", error) &&
           CopyRealFile(install + "/intl/fbintl.conf", m_folder + "/intl/fbintl.conf", error);
}

bool CFireBirdTestServer::CreateDatabases(std::string& error) {
    const std::string security = "CREATE DATABASE '" + m_folder +
                                 "/security3.fdb';\n"
                                 "CREATE OR ALTER USER SYSDBA PASSWORD '" +
                                 m_password +
                                 "' USING PLUGIN Srp;\n"
                                 "COMMIT;\n";
    // The dialect has to be set before CREATE DATABASE, since the new database takes it over.
    // Dialect 1 is what lets statements write strings in double quotes.
    const std::string shop = "SET SQL DIALECT 1;\nCREATE DATABASE '" + m_folder +
                             "/shop.fdb' DEFAULT CHARACTER SET WIN1251;\n";
    std::string output;
    // The security database comes first because the configuration names it. Asynchronous writes
    // save time, and data lost in a crash matters little in a folder that Stop() deletes.
    return RunEmbeddedIsql(security, error) && RunEmbeddedIsql(shop, error) &&
           RunProcess({kGfix, "-write", "async", "-user", "SYSDBA", m_folder + "/shop.fdb"},
                      ServerEnvironment(), output, error);
}

bool CFireBirdTestServer::RunEmbeddedIsql(const std::string& script, std::string& error) {
    const std::string path = m_folder + "/setup.sql";
    if (!WriteTextFile(path, script, error)) {
        return false;
    }
    std::string output;
    // No password is given: the tool opens the file directly, without a server, and such access
    // does not check one.
    const bool ran = RunProcess({kIsql, "-q", "-b", "-user", "SYSDBA", "-i", path},
                                ServerEnvironment(), output, error);
    // Removed whether or not the script ran, as the first script contains the password in plain
    // text.
    std::remove(path.c_str());
    return ran;
}

std::map<std::string, std::string> CFireBirdTestServer::ServerEnvironment() const {
    return {{"FIREBIRD", m_folder},
            {"FIREBIRD_LOCK", m_folder + "/lock"},
            {"FIREBIRD_TMP", m_folder + "/tmp"}};
}

bool CFireBirdTestServer::Launch(std::string& error) {
    // Checked before the fork, so a missing server is reported by name instead of as a child that
    // ended at once.
    if (access(kServerBinary, X_OK) != 0) {
        error = std::string(kServerBinary) + " is missing (install firebird3.0-server)";
        return false;
    }
    const std::map<std::string, std::string> environment = ServerEnvironment();
    const std::string logPath = m_folder + "/server.log";
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child < 0) {
        error = std::string("fork: ") + std::strerror(errno);
        return false;
    }
    if (child == 0) {
        // The kernel kills the server when the thread that started it ends.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl() took effect, no signal would ever come. The child then
        // has another parent and ends itself.
        if (getppid() != parent) {
            _exit(1);
        }
        const int input = open("/dev/null", O_RDONLY);
        // Standard output and error both go to this file, which ServerLog() reads for the error
        // messages.
        const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(input, 0);
        dup2(log, 1);
        dup2(log, 2);
        for (const auto& variable : environment) {
            setenv(variable.first.c_str(), variable.second.c_str(), 1);
        }
        execl(kServerBinary, kServerBinary, static_cast<char*>(nullptr));
        // Reached only if execl() failed. _exit() skips the exit handlers copied from the parent,
        // which would otherwise act on the parent's servers.
        _exit(127);
    }
    m_pid = child;
    RegisterRunning(this);
    return true;
}

bool CFireBirdTestServer::WaitUntilListening(std::string& error) {
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
        // Asked before the port, so a server that dies early is reported with its log at once
        // instead of after the full 15 seconds.
        if (!IsRunning()) {
            error = "the Firebird server ended at start: " + ServerLog();
            return false;
        }
        if (PortAcceptsConnections(m_port)) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    error = "the Firebird server does not listen on 127.0.0.1:" + std::to_string(m_port) + ": " +
            ServerLog();
    return false;
}

std::string CFireBirdTestServer::ServerLog() const {
    // Gives an empty text if the log does not exist.
    return ReadTextFile(m_folder + "/server.log");
}
