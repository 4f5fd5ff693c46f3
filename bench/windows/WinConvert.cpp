// The Windows half of win_convert_1000, run under Wine by bench_win_convert:
// conversion runs of 1,000 chosen goods by the main window built for Windows
// (on the in-memory face), against a plain program that sends the same
// settings queries, the same 6 checks a good and the same script through the
// same SQLite C API, in one transaction. Every run gets a fresh copy of the
// shop file.
//   win_convert.exe ORIGINAL_SHOP_DB WORK_FOLDER
#include <fcntl.h>
#include <io.h>
#include <sqlite3.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/CZolvandDlg.h"
#include "app/Resources.h"
#include "bench/BenchTiming.h"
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

std::string ConversionStatements(int id) {
    const std::string good = std::to_string(id);
    return " UPDATE goods SET good_type=1, is_replicated=0 WHERE id=" + good +
           "; DELETE FROM remainders WHERE good_id=" + good +
           "; DELETE FROM cross_codes WHERE good_id=" + good +
           "; DELETE FROM good_synonyms WHERE good_id=" + good + ";";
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

// The first column of the first row, as text, like the window's single-value query.
bool QueryFirstValue(sqlite3* database, const std::string& sql, std::string& value) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        return false;
    }
    value.clear();
    if (sqlite3_step(statement) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        value = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(statement);
    return true;
}

bool Exec(sqlite3* database, const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(database, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::fprintf(stderr, "plain run: %s\n", message != nullptr ? message : "");
        sqlite3_free(message);
        return false;
    }
    return true;
}

// Whether every check of the good passes, as the window asks them.
bool PassesChecks(sqlite3* database, int id) {
    const std::string good = std::to_string(id);
    const std::string queries[] = {
        "SELECT is_sized FROM goods WHERE id=" + good,
        "SELECT is_set FROM goods WHERE id=" + good,
        "SELECT COUNT(*) FROM print_scale_goods WHERE good_id=" + good,
        " SELECT COUNT(*) FROM goods WHERE goods.is_deleted=0 AND goods.is_set=1 AND goods.id IN "
        "(SELECT DISTINCT parent_id FROM good_set_items WHERE is_deleted=0 AND good_id=" +
            good + ")",
        " SELECT COUNT(*) FROM production_items WHERE is_deleted=0 AND good_id=" + good,
        "SELECT good_id FROM inventory WHERE good_id=" + good,
    };
    std::string value;
    for (const std::string& query : queries) {
        if (!QueryFirstValue(database, query, value) || std::atoi(value.c_str()) != 0) {
            return false;
        }
    }
    return true;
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

// The same work as the window's run, straight through the library. Before
// the clock starts it reads the lists the window reads at its start, so that
// both connections begin with the same pages in their caches.
double RunPlain(const std::string& path, const std::vector<int>& ids) {
    sqlite3* database = nullptr;
    if (sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK ||
        !ReadAllRows(database,
                     "SELECT id, name FROM good_groups WHERE is_deleted=0 ORDER BY name") ||
        !ReadAllRows(
            database,
            "SELECT id, name FROM goods WHERE is_deleted=0 AND good_type=0 ORDER BY name")) {
        sqlite3_close(database);
        return -1;
    }
    bool done = true;
    const double seconds = SecondsOf([&] {
        std::string value;
        done =
            QueryFirstValue(database,
                            "SELECT settings_value FROM settings WHERE settings_name='DATABASE ID'",
                            value) &&
            QueryFirstValue(
                database, "SELECT settings_value FROM settings WHERE settings_name='SYNCRO FOLDER'",
                value) &&
            Exec(database, "begin transaction;");
        std::string script;
        for (std::size_t i = 0; done && i < ids.size(); ++i) {
            done = PassesChecks(database, ids[i]);
            script += ConversionStatements(ids[i]);
        }
        done = done && Exec(database, script) && Exec(database, "commit;");
    });
    sqlite3_close(database);
    return done ? seconds : -1;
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
    std::printf("figure win_convert_%d = %.3f (goal <= 1.2)\n", kChosen, byWindow / reference);
    return 0;
}
