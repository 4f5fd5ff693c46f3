// Linked for Windows with the cross-compiled bodies: every declaration must
// reach a definition under its own name.
#include "app/AccountSettings.h"
#include "app/ProgramFolder.h"
#include "platform/NamedObject.h"
#include "platform/ProfileFile.h"
#include "platform/ProgramPath.h"

int main() {
    std::string folder = GetProgramFolder();
    std::string mode =
        ReadProfileString("General", "NETWORK MODE", "0", 255, folder + "\\shop.ini");
    bool running = NamedObjectExists("Local\\zolvand-link-check");
    std::string text = GetModuleFileName() + GetApplicationName() + GetFolderOfPath(folder) +
                       GetFirebirdUser() + GetFirebirdPassword() + mode;
    return running || text.empty() ? 1 : 0;
}
