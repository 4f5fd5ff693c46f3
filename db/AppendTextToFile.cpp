/*
 * Appends a text to a file on a line of its own, with no line break after it: "a" and then "b"
 * leave a, CR LF, b. Each call opens and closes the file itself, so nothing is kept between calls.
 */
#include "db/AppendTextToFile.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

bool FileExists(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::path(path), ignored);
}

bool WriteBytes(std::FILE* file, const char* bytes, size_t count) {
    return count == 0 || std::fwrite(bytes, 1, count, file) == count;
}

bool AppendToExistingFile(const std::string& path, const std::string& text) {
    // "r+b" neither creates nor empties the file, and binary mode keeps CR LF as exactly two bytes
    // on Windows too.
    std::FILE* file = std::fopen(path.c_str(), "r+b");
    if (file == nullptr) {
        return false;
    }
    // The position starts at the first byte, so without the seek the old contents would be
    // overwritten.
    bool written = std::fseek(file, 0, SEEK_END) == 0 && WriteBytes(file, "\r\n", 2) &&
                   WriteBytes(file, text.data(), text.size());
    // Buffered bytes reach the disk only at close, so a failing close is a failed write.
    bool closed = std::fclose(file) == 0;
    return written && closed;
}

bool WriteNewFile(const std::string& path, const std::string& text) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    bool written = WriteBytes(file, text.data(), text.size());
    bool closed = std::fclose(file) == 0;
    return written && closed;
}

}  // namespace

bool AppendTextToFile(const std::string& path, const std::string& text) {
    return FileExists(path) ? AppendToExistingFile(path, text) : WriteNewFile(path, text);
}
