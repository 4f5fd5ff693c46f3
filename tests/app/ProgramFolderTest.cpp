/*
 * Checks that a path is cut at its last forward slash by text alone, and that the folder found for
 * the running test program is the resolved build folder.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "app/ProgramFolder.h"

namespace {

struct FolderCase {
    const char* path;
    const char* expected;
};

TEST(ProgramFolderTest, FolderIsWhatPrecedesTheLastSeparator) {
    const FolderCase cases[] = {
        {"/opt/shop/Zolvand", "/opt/shop"},
        {"/opt/shop/", "/opt/shop"},
        {"/Zolvand", ""},  // the root: "" + "/shop.ini" is "/shop.ini"
        {"Zolvand", "Zolvand"},
        {"", ""},
        {"shop/Zolvand", "shop"},
        {"C:\\Shop\\tool.exe", "C:\\Shop\\tool.exe"},  // a backslash is a name byte here
        {"/opt/my shop\\x/Zolvand", "/opt/my shop\\x"},
    };
    for (const FolderCase& c : cases) {
        EXPECT_EQ(GetFolderOfPath(c.path), c.expected) << c.path;
    }
}

TEST(ProgramFolderTest, ProgramFolderIsThisBinarysFolder) {
    char resolved[PATH_MAX];
    // The comparison needs the build folder free of symbolic links, as realpath gives it; a folder
    // that does not exist stops the test here.
    ASSERT_NE(::realpath(ZOLVAND_TEST_BINARY_DIR, resolved), nullptr);
    EXPECT_EQ(GetProgramFolder(), resolved);
}

}  // namespace
