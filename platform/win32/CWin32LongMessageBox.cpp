#include "platform/win32/CWin32LongMessageBox.h"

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
    ::SetWindowTextW(text, m_text.c_str());
    ::SetFocus(::GetDlgItem(window, m_buttons == kMessageBoxYesNo ? IDYES : IDOK));
    ::MessageBeep(MB_ICONWARNING);
}

int CWin32LongMessageBox::AnswerOf(int command) const {
    if (m_buttons != kMessageBoxYesNo) {
        return kIdOk;
    }
    return command == IDYES ? kIdYes : kIdNo;
}
