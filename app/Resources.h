#pragma once

#include <string>

#include "platform/DialogTemplate.h"

// Resource ids, as the window's code and its dialog data share them.
enum ResourceId {
    IDD_ABOUTBOX = 100,
    IDS_ABOUTBOX = 101,
    IDD_ZOLVAND_DIALOG = 102,
    IDR_MAINFRAME = 128,
};

enum ControlId {
    IDC_WARNING_TEXT = 1010,
    IDC_GROUP_LIST = 1011,
    IDC_GOODS_LIST = 1012,
    IDC_CHOSEN_LIST = 1013,
    IDC_MOVE_TO_CHOSEN = 1014,
    IDC_MOVE_TO_GOODS = 1015,
};

// The about command of the system menu.
constexpr int IDM_ABOUTBOX = 0x0010;

const CDialogTemplate& MainDialogTemplate();
const CDialogTemplate& AboutDialogTemplate();
// Empty text for an id that names no string.
std::string LoadResourceString(int id);
const CIconResource& MainIcon();
