#include "platform/win32/Win32MessageBox.h"

#include "platform/win32/CWin32LongMessageBox.h"
#include "platform/win32/Win32Text.h"

namespace {

// A text longer than this is never measured: it cannot fit.
constexpr std::size_t kLongestMeasuredText = 4096;
// The narrowest column the system's box wraps its text into (Wine's), in
// pixels at 96 DPI: a text that fits in it fits in every system's box.
constexpr int kNarrowestWrapWidth = 260;

int ScaledToScreen(HDC screen, int pixelsAt96Dpi) {
    return ::MulDiv(pixelsAt96Dpi, ::GetDeviceCaps(screen, LOGPIXELSY), 96);
}

int AnswerOf(int result) {
    if (result == IDYES) {
        return kIdYes;
    }
    if (result == IDNO) {
        return kIdNo;
    }
    return kIdOk;
}

}  // namespace

bool FitsInSystemMessageBox(const std::wstring& text) {
    if (text.size() > kLongestMeasuredText) {
        return false;
    }
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof metrics;
    if (!::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        return false;
    }
    RECT workArea = {};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
    HDC screen = ::GetDC(nullptr);
    HFONT font = ::CreateFontIndirectW(&metrics.lfMessageFont);
    HGDIOBJ oldFont = ::SelectObject(screen, font);
    int wrapWidth = ScaledToScreen(screen, kNarrowestWrapWidth);
    RECT rect = {0, 0, wrapWidth, 0};
    ::DrawTextW(screen, text.c_str(), static_cast<int>(text.size()), &rect,
                DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | DT_NOPREFIX);
    ::SelectObject(screen, oldFont);
    ::DeleteObject(font);
    ::ReleaseDC(nullptr, screen);
    // Half the screen's height leaves room for the caption, icon and buttons.
    return rect.right - rect.left <= wrapWidth &&
           rect.bottom - rect.top <= (workArea.bottom - workArea.top) / 2;
}

int ShowWin32MessageBox(HWND owner, const std::string& caption, const std::string& text,
                        MessageBoxButtons buttons) {
    std::wstring wideCaption = Windows1251ToWide(caption);
    std::wstring wideText = Windows1251ToWide(text);
    if (!FitsInSystemMessageBox(wideText)) {
        return CWin32LongMessageBox(wideCaption, wideText, buttons).Show(owner);
    }
    UINT style = MB_ICONWARNING | (buttons == kMessageBoxYesNo ? MB_YESNO : MB_OK);
    return AnswerOf(::MessageBoxW(owner, wideText.c_str(), wideCaption.c_str(), style));
}
