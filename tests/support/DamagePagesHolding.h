#pragma once

#include <string>

// Overwrites, in the SQLite file at `path`, every page that holds the bytes
// of `marker` with bytes that are no page at all, so that a query meets a
// damaged page where the marked row lies and reads the rows before it
// unharmed. The header page is never touched. Gives the number of pages
// damaged; 0 when the marker is not found, -1 when the file cannot be read
// or written.
int DamagePagesHolding(const std::string& path, const std::string& marker);
