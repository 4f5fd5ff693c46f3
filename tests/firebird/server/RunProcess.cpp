/*
 * Runs a program in a forked child whose stdout and stderr share one pipe, and collects that pipe
 * in the parent. The parent drains the pipe to its end before it waits for the child: in the other
 * order, a child that fills the pipe would block forever. A program that cannot be executed
 * reports through the same pipe and exits with 127, so it reaches the caller as an ordinary
 * non-zero status.
 */
#include "tests/firebird/server/RunProcess.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Returns once no process holds the write end any longer, so a background process that inherited
// the pipe delays it too. A read error other than EINTR ends the text as well.
std::string ReadAll(int descriptor) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t count = read(descriptor, buffer, sizeof buffer);
        if (count > 0) {
            text.append(buffer, static_cast<std::size_t>(count));
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else {
            return text;
        }
    }
}

[[noreturn]] void ExecChild(const std::vector<std::string>& arguments,
                            const std::map<std::string, std::string>& environment, int output) {
    const int input = open("/dev/null", O_RDONLY);
    dup2(input, 0);
    dup2(output, 1);
    dup2(output, 2);
    // This runs after the fork, so the parent's own environment stays as it was.
    for (const auto& variable : environment) {
        setenv(variable.first.c_str(), variable.second.c_str(), 1);
    }
    std::vector<char*> argv;
    // The pointers borrow from `arguments`, which outlives the execv call.
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only when execv failed, since on success it does not return.
    const std::string message = "cannot run " + arguments[0] + ": " + std::strerror(errno) + "\n";
    (void)!write(2, message.data(), message.size());
    _exit(127);
}

}  // namespace

bool RunProcess(const std::vector<std::string>& arguments,
                const std::map<std::string, std::string>& environment, std::string& output,
                std::string& error) {
    if (arguments.empty()) {
        error = "no program to run";
        return false;
    }
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    const pid_t child = fork();
    if (child < 0) {
        error = std::string("fork: ") + std::strerror(errno);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        return false;
    }
    if (child == 0) {
        close(pipeEnds[0]);
        ExecChild(arguments, environment, pipeEnds[1]);
    }
    // The parent must drop its copy of the write end, or ReadAll would never see the end of the
    // pipe.
    close(pipeEnds[1]);
    output = ReadAll(pipeEnds[0]);
    close(pipeEnds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) {
        error = arguments[0] + " was killed by signal " + std::to_string(WTERMSIG(status)) + ": " +
                output;
        return false;
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = arguments[0] + " exited with status " + std::to_string(WEXITSTATUS(status)) + ": " +
                output;
        return false;
    }
    return true;
}
