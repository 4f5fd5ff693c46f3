// make_demo_shop <folder>: writes a demonstration shop.db and shop.ini there.
#include <cstdio>
#include <fstream>
#include <string>

#include "tools/demoshop/DemoShop.h"

// Returns 2 for a wrong argument count and 1 when a file cannot be replaced or written.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_demo_shop <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::string databasePath = folder + "/shop.db";
    // The old database must go first, as creating its tables again would fail. Removal also fails
    // when there is no file, so only one that can still be opened counts as an error.
    if (std::remove(databasePath.c_str()) != 0 && std::ifstream(databasePath).good()) {
        std::fprintf(stderr, "make_demo_shop: cannot replace %s\n", databasePath.c_str());
        return 1;
    }
    std::string error;
    if (!DemoShop().WriteSQLiteFile(databasePath, error)) {
        std::fprintf(stderr, "make_demo_shop: %s: %s\n", databasePath.c_str(), error.c_str());
        return 1;
    }
    std::ofstream settings(folder + "/shop.ini", std::ios::binary | std::ios::trunc);
    settings << "[General]\r\nNETWORK MODE=0\r\n";
    // Flushing brings a failed open or write to light before success is returned.
    if (!settings.flush()) {
        std::fprintf(stderr, "make_demo_shop: cannot write %s/shop.ini\n", folder.c_str());
        return 1;
    }
    return 0;
}
