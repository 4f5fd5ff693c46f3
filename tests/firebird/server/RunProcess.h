#pragma once

#include <map>
#include <string>
#include <vector>

// Runs `arguments` (the program's path first) to its end, with `environment`
// added to this process's own, stdin from /dev/null, and stdout and stderr
// together in `output`. Fails, replacing `error`, when the program cannot be
// started, is killed, or exits with a status other than 0.
bool RunProcess(const std::vector<std::string>& arguments,
                const std::map<std::string, std::string>& environment, std::string& output,
                std::string& error);
