/*
 * Makes a folder of its own for each object, clears it away at the end, and moves whole files in
 * and out as raw bytes.
 */
#include "tests/db/DbTestFolder.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace dbtest {

DbTestFolder::DbTestFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zolvand-db-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so pattern needs a writable buffer and
    // afterwards holds the real name.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    m_path = pattern;
}

DbTestFolder::~DbTestFolder() {
    std::error_code ignored;
    // Without the owner's rights remove_all could not empty the folder, so they are added back
    // first. The error_code forms keep the destructor from throwing.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool FileExists(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

}  // namespace dbtest
