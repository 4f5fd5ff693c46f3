// Conversion runs of 1,000 and 10,000 chosen goods by the main window, against
// a plain program that sends the same 6n queries and the same script through
// the SQLite C API, in one transaction; and the window's run of 1,000 goods on
// a catalogue of 100,000 goods against the same on 2,000, whose cost a good
// must not follow the catalogue. Every measured run gets a fresh copy of the
// shop file, flushed to the disk first.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/CZolvandDlg.h"
#include "app/Resources.h"
#include "bench/BenchTiming.h"
#include "bench/support/CScaleShop.h"
#include "bench/support/FreshShopCopy.h"
#include "bench/support/PlainConversionRun.h"
#include "bench/support/RealisticShop.h"
#include "platform/memory/CMemoryDialogHost.h"
#include "tests/support/CTempFolder.h"
#include "tools/demoshop/CShopDatabaseBuilder.h"

namespace {

constexpr int kGoods = 20000;
constexpr int kRepeats = 5;
constexpr int kScaleChosen = 1000;
constexpr int kSmallCatalogue = 2000;
constexpr int kLargeCatalogue = 100000;

// The goods a run converts: n identifiers spread over the catalogue, none a
// multiple of ten.
std::vector<int> ChosenGoods(int count) {
    std::vector<int> ids;
    for (int id = 1; static_cast<int>(ids.size()) < count; ++id) {
        if (id % 10 != 0 && (id * 7) % (kGoods / count + 1) < 7) {
            ids.push_back(id);
        }
        if (id == kGoods) {
            id = 0;
        }
    }
    return ids;
}

// One run by the main window; its seconds, or a negative value on failure.
double RunByWindow(const std::string& folder, const std::vector<int>& ids) {
    CMemoryDialogHost host;
    CZolvandDlg window(host, folder);
    host.Open(window);
    CListControl& chosen = host.List(IDC_CHOSEN_LIST);
    for (int id : ids) {
        int index = chosen.InsertString(-1, "Товар " + std::to_string(id));
        chosen.SetItemData(index, id);
    }
    std::string error;
    bool converted = false;
    double seconds = SecondsOf([&] { converted = window.ConvertChosenGoods(error); });
    if (!converted) {
        std::fprintf(stderr, "the window's run failed: %s\n", error.c_str());
        return -1;
    }
    return seconds;
}

// One window run of `ids` on a fresh copy of the shop file `original`; a
// negative value on failure.
double RunOnFreshCopy(const std::string& folder, const std::string& original,
                      const std::vector<int>& ids) {
    return FreshShopCopy(original, folder + "/shop.db") ? RunByWindow(folder, ids) : -1;
}

bool WriteCatalogue(const std::string& path, int goods) {
    std::string error;
    if (!CScaleShop(goods).Builder().WriteSQLiteFile(path, error)) {
        std::fprintf(stderr, "cannot make the shop of %d goods: %s\n", goods, error.c_str());
        return false;
    }
    return true;
}

// The same 1,000 goods on both catalogues, so that only the catalogue around
// them differs. The same number spread over the large catalogue is printed
// beside it: there each good's rows lie in pages of their own, so the run
// writes about seven pages a good where on the small one the chosen goods
// share them; that is the file's work, not the statements'.
bool PrintConvertScale() {
    const CTempFolder small;
    const CTempFolder large;
    const std::string smallFile = small.File("original.db");
    const std::string largeFile = large.File("original.db");
    if (!WriteCatalogue(smallFile, kSmallCatalogue) ||
        !WriteCatalogue(largeFile, kLargeCatalogue)) {
        return false;
    }
    const std::vector<int> ids = CScaleShop(kSmallCatalogue).ChosenGoods(kScaleChosen);
    const std::vector<int> spreadIds = CScaleShop(kLargeCatalogue).ChosenGoods(kScaleChosen);
    // In turn, so that both catalogues see the machine alike.
    std::vector<double> onSmall;
    std::vector<double> onLarge;
    std::vector<double> spread;
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
        onSmall.push_back(RunOnFreshCopy(small.Path(), smallFile, ids));
        onLarge.push_back(RunOnFreshCopy(large.Path(), largeFile, ids));
        spread.push_back(RunOnFreshCopy(large.Path(), largeFile, spreadIds));
        if (onSmall.back() <= 0 || onLarge.back() <= 0 || spread.back() <= 0) {
            return false;
        }
    }
    std::printf(
        "convert the same %d goods: %.1f ms on %d goods, %.1f ms on %d goods; "
        "%d goods spread over %d goods: %.1f ms (medians of %d)\n",
        kScaleChosen, Median(onSmall) * 1e3, kSmallCatalogue, Median(onLarge) * 1e3,
        kLargeCatalogue, kScaleChosen, kLargeCatalogue, Median(spread) * 1e3, kRepeats);
    std::printf("figure convert_scale = %.3f (goal <= 1.3)\n", MedianRatio(onLarge, onSmall));
    return true;
}

}  // namespace

int main() {
    const CTempFolder temp;
    const std::string& folder = temp.Path();
    const std::string original = folder + "/original.db";
    const std::string shopFile = folder + "/shop.db";
    std::string error;
    if (!RealisticShop(kGoods).WriteSQLiteFile(original, error)) {
        std::fprintf(stderr, "cannot make the shop: %s\n", error.c_str());
        return 1;
    }

    bool failed = false;
    for (int count : {1000, 10000}) {
        const std::vector<int> ids = ChosenGoods(count);
        std::vector<double> window;
        std::vector<double> plain;
        for (int repeat = 0; repeat < kRepeats && !failed; ++repeat) {
            failed = !FreshShopCopy(original, shopFile);
            window.push_back(failed ? -1 : RunByWindow(folder, ids));
            failed = failed || window.back() < 0 || !FreshShopCopy(original, shopFile);
            plain.push_back(failed ? -1 : PlainConversionRun(shopFile, ids));
            failed = failed || plain.back() < 0;
        }
        if (failed) {
            break;
        }
        const double byWindow = Median(window);
        const double reference = Median(plain);
        std::printf(
            "convert %d goods: window %.1f ms (%.1f us a good), plain %.1f ms (%.1f us a good)\n",
            count, byWindow * 1e3, byWindow * 1e6 / count, reference * 1e3,
            reference * 1e6 / count);
        std::printf("figure convert_%d = %.3f (goal <= 1.2)\n", count, MedianRatio(window, plain));
    }
    return !failed && PrintConvertScale() ? 0 : 1;
}
