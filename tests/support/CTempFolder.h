#pragma once

#include <string>

// A fresh folder under the system's temporary folder, removed with all it
// holds when the object goes. Throws std::runtime_error when it cannot be
// made, so Path() is never empty.
class CTempFolder {
public:
    CTempFolder();
    ~CTempFolder();
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    std::string File(const std::string& name) const { return m_path + "/" + name; }
    // Writes `contents` as they are into the file `name` of this folder and
    // returns its full path; throws std::runtime_error when it cannot.
    std::string WriteFile(const std::string& name, const std::string& contents) const;

private:
    std::string m_path;
};
