#pragma once

#include <string>

// What the sqlite3 shell prints for `sql` on the file at `path` (rows on
// lines, columns joined by '|', the last line end taken off). False, with
// the shell's message in `output`, when the shell fails.
bool QueryWithSQLiteShell(const std::string& path, const std::string& sql, std::string& output);
