/*
 * Runs one SQL text through the sqlite3 shell by way of sh, which gets the path and the SQL as
 * "$0" and "$1", so that quotes or blanks in them are not parsed as shell text.
 */
#include "tests/windows/wine/SQLiteShell.h"

#include "tests/windows/wine/CChildProcess.h"

extern char** environ;

bool QueryWithSQLiteShell(const std::string& path, const std::string& sql, std::string& output) {
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        environment.push_back(*variable);
    }
    // 2>&1, so that a failure brings its message.
    int result = CChildProcess::Run(
        {"sh", "-c", "exec sqlite3 -batch -noheader -list \"$0\" \"$1\" 2>&1", path, sql},
        environment, output);
    // Takes off all trailing line ends: "6\n" becomes "6".
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) {
        output.pop_back();
    }
    if (result != 0) {
        output = "sqlite3 failed (" + std::to_string(result) + "): " + output;
        return false;
    }
    return true;
}
