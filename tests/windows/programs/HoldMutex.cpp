// Holds a named mutex, as the shop program does while it runs, until its
// standard input closes (the test ends it by closing the pipe or by pid).
//   hold_mutex <name>
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: hold_mutex <name>\n");
        return 2;
    }
    HANDLE mutex = ::CreateMutexA(nullptr, FALSE, argv[1]);
    if (mutex == nullptr) {
        std::fprintf(stderr, "hold_mutex: CreateMutexA failed, error %lu\n", ::GetLastError());
        return 1;
    }
    std::printf("held\n");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    ::CloseHandle(mutex);
    return 0;
}
