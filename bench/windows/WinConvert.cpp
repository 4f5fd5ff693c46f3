// The Windows half of win_convert_1000, run under Wine by bench_win_convert:
// conversion runs of 1,000 chosen goods by the main window built for Windows
// (on the in-memory face), against the plain run of bench/support, which
// sends the same statements through the same SQLite C API in one
// transaction. Every run gets a fresh copy of the
// shop file.
//   win_convert.exe ORIGINAL_SHOP_DB WORK_FOLDER
#include <fcntl.h>
#include <io.h>
#include <sqlite3.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/CZolvandDlg.h"
#include "app/Resources.h"
#include "app/ShopStatements.h"
#include "bench/BenchTiming.h"
#include "bench/support/PlainConversionRun.h"
#include "platform/memory/CMemoryDialogHost.h"

namespace {

constexpr int kChosen = 1000;
constexpr int kRepeats = 7;

// Spread over the catalogue and never a multiple of ten: the shop bars those.
std::vector<int> ChosenGoods() {
    std::vector<int> ids;
    for (int id = 1; static_cast<int>(ids.size()) < kChosen; id += 17) {
        if (id % 10 != 0) {
            ids.push_back(id);
        }
    }
    return ids;
}

// The copy is flushed to the disk before the run: otherwise the run's commit
// also writes the whole copied file, more so the sooner it starts after the
// copy, which would favour whichever run sets up longer first.
bool FreshCopy(const std::string& from, const std::string& to) {
    if (CopyFileA(from.c_str(), to.c_str(), FALSE) == 0) {
        return false;
    }
    const HANDLE file = CreateFileA(to.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    const bool flushed = FlushFileBuffers(file) != 0;
    CloseHandle(file);
    return flushed;
}

// One run by the main window; its seconds, or a negative value on failure.
double RunByWindow(const std::string& folder, const std::vector<int>& ids) {
    CMemoryDialogHost host;
    CZolvandDlg window(host, folder);
    host.Open(window);
    if (window.Database() == nullptr) {
        std::fprintf(stderr, "the window has no connection to %s\n", folder.c_str());
        return -1;
    }
    CListControl& chosen = host.List(IDC_CHOSEN_LIST);
    for (int id : ids) {
        const int index = chosen.InsertString(-1, "Товар " + std::to_string(id));
        chosen.SetItemData(index, id);
    }
    std::string error;
    bool converted = false;
    const double seconds = SecondsOf([&] { converted = window.ConvertChosenGoods(error); });
    if (!converted) {
        std::fprintf(stderr, "the window's run failed: %s\n", error.c_str());
        return -1;
    }
    return seconds;
}

// Every row of the statement, read and dropped.
bool ReadAllRows(sqlite3* database, const char* sql) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database, sql, -1, &statement, nullptr) != SQLITE_OK) {
        return false;
    }
    int result = SQLITE_ROW;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
        sqlite3_column_text(statement, 1);
    }
    sqlite3_finalize(statement);
    return result == SQLITE_DONE;
}

// The plain run of the window's work. Before the clock starts it reads the
// lists the window reads at its start, so that both connections begin with the
// same pages in their caches.
double RunPlain(const std::string& path, const std::vector<int>& ids) {
    sqlite3* database = nullptr;
    if (sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK ||
        !ReadAllRows(database, kGroupStatement) || !ReadAllRows(database, kAllGoodsStatement)) {
        sqlite3_close(database);
        return -1;
    }
    const double seconds = PlainConversionRunOn(database, ids);
    sqlite3_close(database);
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    // "\n" line ends, as the Linux side reads them.
    _setmode(_fileno(stdout), _O_BINARY);
    if (argc != 3) {
        std::fprintf(stderr, "usage: win_convert.exe ORIGINAL_SHOP_DB WORK_FOLDER\n");
        return 2;
    }
    const std::string original = argv[1];
    const std::string folder = argv[2];
    const std::string shopFile = folder + "\\shop.db";
    const std::vector<int> ids = ChosenGoods();
    std::vector<double> window;
    std::vector<double> plain;
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
        if (!FreshCopy(original, shopFile)) {
            std::fprintf(stderr, "cannot copy %s to %s\n", original.c_str(), shopFile.c_str());
            return 1;
        }
        window.push_back(RunByWindow(folder, ids));
        if (window.back() < 0 || !FreshCopy(original, shopFile)) {
            return 1;
        }
        plain.push_back(RunPlain(shopFile, ids));
        if (plain.back() < 0) {
            return 1;
        }
    }
    const double byWindow = Median(window);
    const double reference = Median(plain);
    std::printf("convert %d goods under Wine: window %.1f ms, plain %.1f ms\n", kChosen,
                byWindow * 1e3, reference * 1e3);
    std::printf("figure win_convert_%d = %.3f (goal <= 1.2)\n", kChosen,
                MedianRatio(window, plain));
    return 0;
}
