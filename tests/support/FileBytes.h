#pragma once

#include <string>

// The whole content of a file, byte for byte; empty when it cannot be read.
// Lets a test say "the database is exactly what it was before".
std::string ReadFileBytes(const std::string& path);
// Replaces the file's content with `bytes`, making it when it is missing;
// false when it cannot be written.
bool WriteFileBytes(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);
