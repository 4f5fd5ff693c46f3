// The main window's fill of "<все товары>" with 100,000 goods, 100 of them
// chosen, from OnInitDialog until the toolkit is idle again, against the bare
// statement over the same file in the same run; and the memory that fill
// takes above an empty window.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/init.h>

#include "app/CZolvandDlg.h"
#include "app/Resources.h"
#include "db/CSQLiteDatabase.h"
#include "platform/wx/CWxApplication.h"
#include "platform/wx/CWxDialogHost.h"
#include "platform/wx/CWxDialogWindow.h"
#include "tests/support/CTempFolder.h"
#include "tools/demoshop/CShopDatabaseBuilder.h"

namespace {

using Clock = std::chrono::steady_clock;

const int kGoods = 100000;
const int kChosen = 100;
const int kRuns = 3;
const double kMemoryBudgetMb = 64.0;
const char kAllGoods[] =
    "SELECT id, name FROM goods WHERE is_deleted=0 AND good_type=0 ORDER BY name";

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// A /proc/self/status figure in kB.
long StatusKb(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0) {
            return std::stol(line.substr(line.find(':') + 1));
        }
    }
    return 0;
}

// Hands freed heap back to the system first, so that the peak counts only
// what the fill itself takes.
void ResetPeakMemory() {
    malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Names in a scattered order, so that ORDER BY has work to do.
std::string GoodName(int id) {
    unsigned scrambled = static_cast<unsigned>(id) * 2654435761u;
    return "Товар " + std::to_string(scrambled % 1000003u) + " арт. " + std::to_string(id);
}

bool WriteShopFile(const std::string& folder, int goods, std::string& error) {
    CShopDatabaseBuilder shop;
    for (int id = 1; id <= goods; ++id) {
        shop.AddGood(id, GoodName(id));
    }
    std::ofstream(folder + "/shop.ini") << "[General]\r\nNETWORK MODE=0\r\n";
    return shop.WriteSQLiteFile(folder + "/shop.db", error);
}

double BareStatement(const std::string& folder) {
    Clock::time_point start = Clock::now();
    CSQLiteDatabase database;
    std::string error;
    std::unique_ptr<CAbstractRecordset> rows;
    if (!database.Open(folder + "/shop.db", "", "", error) ||
        !database.OpenRecordset(kAllGoods, error, rows)) {
        std::fprintf(stderr, "bench_wx: %s\n", error.c_str());
        return 0;
    }
    long sum = 0;
    std::size_t bytes = 0;
    while (rows->MoveNext()) {
        sum += rows->GetInt(0);
        bytes += rows->GetString(1).size();
    }
    rows->Close();
    double seconds = Seconds(start, Clock::now());
    if (sum == 0 || bytes == 0) {
        std::fprintf(stderr, "bench_wx: the statement read nothing\n");
    }
    return seconds;
}

// Times its own initialisation: the fill starts there.
class CTimedWindow : public CZolvandDlg {
public:
    using CZolvandDlg::CZolvandDlg;
    bool OnInitDialog() override {
        initStart = Clock::now();
        return CZolvandDlg::OnInitDialog();
    }
    Clock::time_point initStart;
};

void ProcessUntilIdle() {
    for (;;) {
        while (wxTheApp->Pending()) {
            wxTheApp->Dispatch();
        }
        if (!wxTheApp->ProcessIdle() && !wxTheApp->Pending()) {
            return;
        }
    }
}

struct WindowRun {
    double seconds = 0;
    long rssKb = 0;
    long peakKb = 0;
    int goodsShown = 0;
};

// Opens the main window on `folder` with `chosen` goods spread over the catalogue already in
// the chosen list, and closes it once it is on screen and idle.
WindowRun RunWindow(CWxDialogHost& host, const std::string& folder, int chosen) {
    CTimedWindow window(host, folder);
    CListControl& chosenList = *window.GetListControl(IDC_CHOSEN_LIST);
    for (int i = 0; i < chosen; ++i) {
        int id = 1 + i * (kGoods / kChosen);
        chosenList.InsertString(-1, GoodName(id));
        chosenList.SetItemData(i, id);
    }
    WindowRun run;
    wxTheApp->CallAfter([&] {
        CWxDialogWindow* shown = host.FindDialogWindow(window);
        while (shown != nullptr && !shown->IsShownOnScreen()) {
            wxTheApp->Dispatch();
        }
        ProcessUntilIdle();
        run.seconds = Seconds(window.initStart, Clock::now());
        run.rssKb = StatusKb("VmRSS");
        run.peakKb = StatusKb("VmHWM");
        run.goodsShown = window.GetListControl(IDC_GOODS_LIST)->GetCount();
        window.EndDialog(kIdCancel);
    });
    window.DoModal();
    return run;
}

// In a child process, so that the builder's memory stays out of the figures.
bool WriteShop(const std::string& folder, int goods) {
    pid_t child = fork();
    if (child == 0) {
        std::string error;
        bool written = WriteShopFile(folder, goods, error);
        if (!written) {
            std::fprintf(stderr, "bench_wx: cannot make the shop: %s\n", error.c_str());
        }
        _exit(written ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    CTempFolder big;
    CTempFolder empty;
    if (!WriteShop(big.Path(), kGoods) || !WriteShop(empty.Path(), 0)) {
        return 1;
    }
    wxApp::SetInstance(new CWxApplication);
    if (!wxEntryStart(argc, argv)) {
        std::fputs("bench_wx: no X display; run under xvfb-run -a\n", stderr);
        return 1;
    }
    wxTheApp->CallOnInit();
    int status = 0;
    {
        CWxDialogHost host;
        host.SetMessageBoxPresenter(
            [&status](wxWindow*, const std::string&, const std::string& text, MessageBoxButtons) {
                std::fprintf(stderr, "bench_wx: unexpected message: %s\n", text.c_str());
                status = 1;
                return static_cast<int>(kIdOk);
            });
        RunWindow(host, empty.Path(), 0);
        WindowRun emptyWindow = RunWindow(host, empty.Path(), 0);

        ResetPeakMemory();
        WindowRun first = RunWindow(host, big.Path(), kChosen);

        BareStatement(big.Path());
        double statement = 1e9;
        for (int i = 0; i < kRuns; ++i) {
            statement = std::min(statement, BareStatement(big.Path()));
        }

        double fill = first.seconds;
        for (int i = 1; i < kRuns; ++i) {
            fill = std::min(fill, RunWindow(host, big.Path(), kChosen).seconds);
        }
        if (first.goodsShown != kGoods - kChosen) {
            std::fprintf(stderr, "bench_wx: the goods list holds %d entries, not %d\n",
                         first.goodsShown, kGoods - kChosen);
            status = 1;
        }

        // Memory: the peak resident size during the big fill, less the
        // resident size of the idle empty window, against a 64 MB budget.
        double growthMb = (first.peakKb - emptyWindow.rssKb) / 1024.0;
        std::printf("bare statement %.1f ms, window fill %.1f ms (best of %d)\n", statement * 1000,
                    fill * 1000, kRuns);
        std::printf("empty window %.1f MB resident, peak during the fill %.1f MB: %.1f MB more\n",
                    emptyWindow.rssKb / 1024.0, first.peakKb / 1024.0, growthMb);
        std::printf("figure wx_fill_all_goods = %.2f (goal <= 2.0)\n", fill / statement);
        std::printf("figure wx_fill_memory_mb = %.2f (goal <= 1.0)\n", growthMb / kMemoryBudgetMb);
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    return status;
}
