// The program path of the Windows body (GetModuleFileNameA) under Wine and of
// the Linux body, for the same program copied into the same folders: both
// name the same file, give the same application name and cut the folder at
// their own separator.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/CTempFolder.h"
#include "tests/windows/CPlatformProbe.h"
#include "tests/windows/HexText.h"

namespace {

std::string FromHexOrEmpty(const std::string& hex) {
    std::string bytes;
    return FromHex(hex, bytes) ? bytes : std::string();
}

struct PathAnswer {
    std::string modulePath;
    std::string applicationName;
    std::string programFolder;
};

bool AskPath(CPlatformProbe::EPlatform platform, const std::string& program, PathAnswer& answer,
             std::string& error) {
    CPlatformProbe probe(platform, program);
    std::vector<std::string> lines;
    if (!probe.Run({"path"}, lines, error)) {
        return false;
    }
    if (lines.size() != 3) {
        error = program + " printed " + std::to_string(lines.size()) + " lines";
        return false;
    }
    answer = {FromHexOrEmpty(lines[0]), FromHexOrEmpty(lines[1]), FromHexOrEmpty(lines[2])};
    return true;
}

struct PathCase {
    std::string linuxFolder;    // UTF-8, below the platform's own folder
    std::string windowsFolder;  // the same in Windows-1251, with backslashes
    const char* file;
    const char* applicationName;
};

// Each platform runs its probe from its own copy of the same folders, under
// the same file name.
TEST(WineProgramPathTest, BothBodiesNameTheSameProgram) {
    CTempFolder temp;
    std::string deep(120, 'd');
    const PathCase cases[] = {
        {"/plain", "\\plain", "Zolvand.exe", "Zolvand"},
        {u8"/Магазин", "\\Магазин", "Zolvand.exe", "Zolvand"},
        {u8"/Кельвора Магазин/касса 1", "\\Кельвора Магазин\\касса 1", "Zolvand.exe", "Zolvand"},
        {"/shop.v2", "\\shop.v2", "Zolvand.test.exe", "Zolvand.test"},
        // Past the 260 bytes of the first buffer.
        {"/" + deep + "/" + deep, "\\" + deep + "\\" + deep, "Zolvand.exe", "Zolvand"},
    };
    for (const PathCase& c : cases) {
        std::string linuxFolder = temp.Path() + "/linux" + c.linuxFolder;
        std::string windowsFolder = temp.Path() + "/windows" + c.linuxFolder;
        std::filesystem::create_directories(linuxFolder);
        std::filesystem::create_directories(windowsFolder);
        std::string linuxProgram = linuxFolder + "/" + c.file;
        std::string windowsProgram = windowsFolder + "/" + c.file;
        std::filesystem::copy_file(ZOLVAND_LINUX_PROBE, linuxProgram);
        std::filesystem::copy_file(ZOLVAND_WINDOWS_PROBE, windowsProgram);

        PathAnswer onLinux;
        PathAnswer onWindows;
        std::string error;
        ASSERT_TRUE(AskPath(CPlatformProbe::EPlatform::kLinux, linuxProgram, onLinux, error))
            << error;
        ASSERT_TRUE(AskPath(CPlatformProbe::EPlatform::kWindows, windowsProgram, onWindows, error))
            << error;

        std::string windowsName =
            CPlatformProbe::WindowsPathOf(temp.Path() + "/windows") + c.windowsFolder;
        EXPECT_EQ(onLinux.modulePath, linuxProgram);
        EXPECT_EQ(onWindows.modulePath, windowsName + "\\" + c.file);
        EXPECT_EQ(onLinux.programFolder, linuxFolder);
        EXPECT_EQ(onWindows.programFolder, windowsName);
        EXPECT_EQ(onLinux.applicationName, c.applicationName);
        EXPECT_EQ(onWindows.applicationName, c.applicationName);
    }
}

}  // namespace
