#pragma once

#include <string>

// The part of `path` before its last separator, or the whole path when it
// holds none.
std::string GetFolderOfPath(const std::string& path);
// The folder of the running executable.
std::string GetProgramFolder();
