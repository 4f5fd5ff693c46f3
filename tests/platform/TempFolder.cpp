/*
 * Makes a uniquely named folder, keeps its path as the only state and deletes the tree at the end;
 * an empty path means there is nothing to remove.
 */
#include "tests/platform/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

CTempFolder::CTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zolvand-XXXXXX").string();
    // mkdtemp writes the final name over the X characters, so it gets a writable copy that ends in
    // NUL.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) != nullptr) {
        m_path = buffer.data();
    }
}

CTempFolder::~CTempFolder() {
    if (!m_path.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
}

std::string CTempFolder::WriteFile(const std::string& name, const std::string& contents) const {
    std::string path = m_path + "/" + name;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(contents.data(), static_cast<std::streamsize>(contents.size()));
    return path;
}
