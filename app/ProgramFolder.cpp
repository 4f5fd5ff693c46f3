/*
 * Finds the program's folder by cutting the executable's path at its last separator, itself
 * dropped.
 */
#include "app/ProgramFolder.h"

#include "platform/ProgramPath.h"

std::string GetFolderOfPath(const std::string& path) {
    std::size_t separator = path.rfind(kPathSeparator);
    return separator == std::string::npos ? path : path.substr(0, separator);
}

std::string GetProgramFolder() {
    return GetFolderOfPath(GetModuleFileName());
}
