/*
 * Reads one settings value, on Windows through the system call and elsewhere by a chain of steps:
 * the file is read up to a bound, decoded to UTF-16 and searched for the key, then the value or
 * the default is cut to the buffer size and turned into Windows-1251. A file that cannot be read
 * ends in the default just as a missing key does, so the caller cannot tell the two apart.
 */
#include "platform/ProfileFile.h"

#ifdef _WIN32
#include <windows.h>

#include <vector>

std::string ReadProfileString(const std::string& section, const std::string& key,
                              const std::string& defaultValue, std::size_t bufferSize,
                              const std::string& path) {
    // A size that DWORD cannot hold is cut: no settings value comes near it.
    DWORD size = bufferSize > MAXDWORD ? MAXDWORD : static_cast<DWORD>(bufferSize);
    // A buffer of no size has no room even for the closing NUL.
    if (size == 0) {
        return std::string();
    }
    std::vector<char> buffer(size, '\0');
    DWORD length = ::GetPrivateProfileStringA(section.c_str(), key.c_str(), defaultValue.c_str(),
                                              buffer.data(), size, path.c_str());
    return std::string(buffer.data(), length);
}

#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/CodePage1251.h"
#include "platform/ProfileParser.h"
#include "platform/ProfileText.h"

namespace {

// Only a regular file is read: a device may never end, a FIFO never open.
bool IsRegularFile(int descriptor, std::size_t& size) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        return false;
    }
    size = static_cast<std::size_t>(status.st_size);
    return true;
}

// Reads up to `limit` bytes; `cut` tells whether the file holds more.
bool ReadAtMost(int descriptor, std::size_t expectedSize, std::size_t limit, std::string& bytes,
                bool& cut) {
    // One byte beyond the limit is allowed for, since only a longer file can bring `got` to limit
    // + 1. A file of 300 bytes starts with a buffer of 301, and the spare byte lets the next read
    // meet the end without growing it.
    bytes.assign(std::min(expectedSize, limit) + 1, '\0');
    std::size_t got = 0;
    while (got < limit + 1) {
        // A file that grew after fstat, or reported too small a size, fills the buffer; it then
        // doubles, 301 to 602 for instance, but not past limit + 1.
        if (got == bytes.size()) {
            bytes.resize(std::min(bytes.size() * 2, limit + 1));
        }
        ssize_t n = ::read(descriptor, &bytes[got], bytes.size() - got);
        // A signal came before any byte was read, so the same read is simply tried again.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    cut = got > limit;
    bytes.resize(cut ? limit : got);
    return true;
}

bool ReadRegularFile(int descriptor, std::string& bytes, bool& cut) {
    std::size_t size = 0;
    return IsRegularFile(descriptor, size) &&
           ReadAtMost(descriptor, size, kLongestProfileFile, bytes, cut);
}

bool ReadProfileText(const std::string& path, std::u16string& text) {
    // O_NONBLOCK: opening a FIFO without a writer would wait for one.
    int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    std::string bytes;
    bool cut = false;
    bool read = ReadRegularFile(descriptor, bytes, cut);
    ::close(descriptor);
    if (!read) {
        return false;
    }
    text = DecodeProfileText(bytes);
    if (cut) {
        // The bound may fall inside a line, and half a line could pass for a key with a shortened
        // value.
        DropUnfinishedLine(text);
    }
    return true;
}

}  // namespace

std::string ReadProfileString(const std::string& section, const std::string& key,
                              const std::string& defaultValue, std::size_t bufferSize,
                              const std::string& path) {
    std::u16string text;
    std::u16string value;
    if (!ReadProfileText(path, text) ||
        !FindProfileValue(text, AskedProfileName(section), AskedProfileName(key), value)) {
        // The default goes through the same cut below as a found value, so it loses enclosing
        // quotes as well.
        value = ProfileDefault(defaultValue);
    }
    return Utf16ToWindows1251(CopyProfileValue(value, bufferSize));
}

#endif
