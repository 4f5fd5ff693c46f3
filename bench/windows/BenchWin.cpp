// Runs the Windows benchmarks under Wine: makes a shop of 100,000 goods and
// an empty one, a Wine prefix and a display of its own, runs
// bench_win_fill.exe on them, and passes its figures on.
#include <cstdio>
#include <fstream>
#include <string>

#include "tests/support/CShopDatabaseBuilder.h"
#include "tests/support/CTempFolder.h"
#include "tests/windows/wine/CChildProcess.h"
#include "tests/windows/wine/CWineDesktop.h"

// POSIX leaves the declaration of environ to the program.
extern char** environ;

namespace {

const int kGoods = 100000;

// Names in a scattered order, so that ORDER BY has work to do; the same as
// bench_win_fill's chosen goods.
std::string GoodName(int id) {
    // The product is meant to wrap at 32 bits, which is defined for unsigned only. Good 1 gives
    // 2654435761 and so the number 427799; good 2 wraps to 1013904226 and gives 901187.
    unsigned scrambled = static_cast<unsigned>(id) * 2654435761u;
    return "Товар " + std::to_string(scrambled % 1000003u) + " арт. " + std::to_string(id);
}

// The folder must exist already. With `goods` 0 the loop adds nothing and the file is a shop
// without goods.
bool WriteShop(const std::string& folder, int goods) {
    CShopDatabaseBuilder shop;
    for (int id = 1; id <= goods; ++id) {
        shop.AddGood(id, GoodName(id));
    }
    std::ofstream(folder + "/shop.ini") << "[General]\r\nNETWORK MODE=0\r\n";
    std::string error;
    if (!shop.WriteSQLiteFile(folder + "/shop.db", error)) {
        std::fprintf(stderr, "bench_win: cannot make the shop: %s\n", error.c_str());
        return false;
    }
    return true;
}

std::vector<std::string> Environment() {
    std::vector<std::string> result;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        result.push_back(*variable);
    }
    return result;
}

std::string WindowsPath(const std::string& unixPath) {
    // Wine maps drive Z: to the Unix root by default, so the absolute path /tmp/big becomes
    // Z:\tmp\big.
    std::string path = "Z:" + unixPath;
    for (char& c : path) {
        c = c == '/' ? '\\' : c;
    }
    return path;
}

}  // namespace

int main() {
    CTempFolder work;
    std::string big = work.File("big");
    std::string empty = work.File("empty");
    std::string prefix = work.File("prefix");
    std::string output;
    // Only the two shop folders are made here; the prefix path is left to the prefix tool.
    if (CChildProcess::Run({"mkdir", big, empty}, Environment(), output) != 0 ||
        !WriteShop(big, kGoods) || !WriteShop(empty, 0)) {
        return 1;
    }
    if (CChildProcess::Run({ZOLVAND_WINE_PREFIX_TOOL, "make", prefix}, Environment(), output,
                           300000) != 0) {
        std::fprintf(stderr, "bench_win: cannot make a Wine prefix: %s\n", output.c_str());
        return 1;
    }
    // Starts as a failure, so a desktop that does not start still gives exit code 1 after the
    // prefix is removed.
    int status = 1;
    {
        // The inner scope ends the desktop before the prefix it was started on is removed.
        CWineDesktop desktop;
        std::string error;
        if (!desktop.Start(prefix, error)) {
            std::fprintf(stderr, "bench_win: %s\n", error.c_str());
        } else {
            status = CChildProcess::Run(
                {"wine", ZOLVAND_BENCH_WIN_FILL_EXE, WindowsPath(big), WindowsPath(empty)},
                desktop.Environment(), output, 600000);
            // Windows line ends lose their carriage return; the output is printed before the
            // status is tested, so a failed program's text is shown too.
            for (char c : output) {
                if (c != '\r') {
                    std::putchar(c);
                }
            }
            if (status != 0) {
                std::fprintf(stderr, "bench_win: bench_win_fill.exe failed (%d)\n", status);
            }
        }
        desktop.Stop();
    }
    // The result is ignored, so the exit code speaks for the benchmark alone.
    CChildProcess::Run({ZOLVAND_WINE_PREFIX_TOOL, "remove", prefix}, Environment(), output);
    return status == 0 ? 0 : 1;
}
