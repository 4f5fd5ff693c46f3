/*
 * Makes a unique folder or throws, so a constructed object has a real path to write under and to
 * remove at its end.
 */
#include "tests/support/CTempFolder.h"

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "tests/support/FileBytes.h"

CTempFolder::CTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zolvand-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    // mkdtemp has put the final name into pattern itself.
    m_path = pattern;
}

CTempFolder::~CTempFolder() {
    // Both calls below report through an error code, because an exception leaving a destructor
    // would end the program.
    std::error_code ignored;
    // A test may have taken the folder's own permissions away.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

std::string CTempFolder::WriteFile(const std::string& name, const std::string& contents) const {
    const std::string path = File(name);
    if (!WriteFileBytes(path, contents)) {
        throw std::runtime_error("cannot write " + path);
    }
    return path;
}
