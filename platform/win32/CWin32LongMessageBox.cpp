#include "platform/win32/CWin32LongMessageBox.h"

#include <algorithm>

#include "platform/win32/CWin32TemplateWriter.h"
#include "platform/win32/Win32Text.h"

namespace {

// Dialog units: the box stays well inside a screen of 800 x 600 pixels.
constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kMargin = 7;
constexpr int kIconSide = 21;
constexpr int kIconId = 100;
constexpr int kTextId = 101;

}  // namespace

CWin32LongMessageBox::CWin32LongMessageBox(const std::wstring& caption, const std::wstring& text,
                                           MessageBoxButtons buttons)
    : m_caption(caption), m_text(WithWindowsLineEnds(text)), m_buttons(buttons) {}

int CWin32LongMessageBox::Show(HWND owner) {
    CWin32TemplateWriter writer;
    writer.Header(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, 0, 0, 0, kWidth,
                  kHeight, m_caption, 8, L"MS Shell Dlg");
    int textLeft = kMargin + kIconSide + kMargin;
    int buttonTop = kHeight - kMargin - kButtonHeight;
    writer.Control(SS_ICON, kMargin, kMargin, kIconSide, kIconSide, kIconId,
                   CWin32TemplateWriter::kStatic, std::wstring());
    writer.Control(ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, textLeft,
                   kMargin, kWidth - textLeft - kMargin, buttonTop - 2 * kMargin, kTextId,
                   CWin32TemplateWriter::kEdit, std::wstring());
    int right = kWidth - kMargin;
    if (m_buttons == kMessageBoxYesNo) {
        writer.Control(BS_DEFPUSHBUTTON | WS_TABSTOP, right - 2 * kButtonWidth - 4, buttonTop,
                       kButtonWidth, kButtonHeight, IDYES, CWin32TemplateWriter::kButton,
                       Windows1251ToWide("Да"));
        writer.Control(BS_PUSHBUTTON | WS_TABSTOP, right - kButtonWidth, buttonTop, kButtonWidth,
                       kButtonHeight, IDNO, CWin32TemplateWriter::kButton,
                       Windows1251ToWide("Нет"));
    } else {
        writer.Control(BS_DEFPUSHBUTTON | WS_TABSTOP, right - kButtonWidth, buttonTop, kButtonWidth,
                       kButtonHeight, IDOK, CWin32TemplateWriter::kButton, Windows1251ToWide("ОК"));
    }
    INT_PTR result = ::DialogBoxIndirectParamW(::GetModuleHandleW(nullptr),
                                               static_cast<const DLGTEMPLATE*>(writer.Data()),
                                               owner, DialogProc, reinterpret_cast<LPARAM>(this));
    return AnswerOf(static_cast<int>(result));
}

INT_PTR CALLBACK CWin32LongMessageBox::DialogProc(HWND window, UINT message, WPARAM wParam,
                                                  LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        ::SetWindowLongPtrW(window, DWLP_USER, lParam);
        reinterpret_cast<CWin32LongMessageBox*>(lParam)->OnInitDialog(window);
        return FALSE;
    }
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        int command = LOWORD(wParam);
        if (command == IDOK || command == IDCANCEL || command == IDYES || command == IDNO) {
            ::EndDialog(window, command);
            return TRUE;
        }
    }
    return FALSE;
}

void CWin32LongMessageBox::OnInitDialog(HWND window) {
    ::SendDlgItemMessageW(window, kIconId, STM_SETICON,
                          reinterpret_cast<WPARAM>(::LoadIconW(nullptr, IDI_WARNING)), 0);
    HWND text = ::GetDlgItem(window, kTextId);
    ::SendMessageW(text, EM_SETLIMITTEXT, 0, 0);
    ::SetWindowTextW(text, WrappedToFit(text).c_str());
    ::SetFocus(::GetDlgItem(window, m_buttons == kMessageBoxYesNo ? IDYES : IDOK));
    ::MessageBeep(MB_ICONWARNING);
}

// Breaks the text into lines as wide as the box, as the edit control would:
// after the last blank that fits, or inside a word wider than a line. The
// edit control itself measures a whole paragraph again for every line it
// wraps, which takes minutes for a paragraph of a megabyte.
std::wstring CWin32LongMessageBox::WrappedToFit(HWND edit) const {
    RECT format = {};
    ::SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    int width = format.right - format.left;
    HDC dc = ::GetDC(edit);
    HGDIOBJ oldFont =
        ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(edit, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics = {};
    ::GetTextMetricsW(dc, &metrics);
    // Enough characters to fill a line, so that no line measures the rest.
    std::size_t chunk = static_cast<std::size_t>(
        2 * width / (metrics.tmAveCharWidth > 0 ? metrics.tmAveCharWidth : 1) + 16);
    std::wstring wrapped;
    wrapped.reserve(m_text.size() + m_text.size() / 32);
    std::size_t start = 0;
    while (start < m_text.size()) {
        std::size_t paragraphEnd = m_text.find(L"\r\n", start);
        if (paragraphEnd == std::wstring::npos) {
            paragraphEnd = m_text.size();
        }
        std::size_t line = start;
        while (width > 0 && paragraphEnd - line > 0) {
            std::size_t length = std::min(chunk, paragraphEnd - line);
            INT fit = 0;
            SIZE size = {};
            ::GetTextExtentExPointW(dc, m_text.data() + line, static_cast<int>(length), width, &fit,
                                    nullptr, &size);
            std::size_t end = line + static_cast<std::size_t>(fit);
            if (static_cast<std::size_t>(fit) == length && end == paragraphEnd) {
                break;
            }
            if (static_cast<std::size_t>(fit) == length) {
                chunk *= 2;  // a line of narrow letters
                continue;
            }
            end = LineBreakBefore(line, end);
            if (end == line) {
                end = line + 1;  // not even one letter fits
            }
            wrapped.append(m_text, line, end - line);
            wrapped += L"\r\n";
            line = end;
        }
        wrapped.append(m_text, line, paragraphEnd - line);
        if (paragraphEnd < m_text.size()) {
            wrapped += L"\r\n";
        }
        start = paragraphEnd + 2;
    }
    ::SelectObject(dc, oldFont);
    ::ReleaseDC(edit, dc);
    return wrapped;
}

// Where a line from `line` that fits up to `end` breaks: after its last
// blank that fits too (the edit control breaks a line whose blank goes past
// the edge before that blank's word), or at the edge inside a word that has
// none.
std::size_t CWin32LongMessageBox::LineBreakBefore(std::size_t line, std::size_t end) const {
    for (std::size_t i = end; i > line; --i) {
        if (m_text[i - 1] == L' ') {
            return i;
        }
    }
    return end;
}

int CWin32LongMessageBox::AnswerOf(int command) const {
    if (m_buttons != kMessageBoxYesNo) {
        return kIdOk;
    }
    return command == IDYES ? kIdYes : kIdNo;
}
