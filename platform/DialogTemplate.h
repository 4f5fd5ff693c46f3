#pragma once

#include <string>
#include <vector>

// A dialog described as data: what a dialog resource holds. Positions and
// sizes are dialog units of the dialog's font; controls stand in tab order.
enum class ControlKind { Text, Icon, PushButton, ListBox, DropDownList };

// Control styles, combinable.
enum ControlStyle : unsigned {
    kStyleNone = 0,
    kStyleTabStop = 1u << 0,
    kStyleVScroll = 1u << 1,
    kStyleBorder = 1u << 2,
    kStyleWordWrap = 1u << 3,
    kStyleDefaultButton = 1u << 4,
    kStyleSort = 1u << 5,
    kStyleNotify = 1u << 6,
    kStyleNoIntegralHeight = 1u << 7,
    kStyleNoPrefix = 1u << 8,  // an ampersand is shown as itself, not as a mnemonic
};

// Dialog styles, combinable.
enum DialogStyle : unsigned {
    kDialogCaption = 1u << 0,
    kDialogSysMenu = 1u << 1,
    kDialogSizingBorder = 1u << 2,
    kDialogModalFrame = 1u << 3,
    kDialogAppWindow = 1u << 4,  // has a taskbar button
    kDialogCentered = 1u << 5,
};

constexpr int kStaticId = -1;  // a control that no code addresses

struct CControlTemplate {
    int id;
    ControlKind kind;
    int x, y, width, height;
    std::string text;  // Windows-1251; for an icon, the icon resource id as decimal text
    unsigned style;
};

struct CDialogTemplate {
    int id;
    std::string caption;  // Windows-1251
    int width, height;
    std::string fontName;
    int fontPoints;
    unsigned style;
    std::vector<CControlTemplate> controls;
};

// An icon resource: one picture as PNG bytes.
struct CIconResource {
    int id;
    const unsigned char* png;
    std::size_t size;
};
