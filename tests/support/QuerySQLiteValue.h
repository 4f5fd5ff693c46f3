#pragma once

#include <string>

// The first column of the first row of `sql` on the SQLite file at `path`,
// through a connection of its own; empty when there is no row. False with
// `error` when the file cannot be opened or the query fails.
bool QuerySQLiteValue(const std::string& path, const std::string& sql, std::string& value,
                      std::string& error);
