/*
 * Holds the window layouts, menu text and icon as constant data in place of a resource script. The
 * dialog classes pass a template to CDialog when they are constructed, and the control ids in it
 * are the ones their handlers later receive. The objects live as long as the program, so the
 * references handed out stay valid for any dialog.
 */
#include "app/Resources.h"

// Declared outside the unnamed namespace because the definitions need external linkage; inside it
// these names would refer to different objects.
extern const unsigned char kZolvandIconPng[];
extern const std::size_t kZolvandIconPngSize;

namespace {

const unsigned kListBoxStyle = kStyleSort | kStyleNotify | kStyleBorder | kStyleVScroll |
                               kStyleNoIntegralHeight | kStyleTabStop;

// The columns are laid out by hand: the goods list spans 6 to 150 and the chosen list 186 to 330,
// with the move buttons at 157 to 181 between them, so widening one means shifting the others. The
// drop-down's height of 188 reaches over the list boxes because, as in Windows templates, it
// counts the opened list. Ids 1 and 2 are the standard OK and Cancel, which OnCommand treats as
// convert and close.
const CDialogTemplate kMainDialog = {
    IDD_ZOLVAND_DIALOG,
    "Превращение товаров в услуги",
    336,
    285,
    "MS Shell Dlg",
    8,
    kDialogCaption | kDialogSysMenu | kDialogSizingBorder | kDialogAppWindow | kDialogCentered,
    {
        {IDC_GROUP_LIST, ControlKind::DropDownList, 6, 90, 144, 188, "",
         kStyleSort | kStyleVScroll | kStyleTabStop},
        {IDC_GOODS_LIST, ControlKind::ListBox, 6, 102, 144, 162, "", kListBoxStyle},
        {IDC_MOVE_TO_CHOSEN, ControlKind::PushButton, 157, 150, 24, 14, ">", kStyleTabStop},
        {IDC_MOVE_TO_GOODS, ControlKind::PushButton, 157, 168, 24, 14, "<", kStyleTabStop},
        {IDC_CHOSEN_LIST, ControlKind::ListBox, 186, 102, 144, 162, "", kListBoxStyle},
        {1, ControlKind::PushButton, 186, 270, 72, 14, "Превратить", kStyleTabStop},
        {2, ControlKind::PushButton, 258, 270, 72, 14, "Закрыть", kStyleTabStop},
        {kStaticId, ControlKind::Text, 6, 6, 324, 35,
         "Эта программа поможет вам превратить некоторые товары, введенные в программу "
         "Кельвора-Магазин, в услуги. Пожалуйста, перебросьте вправо те \"товары\" которые на "
         "самом деле представляют собой услуги, и нажмите кнопку Превратить",
         kStyleWordWrap},
        {kStaticId, ControlKind::Icon, 9, 44, 18, 16, "128", kStyleNone},
        {IDC_WARNING_TEXT, ControlKind::Text, 42, 41, 289, 33,
         "ВНИМАНИЕ!\r\nПожалуйста, будьте внимательны: товары, превращенные в услуги, "
         "превратить обратно в товары уже не получится!",
         kStyleWordWrap},
        {kStaticId, ControlKind::Text, 6, 78, 156, 8, "Товары", kStyleNone},
        {kStaticId, ControlKind::Text, 180, 78, 150, 8, "Услуги", kStyleNone},
    },
};

// The icon control names its image by the text "128", which has to stay equal to IDR_MAINFRAME.
const CDialogTemplate kAboutDialog = {
    IDD_ABOUTBOX,
    "О проекте Zolvand",
    170,
    62,
    "MS Shell Dlg",
    8,
    kDialogCaption | kDialogSysMenu | kDialogModalFrame | kDialogCentered,
    {
        {kStaticId, ControlKind::Icon, 14, 14, 21, 20, "128", kStyleNone},
        {kStaticId, ControlKind::Text, 42, 14, 114, 8, "Zolvand, версия 1.0", kStyleNoPrefix},
        {kStaticId, ControlKind::Text, 42, 26, 114, 8, "Превращение товаров в услуги", kStyleNone},
        {1, ControlKind::PushButton, 113, 41, 50, 14, "ОК", kStyleDefaultButton | kStyleTabStop},
    },
};

const CIconResource kMainIcon = {IDR_MAINFRAME, kZolvandIconPng, kZolvandIconPngSize};

}  // namespace

const CDialogTemplate& MainDialogTemplate() {
    return kMainDialog;
}

const CDialogTemplate& AboutDialogTemplate() {
    return kAboutDialog;
}

// The ampersand marks the menu's access key. An empty result makes the caller leave out the menu
// entry.
std::string LoadResourceString(int id) {
    return id == IDS_ABOUTBOX ? std::string("&О проекте Zolvand...") : std::string();
}

const CIconResource& MainIcon() {
    return kMainIcon;
}
