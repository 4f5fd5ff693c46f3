#pragma once

#include <string>

// The separator of this platform's paths.
#ifdef _WIN32
constexpr char kPathSeparator = '\\';
#else
constexpr char kPathSeparator = '/';
#endif

// The full path of the running executable; empty when it cannot be read.
// A Windows source that includes windows.h must #undef GetModuleFileName
// before calling this.
std::string GetModuleFileName();

// The file name of `path` (what follows its last separator) up to its last
// dot; the whole file name when it has no dot.
std::string GetFileNameWithoutExtension(const std::string& path);

// The executable's file name without its extension: the caption of every
// message box.
std::string GetApplicationName();
