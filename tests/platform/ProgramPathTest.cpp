/*
 * Checks how a program finds its own path and name. Since that answer depends on where the
 * executable lies, the tests copy a small printer program to chosen places, run it and compare the
 * two lines it prints. Only the plain name-splitting function is tested on strings alone.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/ProgramPath.h"
#include "tests/support/CTempFolder.h"

namespace {

// Resolves links as well, since the temporary folder may be reached through one. Gives an empty
// text when the path does not exist.
std::string RealPath(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) != nullptr ? resolved : "";
}

// Runs the path printer copied to `path` and returns its two lines.
bool RunPathPrinter(const std::string& path, std::string& modulePath, std::string& appName) {
    // The single quotes let the shell take blanks in the path, but the path itself must contain no
    // single quote.
    std::FILE* output = ::popen(("'" + path + "'").c_str(), "r");
    if (output == nullptr) {
        return false;
    }
    std::string text;
    char chunk[4096];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, output)) > 0) {
        text.append(chunk, got);
    }
    if (::pclose(output) != 0) {
        return false;
    }
    std::size_t firstEnd = text.find('\n');
    if (firstEnd == std::string::npos || text.back() != '\n') {
        return false;
    }
    modulePath = text.substr(0, firstEnd);
    // The 2 stands for both line ends: in "/a/b\nb\n", 7 characters with the first line end at 4,
    // the name has 7 - 4 - 2 = 1 character.
    appName = text.substr(firstEnd + 1, text.size() - firstEnd - 2);
    return true;
}

std::string CopyPrinterTo(const std::string& folder, const std::string& name) {
    std::filesystem::create_directories(folder);
    std::string target = folder + "/" + name;
    // copy_file throws when the target exists, so a test needs a different folder or name for each
    // copy.
    std::filesystem::copy_file(ZOLVAND_PATH_PRINTER, target);
    return target;
}

TEST(ProgramPathTest, ModuleFileNameIsThisTestBinary) {
    std::string expected = RealPath(ZOLVAND_TEST_BINARY_DIR "/zolvand_platform_tests");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(GetModuleFileName(), expected);
    EXPECT_EQ(GetApplicationName(), "zolvand_platform_tests");
}

TEST(ProgramPathTest, LongPathsAreNotCut) {
    CTempFolder temp;
    ASSERT_FALSE(temp.Path().empty());
    // Around the first buffer's size, its doubles, and far beyond.
    for (std::size_t wanted : {255u, 256u, 257u, 511u, 512u, 1500u, 4000u}) {
        std::string folder = temp.Path() + "/" + std::to_string(wanted);
        const std::string name = "Zolvand";
        // Adds folders until the whole path has the wanted length. A part counts its slash, and
        // the limit of 200 keeps a name below the 255 that file systems commonly allow. When just
        // 1 character is missing, "/d" still adds 2, so the path may end up one longer than
        // wanted.
        while (folder.size() + 1 + name.size() < wanted) {
            std::size_t part = std::min<std::size_t>(200, wanted - folder.size() - name.size() - 1);
            folder += "/" + std::string(part > 1 ? part - 1 : 1, 'd');
        }
        std::string printer = CopyPrinterTo(folder, name);
        std::string modulePath;
        std::string appName;
        ASSERT_TRUE(RunPathPrinter(printer, modulePath, appName)) << printer;
        EXPECT_EQ(modulePath, RealPath(printer)) << "length " << printer.size();
        EXPECT_EQ(appName, name);
    }
}

TEST(ProgramPathTest, ApplicationNameDropsOnlyTheLastExtension) {
    CTempFolder temp;
    ASSERT_FALSE(temp.Path().empty());
    // The folder has a dot too, which must not be taken for the start of the extension.
    std::string printer = CopyPrinterTo(temp.Path() + "/shop.v2", "Zolvand.test.exe");
    std::string modulePath;
    std::string appName;
    ASSERT_TRUE(RunPathPrinter(printer, modulePath, appName));
    EXPECT_EQ(appName, "Zolvand.test");
}

struct FileNameCase {
    const char* path;
    const char* expected;
};

// Only a dot after the last slash counts. In ".hidden" that dot comes first, so the whole name is
// extension and nothing remains.
TEST(ProgramPathTest, FileNameWithoutExtension) {
    const FileNameCase cases[] = {
        {"/opt/shop/Zolvand", "Zolvand"},
        {"/opt/shop/Zolvand.exe", "Zolvand"},
        {"/opt/my.shop/Zolvand", "Zolvand"},
        {"/opt/shop/a.b.c", "a.b"},
        {"Zolvand.exe", "Zolvand"},
        {"Zolvand", "Zolvand"},
        {"/opt/shop/", ""},
        {"/opt/shop/.hidden", ""},
        {"", ""},
    };
    for (const FileNameCase& c : cases) {
        EXPECT_EQ(GetFileNameWithoutExtension(c.path), c.expected) << c.path;
    }
}

}  // namespace
