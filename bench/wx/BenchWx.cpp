// The main window's fill of "<все товары>" with 100,000 goods, 100 of them
// chosen, from OnInitDialog until the toolkit is idle again, against the bare
// statement over the same file in the same run; the memory that fill takes,
// and that of a fill of 1,000,000 goods, above an empty window; and a
// conversion run of 1,000 chosen goods in the real window, from the Enter key
// (real input through the X server) to the success message, against the same
// statements sent through the SQLite C API.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/eventfilter.h>
#include <wx/init.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "app/CZolvandDlg.h"
#include "app/Resources.h"
#include "app/ShopStatements.h"
#include "bench/BenchTiming.h"
#include "bench/support/CScaleShop.h"
#include "bench/support/FreshShopCopy.h"
#include "bench/support/PlainConversionRun.h"
#include "db/CSQLiteDatabase.h"
#include "platform/wx/CWxApplication.h"
#include "platform/wx/CWxDialogHost.h"
#include "platform/wx/CWxDialogWindow.h"
#include "platform/wx/CWxMessageBox.h"
#include "platform/wx/WxMessageBox.h"
#include "tests/support/CTempFolder.h"
#include "tools/demoshop/CShopDatabaseBuilder.h"

namespace {

using Clock = std::chrono::steady_clock;

const int kGoods = 100000;
const int kChosen = 100;
const int kRuns = 3;
const double kMemoryBudgetMb = 64.0;
const int kMillion = 1000000;
const double kMillionBudgetMb = 256.0;
const int kConvertCatalogue = 20000;
const int kConvertChosen = 1000;
const int kConvertRuns = 31;
const char kConverted[] = "Выбранные вами товары превращены в услуги";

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
        !database.OpenRecordset(kAllGoodsStatement, error, rows)) {
        std::fprintf(stderr, "bench_wx: %s\n", error.c_str());
        return 0;
    }
    long sum = 0;
    std::size_t bytes = 0;
    while (rows->MoveNext()) {
        sum += rows->GetInt(0);
        bytes += rows->GetString(1).size();
    }
    if (rows->IsReadFailed(error)) {
        std::fprintf(stderr, "bench_wx: %s\n", error.c_str());
        return 0;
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

// Pumps the toolkit until `condition` holds; false after `seconds`.
bool PumpUntil(const std::function<bool()>& condition, double seconds) {
    Clock::time_point start = Clock::now();
    while (!condition()) {
        if (Seconds(start, Clock::now()) > seconds) {
            return false;
        }
        wxTheApp->Yield(true);
        wxMilliSleep(1);
    }
    return true;
}

// Closes every message box of the real face that is open, as OK would.
void EndMessageBoxes() {
    for (wxWindow* window : wxTopLevelWindows) {
        auto* box = dynamic_cast<CWxMessageBox*>(window);
        if (box != nullptr && box->IsModal()) {
            box->EndModal(wxID_OK);
        }
    }
}

// Notes when a message box of the real face first paints, the moment its
// message appears on screen, and then closes it. The box's own modal loop
// runs untouched until then, as it would for a user: a loop polling here
// would hold back the toolkit's events between its polls. A box that never
// paints is closed after `seconds`.
class CMessageBoxPaintWatch : public wxEventFilter {
public:
    explicit CMessageBoxPaintWatch(int seconds) {
        wxEvtHandler::AddFilter(this);
        m_giveUp.Bind(wxEVT_TIMER, [](wxTimerEvent&) { EndMessageBoxes(); });
        m_giveUp.StartOnce(seconds * 1000);
    }
    ~CMessageBoxPaintWatch() override { wxEvtHandler::RemoveFilter(this); }

    int FilterEvent(wxEvent& event) override {
        auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
        if (event.GetEventType() == wxEVT_PAINT && box == nullptr && window != nullptr) {
            box = dynamic_cast<CWxMessageBox*>(wxGetTopLevelParent(window));
            if (box != nullptr) {
                firstPaint = Clock::now();
                m_giveUp.Stop();
                wxTheApp->CallAfter([] { EndMessageBoxes(); });
            }
        }
        return Event_Skip;
    }

    CWxMessageBox* box = nullptr;
    Clock::time_point firstPaint;

private:
    wxTimer m_giveUp;
};

// Notes when the convert command reaches the window's handler.
class CHandlerTimedWindow : public CZolvandDlg {
public:
    using CZolvandDlg::CZolvandDlg;
    void OnCommand(int id, int notification) override {
        if (id == kIdOk) {
            handlerStart = Clock::now();
        }
        CZolvandDlg::OnCommand(id, notification);
    }
    Clock::time_point handlerStart;
};

// Where one run in the window spent its time, in seconds.
struct ConvertTimes {
    double toHandler = -1;
    double handlerToBox = 0;
    double boxToScreen = 0;
    double Total() const { return toHandler + handlerToBox + boxToScreen; }
};

// One conversion run in the real window on `folder`, with `ids` in the chosen
// list: once the window is on screen, focused and idle, Enter is pressed as a
// user would, and the time runs until the real success box first paints. The
// simulator waits inside its call after sending the key, without letting the
// window run; the clock starts when it returns, with Enter waiting in the
// window's queue, as a user's key would be at once.
ConvertTimes ConvertInWindow(CWxDialogHost& host, const std::string& folder,
                             const std::vector<int>& ids) {
    CHandlerTimedWindow window(host, folder);
    CListControl& chosen = *window.GetListControl(IDC_CHOSEN_LIST);
    for (int id : ids) {
        chosen.SetItemData(chosen.InsertString(-1, CScaleShop::GoodName(id)), id);
    }
    Clock::time_point pressed;
    Clock::time_point asked;
    Clock::time_point onScreen;
    std::string message;
    host.SetMessageBoxPresenter([&](wxWindow* parent, const std::string& caption,
                                    const std::string& text, MessageBoxButtons buttons) {
        asked = Clock::now();
        message = text;
        CMessageBoxPaintWatch watch(10);
        const int answer = ShowWxMessageBox(parent, caption, text, buttons);
        if (watch.box != nullptr) {
            onScreen = watch.firstPaint;
        }
        return answer;
    });
    bool ran = false;
    wxTheApp->CallAfter([&] {
        CWxDialogWindow* dialog = host.FindDialogWindow(window);
        if (dialog != nullptr &&
            PumpUntil([&] { return dialog->IsShownOnScreen() && dialog->IsActive(); }, 10)) {
            ProcessUntilIdle();
            wxUIActionSimulator simulator;
            simulator.Char(WXK_RETURN);
            pressed = Clock::now();
            ran = PumpUntil([&] { return !message.empty() && chosen.GetCount() == 0; }, 120);
        }
        window.EndDialog(kIdCancel);
    });
    window.DoModal();
    host.SetMessageBoxPresenter(nullptr);
    ConvertTimes times;
    if (!ran || message != kConverted || onScreen < asked) {
        std::fprintf(stderr, "bench_wx: the window's run ended with \"%s\"\n", message.c_str());
        return times;
    }
    times.toHandler = Seconds(pressed, window.handlerStart);
    times.handlerToBox = Seconds(window.handlerStart, asked);
    times.boxToScreen = Seconds(asked, onScreen);
    return times;
}

// The window's runs and the plain ones alternately, each on a fresh copy of
// the same shop; prints the figure, false on a failed run.
bool PrintConvertFigure(CWxDialogHost& host) {
    CTempFolder folder;
    const std::string original = folder.File("original.db");
    const std::string shopFile = folder.File("shop.db");
    std::string error;
    if (!CScaleShop(kConvertCatalogue).Builder().WriteSQLiteFile(original, error)) {
        std::fprintf(stderr, "bench_wx: cannot make the shop: %s\n", error.c_str());
        return false;
    }
    std::ofstream(folder.File("shop.ini")) << "[General]\r\nNETWORK MODE=0\r\n";
    const std::vector<int> ids = CScaleShop(kConvertCatalogue).ChosenGoods(kConvertChosen);
    std::vector<double> window;
    std::vector<double> toHandler;
    std::vector<double> handlerToBox;
    std::vector<double> boxToScreen;
    std::vector<double> plain;
    // Each window run and the plain run right after it make a pair.
    for (int run = 0; run < kConvertRuns; ++run) {
        if (!FreshShopCopy(original, shopFile)) {
            return false;
        }
        const ConvertTimes times = ConvertInWindow(host, folder.Path(), ids);
        if (times.toHandler < 0 || !FreshShopCopy(original, shopFile)) {
            return false;
        }
        window.push_back(times.Total());
        toHandler.push_back(times.toHandler);
        handlerToBox.push_back(times.handlerToBox);
        boxToScreen.push_back(times.boxToScreen);
        plain.push_back(PlainConversionRun(shopFile, ids));
        if (plain.back() < 0) {
            std::fprintf(stderr, "bench_wx: the plain run failed\n");
            return false;
        }
    }
    std::printf(
        "convert %d goods: window %.1f ms from Enter to the success box painted "
        "(Enter to the handler %.1f ms, the handler's run %.1f ms, the box until it paints "
        "%.1f ms), C API %.1f ms (medians of %d)\n",
        kConvertChosen, Median(window) * 1e3, Median(toHandler) * 1e3, Median(handlerToBox) * 1e3,
        Median(boxToScreen) * 1e3, Median(plain) * 1e3, kConvertRuns);
    std::printf("figure wx_convert_1000 = %.2f (goal <= 1.2)\n", MedianRatio(window, plain));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    CTempFolder big;
    CTempFolder million;
    CTempFolder empty;
    if (!WriteShop(big.Path(), kGoods) || !WriteShop(million.Path(), kMillion) ||
        !WriteShop(empty.Path(), 0)) {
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

        ResetPeakMemory();
        WindowRun millionRun = RunWindow(host, million.Path(), kChosen);
        double millionMb = (millionRun.peakKb - emptyWindow.rssKb) / 1024.0;
        if (millionRun.goodsShown != kMillion - kChosen) {
            std::fprintf(stderr, "bench_wx: the goods list holds %d entries, not %d\n",
                         millionRun.goodsShown, kMillion - kChosen);
            status = 1;
        }
        std::printf("fill of %d goods: %.1f ms, peak %.1f MB: %.1f MB above the empty window\n",
                    kMillion, millionRun.seconds * 1000, millionRun.peakKb / 1024.0, millionMb);
        std::printf("figure wx_fill_1m_memory_mb = %.2f (goal <= 1.0)\n",
                    millionMb / kMillionBudgetMb);
        if (!PrintConvertFigure(host)) {
            status = 1;
        }
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    return status;
}
