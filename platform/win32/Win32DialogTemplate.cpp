/*
 * Translates the layer's dialog description into calls on the template writer. WriteDialogTemplate
 * writes the header, then passes the controls on one by one, and small functions turn the layer's
 * style bits into Windows ones. The controls are written in the order of the description, which
 * Windows takes as the tab order.
 */
#include "platform/win32/Win32DialogTemplate.h"

#include <cstdlib>

#include "platform/DialogTemplate.h"
#include "platform/win32/Win32Headers.h"
#include "platform/win32/Win32Text.h"

namespace {

// Starts from a visible popup and adds one Windows flag for each layer bit that is set; a bit not
// tested here has no effect on this value.
DWORD DialogStyleOf(unsigned style) {
    DWORD result = WS_POPUP | WS_VISIBLE;
    if (style & kDialogCaption) {
        result |= WS_CAPTION;
    }
    if (style & kDialogSysMenu) {
        result |= WS_SYSMENU;
    }
    if (style & kDialogSizingBorder) {
        result |= WS_THICKFRAME;
    }
    if (style & kDialogModalFrame) {
        result |= DS_MODALFRAME;
    }
    if (style & kDialogCentered) {
        result |= DS_CENTER;
    }
    return result;
}

// The flags that mean the same for every kind of control. WriteControl joins them with the flags
// of the kind, whose bits have a meaning only within their own window class.
DWORD CommonStyleOf(unsigned style) {
    DWORD result = 0;
    if (style & kStyleTabStop) {
        result |= WS_TABSTOP;
    }
    if (style & kStyleVScroll) {
        result |= WS_VSCROLL;
    }
    if (style & kStyleBorder) {
        result |= WS_BORDER;
    }
    return result;
}

DWORD TextStyleOf(unsigned style) {
    // The two values are alternatives, not flags to be joined: SS_LEFT is zero and wraps at the
    // control's width, while SS_LEFTNOWORDWRAP cuts off what does not fit.
    DWORD result = (style & kStyleWordWrap) ? SS_LEFT : SS_LEFTNOWORDWRAP;
    if (style & kStyleNoPrefix) {
        result |= SS_NOPREFIX;
    }
    return result;
}

DWORD ListBoxStyleOf(unsigned style) {
    // Keys reach the dialog as WM_CHARTOITEM, so that a typed letter finds
    // an entry as in a list box that holds its own strings.
    DWORD result = LBS_NODATA | LBS_OWNERDRAWFIXED | LBS_WANTKEYBOARDINPUT;
    if (style & kStyleNotify) {
        result |= LBS_NOTIFY;
    }
    if (style & kStyleNoIntegralHeight) {
        result |= LBS_NOINTEGRALHEIGHT;
    }
    return result;
}

DWORD DropDownListStyleOf(unsigned style) {
    DWORD result = CBS_DROPDOWNLIST;
    if (style & kStyleSort) {
        result |= CBS_SORT;
    }
    return result;
}

void WriteControl(const CControlTemplate& control, CWin32TemplateWriter& writer) {
    DWORD common = CommonStyleOf(control.style);
    // The writer narrows ids to 16 bits, so -1 is stored as 0xFFFF, the customary id of a control
    // that is never looked up.
    int id = control.id == kStaticId ? -1 : control.id;
    switch (control.kind) {
        case ControlKind::Text:
            writer.Control(common | TextStyleOf(control.style), control.x, control.y, control.width,
                           control.height, id, CWin32TemplateWriter::kStatic,
                           Windows1251ToWide(control.text));
            break;
        case ControlKind::Icon:
            // An icon's text holds its resource number in decimal: "128" becomes ordinal 128. Text
            // that does not begin with a number gives 0.
            writer.ControlWithResource(common | SS_ICON, control.x, control.y, control.width,
                                       control.height, id, CWin32TemplateWriter::kStatic,
                                       std::atoi(control.text.c_str()));
            break;
        case ControlKind::PushButton:
            // The button type is a number in the low style bits, so exactly one of the two is
            // chosen.
            writer.Control(
                common | ((control.style & kStyleDefaultButton) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON),
                control.x, control.y, control.width, control.height, id,
                CWin32TemplateWriter::kButton, Windows1251ToWide(control.text));
            break;
        case ControlKind::ListBox:
            writer.Control(common | ListBoxStyleOf(control.style), control.x, control.y,
                           control.width, control.height, id, CWin32TemplateWriter::kListBox,
                           std::wstring());
            break;
        case ControlKind::DropDownList:
            // The height is passed on whole, because Windows takes the height given for a
            // drop-down list to include its opened part.
            writer.Control(common | DropDownListStyleOf(control.style), control.x, control.y,
                           control.width, control.height, id, CWin32TemplateWriter::kComboBox,
                           std::wstring());
            break;
    }
}

}  // namespace

void WriteDialogTemplate(const CDialogTemplate& dialogTemplate, CWin32TemplateWriter& writer) {
    // WS_EX_APPWINDOW gives the dialog a taskbar button of its own while it is visible.
    DWORD extendedStyle = (dialogTemplate.style & kDialogAppWindow) ? WS_EX_APPWINDOW : 0;
    // The position is always 0, 0. It counts only without DS_CENTER, which makes the system place
    // the dialog itself.
    writer.Header(DialogStyleOf(dialogTemplate.style), extendedStyle, 0, 0, dialogTemplate.width,
                  dialogTemplate.height, Windows1251ToWide(dialogTemplate.caption),
                  dialogTemplate.fontPoints, Windows1251ToWide(dialogTemplate.fontName));
    for (const CControlTemplate& control : dialogTemplate.controls) {
        WriteControl(control, writer);
    }
}
