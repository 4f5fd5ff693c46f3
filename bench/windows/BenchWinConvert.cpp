// win_convert_1000: the conversion run of the tool built for Windows against
// the bare statements through the same SQLite, both under Wine. This side
// makes the shop file and a Wine prefix of its own, and runs win_convert.exe,
// which measures and prints the figure.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/support/RealisticShop.h"
#include "tests/support/CTempFolder.h"
#include "tools/demoshop/CShopDatabaseBuilder.h"

namespace {

constexpr int kGoods = 20000;

// The same file as Wine's drive Z: names it.
std::string WindowsPath(const std::string& path) {
    std::string windows = "Z:" + path;
    for (char& c : windows) {
        if (c == '/') {
            c = '\\';
        }
    }
    return windows;
}

std::string Quoted(const std::string& text) {
    return "'" + text + "'";
}

bool Run(const std::string& command) {
    std::fflush(stdout);
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "failed: %s\n", command.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main() {
    const CTempFolder temp;
    const std::string original = temp.File("original.db");
    const std::string work = temp.File("work");
    const std::string prefix = temp.File("wine-prefix");
    std::string error;
    if (!RealisticShop(kGoods).WriteSQLiteFile(original, error)) {
        std::fprintf(stderr, "cannot make the shop: %s\n", error.c_str());
        return 1;
    }
    std::filesystem::create_directory(work);
    const std::string tool = Quoted(WINE_PREFIX_TOOL);
    bool done = Run(tool + " make " + Quoted(prefix));
    done = done && Run(tool + " run " + Quoted(prefix) + " wine " + Quoted(WIN_CONVERT_EXE) + " " +
                       Quoted(WindowsPath(original)) + " " + Quoted(WindowsPath(work)));
    Run(tool + " remove " + Quoted(prefix));
    return done ? 0 : 1;
}
