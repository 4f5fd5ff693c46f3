#include "platform/ProfileFile.h"

#include <cstdio>

#include "platform/ProfileParser.h"

namespace {

bool ReadWholeFile(const std::string& path, std::string& contents) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    char chunk[65536];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        contents.append(chunk, got);
    }
    bool readFailed = std::ferror(file) != 0;
    std::fclose(file);
    return !readFailed;
}

std::string CutToBuffer(std::string text, std::size_t bufferSize) {
    std::size_t room = bufferSize == 0 ? 0 : bufferSize - 1;
    if (text.size() > room) {
        text.resize(room);
    }
    return text;
}

}  // namespace

std::string ReadProfileString(const std::string& section, const std::string& key,
                              const std::string& defaultValue, std::size_t bufferSize,
                              const std::string& path) {
    std::string contents;
    std::string value = defaultValue;
    if (ReadWholeFile(path, contents)) {
        FindProfileValue(contents, section, key, value);
    }
    return CutToBuffer(value, bufferSize);
}
