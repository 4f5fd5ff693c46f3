#pragma once

#include <string>

namespace dbtest {

// A fresh folder under the system's temporary folder, removed with all its
// content when the object goes.
class DbTestFolder {
public:
    DbTestFolder();
    ~DbTestFolder();
    DbTestFolder(const DbTestFolder&) = delete;
    DbTestFolder& operator=(const DbTestFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
bool FileExists(const std::string& path);

}  // namespace dbtest
