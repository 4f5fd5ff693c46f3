/*
 * Runs one dialog as a modal window and carries messages from it to its CDialog. Run builds the
 * template and stays inside DialogBoxIndirectParamW until the dialog ends; DialogProc finds the
 * object and OnMessage shares out the messages. Clicks, drop-down choices, system commands and
 * closing go through Dispatch, which stores what the user selected, runs the dialog's handler and
 * then brings the lists of the open dialogs up to date. The list objects last from WM_INITDIALOG
 * until Run returns, the icons until they are replaced or the object dies.
 */
#include "platform/win32/CWin32DialogWindow.h"

#include "platform/Dialog.h"
#include "platform/DialogTemplate.h"
#include "platform/win32/CWin32DialogHost.h"
#include "platform/win32/Win32DialogTemplate.h"
#include "platform/win32/Win32Text.h"

namespace {

// The window whose template the dialog manager is making: its first messages
// (WM_SETFONT, WM_MEASUREITEM) come before WM_INITDIALOG brings its pointer.
CWin32DialogWindow* g_windowBeingMade = nullptr;

// The system's own commands (move, size, minimise, the menu keys, Wine's
// entries) take the dialog manager's default handling.
bool IsSystemsOwnCommand(WPARAM command) {
    // Windows uses the low four bits of a system command for itself, so they are masked off before
    // comparing: 0xF012, a move begun with the mouse, becomes 0xF010, SC_MOVE. Codes below 0xF000
    // are entries the dialog added.
    UINT code = static_cast<UINT>(command & 0xFFF0);
    return code >= 0xF000 && code != SC_CLOSE;
}

// The icon resource at that size, or the PNG of the data where the program
// carries no such resource.
HICON LoadIconOfSize(const CIconResource& icon, int side) {
    // Loaded without LR_SHARED, so the icon belongs to the caller, like one made from the PNG
    // below, and DestroyIcons may destroy either.
    HANDLE loaded = ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(icon.id), IMAGE_ICON,
                                 side, side, 0);
    if (loaded != nullptr) {
        return static_cast<HICON>(loaded);
    }
    return ::CreateIconFromResourceEx(const_cast<PBYTE>(icon.png), static_cast<DWORD>(icon.size),
                                      TRUE, 0x00030000, side, side, 0);
}

}  // namespace

CWin32DialogWindow::CWin32DialogWindow(CWin32DialogHost& host, CDialog& dialog)
    : m_host(host), m_dialog(dialog) {}

CWin32DialogWindow::~CWin32DialogWindow() {
    DestroyIcons();
}

int CWin32DialogWindow::Run(HWND owner) {
    CWin32TemplateWriter writer;
    WriteDialogTemplate(m_dialog.Template(), writer);
    // The pointer stays set for the whole modal run, so a dialog opened from a handler replaces it
    // and must put the outer one back. Windows that already hold their pointer in DWLP_USER do not
    // need it.
    CWin32DialogWindow* outer = g_windowBeingMade;
    g_windowBeingMade = this;
    INT_PTR result = ::DialogBoxIndirectParamW(::GetModuleHandleW(nullptr),
                                               static_cast<const DLGTEMPLATE*>(writer.Data()),
                                               owner, DialogProc, reinterpret_cast<LPARAM>(this));
    g_windowBeingMade = outer;
    // The window is destroyed by now. With a null handle, End, SetIcons and the menu methods do
    // nothing, and the list objects go because their controls no longer exist.
    m_window = nullptr;
    m_listBoxes.clear();
    m_dropDownLists.clear();
    return static_cast<int>(result);
}

void CWin32DialogWindow::End(int result) {
    // EndDialog does not destroy the window at once: the running handler finishes first, so the
    // sync in Dispatch still finds its controls.
    if (m_window != nullptr) {
        ::EndDialog(m_window, result);
    }
}

INT_PTR CALLBACK CWin32DialogWindow::DialogProc(HWND window, UINT message, WPARAM wParam,
                                                LPARAM lParam) {
    auto* self = reinterpret_cast<CWin32DialogWindow*>(::GetWindowLongPtrW(window, DWLP_USER));
    // DWLP_USER is zero until the first message stores the object there. That first message also
    // sets m_window, so the handlers can use the handle even before WM_INITDIALOG.
    if (self == nullptr) {
        self = message == WM_INITDIALOG ? reinterpret_cast<CWin32DialogWindow*>(lParam)
                                        : g_windowBeingMade;
        if (self == nullptr) {
            return FALSE;
        }
        self->m_window = window;
        ::SetWindowLongPtrW(window, DWLP_USER, reinterpret_cast<LONG_PTR>(self));
    }
    return self->OnMessage(message, wParam, lParam);
}

INT_PTR CWin32DialogWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            return OnInitDialog();
        case WM_COMMAND:
            OnCommand(LOWORD(wParam), HIWORD(wParam));
            return TRUE;
        case WM_SYSCOMMAND:
            return OnSysCommand(wParam) ? TRUE : FALSE;
        case WM_CLOSE:
            // Reached when WM_CLOSE comes by itself, for example from another program. A close
            // from the system menu is answered in OnSysCommand, so default handling does not turn
            // it into WM_CLOSE and the dialog hears of it once.
            Dispatch([this] { m_dialog.OnSysCommand(kSysCommandClose); });
            return TRUE;
        case WM_MEASUREITEM:
            // Comes while the control is being created, before OnInitDialog has made any list
            // object, so the height is worked out from the window alone. The result goes into
            // DWLP_MSGRESULT, since TRUE from a dialog procedure merely says that the message was
            // handled.
            OnMeasureItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
            ::SetWindowLongPtrW(m_window, DWLP_MSGRESULT, TRUE);
            return TRUE;
        case WM_DRAWITEM: {
            const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (CWin32ListBox* list = FindListBox(static_cast<int>(item.CtlID))) {
                list->Draw(item);
                ::SetWindowLongPtrW(m_window, DWLP_MSGRESULT, TRUE);
                return TRUE;
            }
            return FALSE;
        }
        case WM_CHARTOITEM: {
            // Returned as it is: the list box reads this message's result
            // from the dialog procedure itself.
            CWin32ListBox* list = FindListBox(::GetDlgCtrlID(reinterpret_cast<HWND>(lParam)));
            return list != nullptr
                       ? list->FindByFirstCharacter(static_cast<wchar_t>(LOWORD(wParam)))
                       : -1;
        }
        case WM_VKEYTOITEM:
            // -1 leaves the key to the list box's default action, so arrows and paging work as
            // usual.
            return -1;
        case WM_PAINT:
            return OnPaintMinimized() ? TRUE : FALSE;
        case WM_QUERYDRAGICON:
            // Also one of the messages whose result is returned directly. With no icon set it is
            // zero, which means default handling.
            return reinterpret_cast<INT_PTR>(m_bigIcon);
        default:
            return FALSE;
    }
}

BOOL CWin32DialogWindow::OnInitDialog() {
    for (const CControlTemplate& control : m_dialog.Template().controls) {
        HWND handle = control.id == kStaticId ? nullptr : ::GetDlgItem(m_window, control.id);
        CListControl* storage = m_dialog.GetListControl(control.id);
        if (handle == nullptr || storage == nullptr) {
            continue;
        }
        if (control.kind == ControlKind::ListBox) {
            m_listBoxes.push_back(std::make_unique<CWin32ListBox>(handle, *storage));
        } else if (control.kind == ControlKind::DropDownList) {
            m_dropDownLists.push_back(std::make_unique<CWin32DropDownList>(handle, *storage));
        }
    }
    // The list objects exist before this call, so a message box opened from it can already sync
    // them. Dispatch is not used, as there is no user selection to take yet; the sync below shows
    // what the dialog filled in.
    bool focusFirstTabStop = m_dialog.OnInitDialog();
    m_host.SyncAllLists();
    // TRUE lets the dialog manager give the focus to the first tab stop.
    return focusFirstTabStop ? TRUE : FALSE;
}

void CWin32DialogWindow::OnCommand(int id, int code) {
    // The sender's kind is settled before the code is read, because the codes overlap between
    // classes: CBN_SELCHANGE and LBN_SELCHANGE are both 1. Other notifications from lists end
    // here.
    if (CWin32DropDownList* list = FindDropDownList(id)) {
        if (code == CBN_SELCHANGE) {
            list->TakeUserSelection();
            Dispatch([this, id] { m_dialog.OnCommand(id, kNotifySelectionChange); });
        }
        return;
    }
    if (CWin32ListBox* list = FindListBox(id)) {
        if (code == LBN_SELCHANGE) {
            // A list box selection is just stored; unlike a drop-down choice it does not call the
            // dialog's OnCommand.
            list->TakeUserSelection();
        }
        return;
    }
    // BN_CLICKED is 0, which is also the code that comes with Enter (IDOK) and Escape (IDCANCEL),
    // so those keys take this path too.
    if (code == BN_CLICKED) {
        // Enter gives the default command even where a push button took the
        // focus by a click (the dialog manager makes it the default button
        // only when the focus comes by Tab); the focused button is meant.
        int command = id == IDOK ? FocusedPushButtonOr(id) : id;
        Dispatch([this, command] { m_dialog.OnCommand(command, kNotifyClicked); });
    }
}

int CWin32DialogWindow::FocusedPushButtonOr(int id) const {
    HWND focus = ::GetFocus();
    if (focus == nullptr || ::GetParent(focus) != m_window) {
        return id;
    }
    wchar_t className[16] = {};
    ::GetClassNameW(focus, className, 16);
    // The low style bits mean a button type for the Button class alone, so the class name is
    // checked as well. A check box or radio button fails the type test, and Enter keeps its
    // default command.
    LONG type = ::GetWindowLongW(focus, GWL_STYLE) & BS_TYPEMASK;
    bool pushButton = ::lstrcmpiW(className, L"Button") == 0 &&
                      (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON);
    return pushButton ? ::GetDlgCtrlID(focus) : id;
}

bool CWin32DialogWindow::OnSysCommand(WPARAM command) {
    if (IsSystemsOwnCommand(command)) {
        return false;
    }
    Dispatch([this, command] { m_dialog.OnSysCommand(static_cast<int>(command)); });
    return true;
}

void CWin32DialogWindow::OnMeasureItem(MEASUREITEMSTRUCT& item) {
    // A row is as high as a line of the dialog's font, as in a list box that
    // draws itself.
    HFONT font = reinterpret_cast<HFONT>(::SendMessageW(m_window, WM_GETFONT, 0, 0));
    // A fresh device context holds the system's default font, so the dialog's font has to be
    // selected before measuring, and the old one put back before the release.
    HDC dc = ::GetDC(m_window);
    HGDIOBJ old = font != nullptr ? ::SelectObject(dc, font) : nullptr;
    TEXTMETRICW metrics = {};
    ::GetTextMetricsW(dc, &metrics);
    if (old != nullptr) {
        ::SelectObject(dc, old);
    }
    ::ReleaseDC(m_window, dc);
    // The height covers ascent and descent: a font with tmHeight 13 gives rows of 13 pixels. 16
    // serves when the metrics could not be read.
    item.itemHeight = metrics.tmHeight > 0 ? static_cast<UINT>(metrics.tmHeight) : 16;
}

bool CWin32DialogWindow::OnPaintMinimized() {
    // Left to the dialog manager when not minimised: BeginPaint here would validate the area and
    // take the normal painting away from it.
    if (!::IsIconic(m_window)) {
        return false;
    }
    PAINTSTRUCT paint;
    HDC dc = ::BeginPaint(m_window, &paint);
    ::SendMessageW(m_window, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    int iconWidth = ::GetSystemMetrics(SM_CXICON);
    int iconHeight = ::GetSystemMetrics(SM_CYICON);
    RECT client;
    ::GetClientRect(m_window, &client);
    // Centres the icon, rounding an odd remainder up: a client width of 37 and an icon of 32 give
    // (37 - 32 + 1) / 2 = 3.
    int x = (client.right - client.left - iconWidth + 1) / 2;
    int y = (client.bottom - client.top - iconHeight + 1) / 2;
    ::DrawIcon(dc, x, y, m_bigIcon);
    ::EndPaint(m_window, &paint);
    return true;
}

void CWin32DialogWindow::Dispatch(const std::function<void()>& handler) {
    // Must come before the handler, which reads selections from the storage. Once the handler has
    // changed a storage, its list refuses the control's selection as out of date. The sync
    // afterwards goes through the host, because a handler may also change lists of a dialog
    // underneath.
    TakeUserSelections();
    handler();
    m_host.SyncAllLists();
}

void CWin32DialogWindow::SyncLists() {
    for (auto& list : m_dropDownLists) {
        list->SyncFromStorage();
    }
    for (auto& list : m_listBoxes) {
        list->SyncFromStorage();
    }
}

void CWin32DialogWindow::TakeUserSelections() {
    for (auto& list : m_dropDownLists) {
        list->TakeUserSelection();
    }
    for (auto& list : m_listBoxes) {
        list->TakeUserSelection();
    }
}

void CWin32DialogWindow::SetIcons(const CIconResource& icon) {
    if (m_window == nullptr) {
        return;
    }
    DestroyIcons();
    m_bigIcon = LoadIconOfSize(icon, ::GetSystemMetrics(SM_CXICON));
    m_smallIcon = LoadIconOfSize(icon, ::GetSystemMetrics(SM_CXSMICON));
    ::SendMessageW(m_window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_bigIcon));
    ::SendMessageW(m_window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_smallIcon));
}

void CWin32DialogWindow::DestroyIcons() {
    if (m_bigIcon != nullptr) {
        ::DestroyIcon(m_bigIcon);
        m_bigIcon = nullptr;
    }
    if (m_smallIcon != nullptr) {
        ::DestroyIcon(m_smallIcon);
        m_smallIcon = nullptr;
    }
}

bool CWin32DialogWindow::HasSystemMenu() const {
    // GetSystemMenu with FALSE gives this window its own copy of the menu, so appended entries do
    // not show up in other windows.
    return m_window != nullptr && (m_dialog.Template().style & kDialogSysMenu) != 0 &&
           ::GetSystemMenu(m_window, FALSE) != nullptr;
}

void CWin32DialogWindow::AppendSystemMenuSeparator() {
    if (HMENU menu = m_window != nullptr ? ::GetSystemMenu(m_window, FALSE) : nullptr) {
        ::AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    }
}

void CWin32DialogWindow::AppendSystemMenuItem(int command, const std::string& text) {
    // The command must lie below 0xF000: IsSystemsOwnCommand keeps higher codes other than
    // SC_CLOSE from the dialog.
    if (HMENU menu = m_window != nullptr ? ::GetSystemMenu(m_window, FALSE) : nullptr) {
        ::AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(command),
                      Windows1251ToWide(text).c_str());
    }
}

// Null for any control that is not a list box; OnCommand and OnMessage rely on this to tell the
// kinds apart.
CWin32ListBox* CWin32DialogWindow::FindListBox(int id) {
    for (auto& list : m_listBoxes) {
        if (list->Id() == id) {
            return list.get();
        }
    }
    return nullptr;
}

CWin32DropDownList* CWin32DialogWindow::FindDropDownList(int id) {
    for (auto& list : m_dropDownLists) {
        if (list->Id() == id) {
            return list.get();
        }
    }
    return nullptr;
}
