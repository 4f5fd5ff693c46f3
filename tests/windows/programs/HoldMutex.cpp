// Holds a named mutex, as the shop program does while it runs, until the
// test ends it by pid. Once the mutex exists it makes the file "held" in its
// working folder, which the test waits for.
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
    HANDLE held = ::CreateFileA("held", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (held == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "hold_mutex: cannot make the file \"held\"\n");
        return 1;
    }
    ::CloseHandle(held);
    ::Sleep(INFINITE);
    return 0;
}
