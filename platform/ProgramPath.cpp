#include "platform/ProgramPath.h"

#include <vector>

#ifdef _WIN32
#include <windows.h>
// windows.h maps GetModuleFileName to GetModuleFileNameA, which would rename
// the function defined here.
#undef GetModuleFileName
#else
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
// A path that fills the buffer may have been cut; the buffer then grows up to
// the longest path Windows knows.
constexpr std::size_t kFirstPathBuffer = 260;
constexpr std::size_t kLongestPathBuffer = 32768;

std::string ReadModulePath() {
    for (std::size_t size = kFirstPathBuffer; size <= kLongestPathBuffer; size *= 2) {
        std::vector<char> buffer(size);
        DWORD length = ::GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(size));
        if (length == 0) {
            return std::string();
        }
        if (length < size) {
            return std::string(buffer.data(), length);
        }
    }
    return std::string();
}
#else
// readlink does not say whether it cut the link; a result that fills the
// buffer is read again into a larger one.
constexpr std::size_t kFirstPathBuffer = 256;
constexpr std::size_t kLongestPathBuffer = 1 << 20;

std::string ReadModulePath() {
    for (std::size_t size = kFirstPathBuffer; size <= kLongestPathBuffer; size *= 2) {
        std::vector<char> buffer(size);
        ssize_t length = ::readlink("/proc/self/exe", buffer.data(), size);
        if (length < 0) {
            return std::string();
        }
        if (static_cast<std::size_t>(length) < size) {
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        }
    }
    return std::string();
}
#endif

}  // namespace

std::string GetModuleFileName() {
    return ReadModulePath();
}

std::string GetFileNameWithoutExtension(const std::string& path) {
    std::size_t separator = path.rfind(kPathSeparator);
    std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
    std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string GetApplicationName() {
    return GetFileNameWithoutExtension(GetModuleFileName());
}
