// Under Wine: the main window's fill of "<все товары>" with 100,000 goods,
// 100 of them chosen, from OnInitDialog until the window is idle on screen,
// against the bare goods statement through the same SQLite in this program;
// and the peak memory of that fill above an empty window.
//   bench_win_fill <folder of the big shop> <folder of an empty shop>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// After windows.h, which it builds on.
#include <psapi.h>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "app/CZolvandDlg.h"
#include "app/Resources.h"
#include "app/ShopStatements.h"
#include "platform/win32/CWin32DialogHost.h"

namespace {

using Clock = std::chrono::steady_clock;

const int kGoods = 100000;
const int kChosen = 100;
const int kRuns = 3;
// Divides the memory growth in main to give the printed figure, so growth of 48 MB prints as 0.75.
const double kMemoryBudgetMb = 64.0;

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// The unsigned product wraps modulo 2^32, which scatters neighbouring ids: id 1 gives 2654435761,
// whose remainder by 1000003 is 427799. The id at the end keeps two names distinct even when their
// remainders coincide.
std::string GoodName(int id) {
    unsigned scrambled = static_cast<unsigned>(id) * 2654435761u;
    return "Товар " + std::to_string(scrambled % 1000003u) + " арт. " + std::to_string(id);
}

// The statement alone, read as the window reads it: id and name of each row.
double BareStatement(const std::string& folder) {
    // The clock starts before the open and is read again after the close, so connecting and
    // preparing count as well as reading the rows.
    Clock::time_point start = Clock::now();
    sqlite3* database = nullptr;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_open_v2((folder + "\\shop.db").c_str(), &database, SQLITE_OPEN_READWRITE,
                        nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(database, kAllGoodsStatement, -1, &statement, nullptr) != SQLITE_OK) {
        // The message belongs to the connection, so it is printed before the close.
        std::fprintf(stderr, "bench_win_fill: %s\n", sqlite3_errmsg(database));
        sqlite3_close(database);
        return 0;
    }
    long sum = 0;
    std::size_t bytes = 0;
    int result = SQLITE_ROW;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
        sum += sqlite3_column_int(statement, 0);
        const unsigned char* name = sqlite3_column_text(statement, 1);
        // Building the string copies the name, so the timed loop pays for one copy per row.
        bytes += std::string(reinterpret_cast<const char*>(name)).size();
    }
    // The statement goes before its connection: sqlite3_close refuses to close one that still has
    // unfinalized statements. The loop's last code stays in result, to tell the end of the rows
    // from a read error.
    sqlite3_finalize(statement);
    if (result != SQLITE_DONE) {
        std::fprintf(stderr, "bench_win_fill: %s\n", sqlite3_errmsg(database));
        sqlite3_close(database);
        return 0;
    }
    sqlite3_close(database);
    double seconds = Seconds(start, Clock::now());
    if (sum == 0 || bytes == 0) {
        std::fprintf(stderr, "bench_win_fill: the statement read nothing\n");
    }
    return seconds;
}

// Filled in by the timer callback just before it ends the dialog; sizes are in bytes.
struct WindowRun {
    double seconds = 0;
    std::size_t workingSet = 0;
    std::size_t peakWorkingSet = 0;
    int goodsShown = 0;
};

// Times its fill from its own initialisation until the window is idle: a
// thread timer's message comes only once no other message, painting among
// them, waits in the queue.
class CTimedWindow : public CZolvandDlg {
public:
    using CZolvandDlg::CZolvandDlg;

    bool OnInitDialog() override {
        initStart = Clock::now();
        bool result = CZolvandDlg::OnInitDialog();
        // The timer callback receives no pointer of ours, so it finds the window through this
        // static. That allows one timed window at a time.
        s_timed = this;
        m_timer = ::SetTimer(nullptr, 0, USER_TIMER_MINIMUM, OnTimer);
        return result;
    }

    Clock::time_point initStart;
    WindowRun run;

private:
    // A tick that finds the window not yet active and visible, or input still queued, just
    // returns; the timer repeats, so the next tick checks again. The measured time can therefore
    // run over by about one timer period.
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD) {
        CTimedWindow* self = s_timed;
        HWND active = ::GetActiveWindow();
        if (self == nullptr || active == nullptr || !::IsWindowVisible(active) ||
            ::GetQueueStatus(QS_ALLINPUT) != 0) {
            return;
        }
        // Read before the memory queries, so that they don't count towards the fill.
        self->run.seconds = Seconds(self->initStart, Clock::now());
        PROCESS_MEMORY_COUNTERS memory = {};
        memory.cb = sizeof memory;
        ::GetProcessMemoryInfo(::GetCurrentProcess(), &memory, sizeof memory);
        self->run.workingSet = memory.WorkingSetSize;
        // Windows keeps this peak for the whole life of the process, so it also covers whatever
        // ran before this window.
        self->run.peakWorkingSet = memory.PeakWorkingSetSize;
        self->run.goodsShown = self->GetListControl(IDC_GOODS_LIST)->GetCount();
        ::KillTimer(nullptr, self->m_timer);
        // Cleared so that a tick still to come returns at the null check above.
        s_timed = nullptr;
        self->EndDialog(kIdCancel);
    }

    static CTimedWindow* s_timed;
    UINT_PTR m_timer = 0;
};

CTimedWindow* CTimedWindow::s_timed = nullptr;

// The chosen goods go in before DoModal, so they are already there when OnInitDialog runs. With a
// step of 1000 the ids are 1, 1001 and so on up to 99001.
WindowRun RunWindow(IDialogHost& host, const std::string& folder, int chosen) {
    CTimedWindow window(host, folder);
    CListControl& chosenList = *window.GetListControl(IDC_CHOSEN_LIST);
    for (int i = 0; i < chosen; ++i) {
        int id = 1 + i * (kGoods / kChosen);
        chosenList.InsertString(-1, GoodName(id));
        chosenList.SetItemData(i, id);
    }
    window.DoModal();
    return window.run;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_win_fill <big shop folder> <empty shop folder>\n");
        return 2;
    }
    const std::string big = argv[1];
    const std::string empty = argv[2];
    CWin32DialogHost host;
    // The result is dropped: this run absorbs one-time start-up costs, so that the next one gives
    // the baseline.
    RunWindow(host, empty, 0);
    WindowRun emptyWindow = RunWindow(host, empty, 0);
    // Memory is taken from this run alone, before the bare statements and repeat fills can raise
    // the process's peak.
    WindowRun first = RunWindow(host, big, kChosen);

    BareStatement(big);
    double statement = 1e9;
    for (int i = 0; i < kRuns; ++i) {
        statement = std::min(statement, BareStatement(big));
    }
    double fill = first.seconds;
    // Starts at 1 because the first run already counts as one of the kRuns.
    for (int i = 1; i < kRuns; ++i) {
        fill = std::min(fill, RunWindow(host, big, kChosen).seconds);
    }
    int status = 0;
    if (first.goodsShown != kGoods - kChosen) {
        std::fprintf(stderr, "bench_win_fill: the goods list holds %d entries, not %d\n",
                     first.goodsShown, kGoods - kChosen);
        status = 1;
    }
    // Converted to double before subtracting, as an unsigned difference would wrap if the peak
    // were the smaller.
    double growthMb =
        (static_cast<double>(first.peakWorkingSet) - static_cast<double>(emptyWindow.workingSet)) /
        (1024.0 * 1024.0);
    std::printf("bare statement %.1f ms, window fill %.1f ms (best of %d)\n", statement * 1000,
                fill * 1000, kRuns);
    std::printf("empty window %.1f MB working set, peak during the fill %.1f MB: %.1f MB more\n",
                emptyWindow.workingSet / (1024.0 * 1024.0),
                first.peakWorkingSet / (1024.0 * 1024.0), growthMb);
    std::printf("figure win_fill_all_goods = %.2f (goal <= 2.0)\n", fill / statement);
    std::printf("figure win_fill_memory_mb = %.2f (goal <= 1.0)\n", growthMb / kMemoryBudgetMb);
    return status;
}
