// Reads the screen of one running program for the tests under Wine, as a
// person reads it: each visible top-level window of the processes started
// from the given executable, with its controls, texts, entry counts,
// selection and keyboard focus. One line a window or control, tab-separated
// key=value fields, UTF-8.
//   window_reader <full Windows path of the executable>
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The first call, with no buffer, only asks for the size in bytes, and the second fills a string
// of that size. Because the input length is passed explicitly, no terminator is counted or
// written. Empty text returns early because WideCharToMultiByte treats a zero input length as an
// error.
std::string Utf8(const std::wstring& text) {
    if (text.empty()) {
        return std::string();
    }
    int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                     nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &result[0], size,
                          nullptr, nullptr);
    return result;
}

// Tabs and line ends would break the line format.
std::string Escaped(const std::wstring& text) {
    std::wstring result;
    for (wchar_t c : text) {
        // The backslash itself must be doubled, or a text holding a backslash and the letter t
        // would read the same as an escaped tab.
        if (c == L'\\') {
            result += L"\\\\";
        } else if (c == L'\t') {
            result += L"\\t";
        } else if (c == L'\n') {
            result += L"\\n";
        } else if (c == L'\r') {
            result += L"\\r";
        } else {
            result += c;
        }
    }
    return Utf8(result);
}

// Works on its own copy of the text. Both sides of the path comparison pass through here, since
// Windows paths do not differ by case.
std::wstring LowerCase(std::wstring text) {
    ::CharLowerBuffW(&text[0], static_cast<DWORD>(text.size()));
    return text;
}

std::wstring ClassOf(HWND window) {
    // Zero-filled, so a failed call yields an empty class name; names longer than 255 characters
    // are cut.
    wchar_t name[256] = {};
    ::GetClassNameW(window, name, 256);
    return name;
}

// The whole text, however long.
std::wstring TextOf(HWND window) {
    // The messages are sent directly because GetWindowTextW does not fetch the text of a control
    // in another process. The length leaves out the terminator, so a text of 5 characters needs a
    // buffer of 6.
    LRESULT length = ::SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    LRESULT copied = ::SendMessageW(window, WM_GETTEXT, static_cast<WPARAM>(text.size()),
                                    reinterpret_cast<LPARAM>(&text[0]));
    // WM_GETTEXTLENGTH may report more than the text really has, so the count actually copied
    // decides the final length; this also drops the terminator.
    text.resize(static_cast<std::size_t>(copied));
    return text;
}

// Returns an empty path when the process cannot be opened or queried, so its windows simply fail
// to match a non-empty search path.
std::wstring ImagePathOf(DWORD processId) {
    HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (process == nullptr) {
        return std::wstring();
    }
    wchar_t path[MAX_PATH * 4] = {};
    // Goes in as the buffer's capacity in characters and comes back as the path's length without
    // the terminator.
    DWORD size = MAX_PATH * 4;
    std::wstring result;
    if (::QueryFullProcessImageNameW(process, 0, path, &size)) {
        result.assign(path, size);
    }
    ::CloseHandle(process);
    return result;
}

// Travels through EnumWindows as the LPARAM. The path must already be in lower case, because
// CollectWindow lowers only the path it compares with it.
struct Search {
    std::wstring imagePath;
    std::vector<HWND> windows;
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM context) {
    auto& search = *reinterpret_cast<Search*>(context);
    if (!::IsWindowVisible(window)) {
        // TRUE means "go on to the next window"; FALSE would end the whole enumeration.
        return TRUE;
    }
    DWORD processId = 0;
    ::GetWindowThreadProcessId(window, &processId);
    if (LowerCase(ImagePathOf(processId)) == search.imagePath) {
        search.windows.push_back(window);
    }
    return TRUE;
}

void PrintListState(HWND control, const std::wstring& className) {
    // List boxes and combo boxes answer different message numbers for the same question, so the
    // class picks the set.
    bool combo = className == L"ComboBox";
    LRESULT count = ::SendMessageW(control, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
    LRESULT selection = ::SendMessageW(control, combo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0);
    std::printf("\tcount=%ld\tselection=%ld", static_cast<long>(count),
                static_cast<long>(selection));
    if (combo) {
        std::printf("\tdropped=%d",
                    static_cast<int>(::SendMessageW(control, CB_GETDROPPEDSTATE, 0, 0)));
        // With nothing selected the index is CB_ERR, which is -1, and there is no entry text to
        // ask for.
        if (selection >= 0) {
            LRESULT length = ::SendMessageW(control, CB_GETLBTEXTLEN, selection, 0);
            std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
            ::SendMessageW(control, CB_GETLBTEXT, selection, reinterpret_cast<LPARAM>(&text[0]));
            text.resize(static_cast<std::size_t>(length));
            std::printf("\tselected=%s", Escaped(text).c_str());
        }
    } else {
        std::printf("\tcaret=%ld\ttop=%ld\trowheight=%ld",
                    static_cast<long>(::SendMessageW(control, LB_GETCARETINDEX, 0, 0)),
                    static_cast<long>(::SendMessageW(control, LB_GETTOPINDEX, 0, 0)),
                    static_cast<long>(::SendMessageW(control, LB_GETITEMHEIGHT, 0, 0)));
    }
}

BOOL CALLBACK PrintControl(HWND control, LPARAM parent) {
    // EnumChildWindows also visits children of children, such as the edit inside a combo box. Only
    // direct children of the window get a line.
    if (::GetParent(control) != reinterpret_cast<HWND>(parent)) {
        return TRUE;
    }
    std::wstring className = ClassOf(control);
    RECT rect = {};
    ::GetWindowRect(control, &rect);
    LONG style = ::GetWindowLongW(control, GWL_STYLE);
    std::printf(
        "control\tid=%d\tclass=%s\tvisible=%d\ttabstop=%d\tx=%ld\ty=%ld\twidth=%ld\theight=%ld",
        ::GetDlgCtrlID(control), Escaped(className).c_str(), ::IsWindowVisible(control) ? 1 : 0,
        (style & WS_TABSTOP) != 0 ? 1 : 0, rect.left, rect.top, rect.right - rect.left,
        rect.bottom - rect.top);
    if (className == L"ListBox" || className == L"ComboBox") {
        PrintListState(control, className);
    } else {
        std::wstring text = TextOf(control);
        std::printf("\tlength=%u", static_cast<unsigned>(text.size()));
        // STM_GETICON belongs to the Static class, so the class is checked before the message is
        // sent.
        bool icon = className == L"Static" && ::SendMessageW(control, STM_GETICON, 0, 0) != 0;
        if (className == L"Static") {
            std::printf("\ticon=%d", icon ? 1 : 0);
        }
        // An icon's text is its resource ordinal, not a text.
        if (!icon) {
            std::printf("\ttext=%s", Escaped(text).c_str());
        }
    }
    std::printf("\n");
    return TRUE;
}

void PrintWindow(HWND window) {
    GUITHREADINFO thread = {};
    // GetGUIThreadInfo fails unless the size is set first. On failure the other fields stay zero,
    // and focus, active and menu all print as 0.
    thread.cbSize = sizeof thread;
    ::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &thread);
    // Stays 0 when the focus is on the window itself, in another window, or deeper than a child's
    // child.
    int focus = 0;
    if (thread.hwndFocus != nullptr && ::GetParent(thread.hwndFocus) == window) {
        focus = ::GetDlgCtrlID(thread.hwndFocus);
    } else if (thread.hwndFocus != nullptr && ::GetParent(thread.hwndFocus) != nullptr &&
               ::GetParent(::GetParent(thread.hwndFocus)) == window) {
        focus = ::GetDlgCtrlID(::GetParent(thread.hwndFocus));  // a combo's inner list or edit
    }
    RECT rect = {};
    ::GetWindowRect(window, &rect);
    RECT client = {};
    ::GetClientRect(window, &client);
    // A client rectangle starts at 0,0, so its right and bottom are already its width and height;
    // its place on the screen has to be converted separately.
    POINT clientOrigin = {0, 0};
    ::ClientToScreen(window, &clientOrigin);
    // The active and menu fields come from the state of the window's own thread, so an open menu
    // shows as 1 for each listed window of that thread.
    std::printf(
        "window\tclass=%s\ttitle=%s\tenabled=%d\tminimized=%d\tactive=%d\tfocus=%d\tmenu=%d"
        "\tx=%ld\ty=%ld\twidth=%ld\theight=%ld\tclientx=%ld\tclienty=%ld\tclientwidth=%ld"
        "\tclientheight=%ld\t"
        "screenwidth=%d\tscreenheight=%d\n",
        Escaped(ClassOf(window)).c_str(), Escaped(TextOf(window)).c_str(),
        ::IsWindowEnabled(window) ? 1 : 0, ::IsIconic(window) ? 1 : 0,
        thread.hwndActive == window ? 1 : 0, focus, thread.hwndMenuOwner != nullptr ? 1 : 0,
        rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, clientOrigin.x,
        clientOrigin.y, client.right, client.bottom, ::GetSystemMetrics(SM_CXSCREEN),
        ::GetSystemMetrics(SM_CYSCREEN));
    ::EnumChildWindows(window, PrintControl, reinterpret_cast<LPARAM>(window));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: window_reader <path of the executable>\n");
        return 2;
    }
    Search search;
    search.imagePath = LowerCase(argv[1]);
    ::EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&search));
    // Printing starts only after the enumeration has finished. When no window matches, nothing is
    // printed and the exit code is still 0, so a caller must look at the output.
    for (HWND window : search.windows) {
        PrintWindow(window);
    }
    std::fflush(stdout);
    return 0;
}
