#pragma once

#include <string>
#include <vector>

struct sqlite3;

// The work of the tool's conversion run straight through the SQLite C API on
// the file at `path`: the two settings queries, the write lock, the seven
// checks of every good (the first row's first column read as text), then the
// four conversion statements of every good as one script, in one
// transaction. Its seconds, or a negative value when a statement fails or a
// good is barred.
double PlainConversionRun(const std::string& path, const std::vector<int>& ids);
// The same on a connection the caller has opened (and perhaps warmed up).
double PlainConversionRunOn(sqlite3* database, const std::vector<int>& ids);
