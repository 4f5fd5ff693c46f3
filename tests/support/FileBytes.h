#pragma once

#include <string>

// The whole content of a file, byte for byte; empty when it cannot be read.
// Lets a test say "the database is exactly what it was before".
std::string ReadFileBytes(const std::string& path);
