#include <cstdio>

#include "platform/ProgramPath.h"

// Line 1: the executable's full path; line 2: the application name.
int main() {
    std::printf("%s\n%s\n", GetModuleFileName().c_str(), GetApplicationName().c_str());
    return 0;
}
