// The refusal box for a good whose name is a megabyte, from the call that
// shows it until it is on screen, against the same box for a short name in
// the same run.
#include <chrono>
#include <cstdio>
#include <string>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/timer.h>

#include "bench/BenchTiming.h"
#include "platform/wx/CWxApplication.h"
#include "platform/wx/CWxMessageBox.h"
#include "platform/wx/WxMessageBox.h"

namespace {

const int kRuns = 5;
const std::size_t kLongName = 1 << 20;

std::string Refusal(const std::string& name) {
    return "Товар \"" + name +
           "\" является размерным товаром. К сожалению, размерные товары не могут быть "
           "превращены в услуги";
}

std::string LongName() {
    std::string name;
    while (name.size() < kLongName) {
        name += "Товар длинный ";
    }
    return name;
}

using Clock = std::chrono::steady_clock;

struct BoxTimes {
    double shown = 0;
    // Until the toolkit has nothing left to do for it: GTK lays out a long
    // text in the background, while the box already answers input.
    double settled = 0;
};

// Notes when the box is on screen and when the toolkit is done with it, and
// then closes it.
class CCloseWhenSettled : public wxTimer {
public:
    explicit CCloseWhenSettled(Clock::time_point start) : m_start(start) {}

    void Notify() override {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* box = dynamic_cast<CWxMessageBox*>(window);
            if (box == nullptr || !box->IsShownOnScreen()) {
                continue;
            }
            if (times.shown == 0) {
                times.shown = SecondsSinceStart();
            }
            if (!wxTheApp->Pending()) {
                times.settled = SecondsSinceStart();
                Stop();
                box->EndModal(wxID_OK);
            }
        }
    }

    BoxTimes times;

private:
    double SecondsSinceStart() const {
        return std::chrono::duration<double>(Clock::now() - m_start).count();
    }

    Clock::time_point m_start;
};

BoxTimes TimesToShow(const std::string& text) {
    std::vector<double> shown;
    std::vector<double> settled;
    for (int run = 0; run < kRuns; ++run) {
        CCloseWhenSettled closer(Clock::now());
        closer.Start(1);
        ShowWxMessageBox(nullptr, "Zolvand", text, kMessageBoxOk);
        shown.push_back(closer.times.shown);
        settled.push_back(closer.times.settled);
    }
    return BoxTimes{Median(shown), Median(settled)};
}

}  // namespace

int main(int argc, char** argv) {
    wxApp::SetInstance(new CWxApplication);
    if (!wxEntryStart(argc, argv)) {
        std::fputs("bench_wx_message: no X display; run under xvfb-run -a\n", stderr);
        return 1;
    }
    wxTheApp->CallOnInit();
    TimesToShow(Refusal("Чай"));
    BoxTimes shortBox = TimesToShow(Refusal("Чай зелёный"));
    BoxTimes longBox = TimesToShow(Refusal(LongName()));
    std::printf("on screen: short name %.3f s, name of %zu bytes %.3f s (idle after %.3f s)\n",
                shortBox.shown, kLongName, longBox.shown, longBox.settled);
    std::printf("figure wx_long_message = %.2f (goal <= 20.0)\n", longBox.shown / shortBox.shown);
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
