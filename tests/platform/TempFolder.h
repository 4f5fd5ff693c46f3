#pragma once

#include <string>

// A fresh folder under the system's temporary folder, removed with all it
// holds when the object goes. Path() is empty when it could not be made.
class CTempFolder {
public:
    CTempFolder();
    ~CTempFolder();
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    const std::string& Path() const { return m_path; }
    // Writes `contents` as they are into the file `name` of this folder and
    // returns its full path.
    std::string WriteFile(const std::string& name, const std::string& contents) const;

private:
    std::string m_path;
};
