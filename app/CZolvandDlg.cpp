/*
 * Brings up the main window and passes its messages to the methods that do the work. Start-up
 * opens the shop database chosen by shop.ini, then fills the group list, then the goods list,
 * which takes its filter from the selected group. Later commands refill the goods list, move goods
 * between the lists or start the conversion. Filling and conversion share the one connection in
 * m_database, which is null after a failed connect.
 */
#include "app/CZolvandDlg.h"

#include "app/AccountSettings.h"
#include "app/CAboutDlg.h"
#include "app/LeadingInteger.h"
#include "app/Resources.h"
#include "app/ShopStatements.h"
#include "db/MakeDatabase.h"
#include "platform/DialogHost.h"
#include "platform/ProfileFile.h"
#include "platform/ProgramPath.h"

namespace {

// GetPrivateProfileStringA's buffer, terminating zero included.
constexpr std::size_t kProfileValueBufferSize = 255;

}  // namespace

CZolvandDlg::CZolvandDlg(IDialogHost& host, const std::string& programFolder)
    : CDialog(host, MainDialogTemplate()), m_programFolder(programFolder) {}

CZolvandDlg::~CZolvandDlg() = default;

bool CZolvandDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    AddAboutEntryToSystemMenu();
    Host().SetIcon(*this, MainIcon());

    // A failure stops the filling but does not end the dialog. Returning before FillGoodsList also
    // spares the user a second message about the same lost connection.
    std::string error;
    if (!ConnectToShopDatabase(error)) {
        MessageBox("Не удалось соединиться с базой данных: " + error);
        return true;
    }
    if (!FillGroupList(error)) {
        MessageBox("Не удалось получить список групп товаров из базы данных: " + error);
        return true;
    }
    FillGoodsList();
    return true;
}

void CZolvandDlg::AddAboutEntryToSystemMenu() {
    if (!Host().HasSystemMenu(*this)) {
        return;
    }
    // The text is fetched before anything is appended, so that an empty string leaves no stray
    // separator in the menu.
    std::string text = LoadResourceString(IDS_ABOUTBOX);
    if (text.empty()) {
        return;
    }
    Host().AppendSystemMenuSeparator(*this);
    Host().AppendSystemMenuItem(*this, IDM_ABOUTBOX, text);
}

void CZolvandDlg::OnCommand(int id, int notification) {
    // The group list is settled before the click test below, since its selection change is not a
    // click.
    if (id == IDC_GROUP_LIST) {
        if (notification == kNotifySelectionChange) {
            FillGoodsList();
        }
        return;
    }
    if (notification != kNotifyClicked) {
        return;
    }
    switch (id) {
        case kIdOk:
            OnConvert();
            break;
        case kIdCancel:
            EndDialog(kIdCancel);
            break;
        case IDC_MOVE_TO_CHOSEN:
            OnMoveToChosen();
            break;
        case IDC_MOVE_TO_GOODS:
            OnMoveToGoods();
            break;
        default:
            break;
    }
}

void CZolvandDlg::OnSysCommand(int command) {
    // Windows uses the low four bits of a system command internally, so they are masked off:
    // 0x0012 still matches 0x0010.
    if ((command & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about(Host());
        about.DoModal();
        return;
    }
    CDialog::OnSysCommand(command);
}

bool CZolvandDlg::ConnectToShopDatabase(std::string& error) {
    const std::string settingsPath = m_programFolder + kPathSeparator + "shop.ini";
    // Text without a leading number counts as 0 and selects the local file; any other number, "1"
    // or "-1" alike, selects the server.
    const int mode =
        LeadingInteger(ReadProfileString(kSettingsSection, kNetworkModeKey, kNetworkModeDefault,
                                         kProfileValueBufferSize, settingsPath));
    const std::string address =
        ReadProfileString(kSettingsSection, kServerAddressKey, kServerAddressDefault,
                          kProfileValueBufferSize, settingsPath);
    bool opened = false;
    if (mode != 0) {
        m_database = MakeDatabase(DatabaseKind::kFirebirdServer);
        opened =
            m_database->Open(address + ":Kelvora", GetFirebirdUser(), GetFirebirdPassword(), error);
    } else {
        m_database = MakeDatabase(DatabaseKind::kLocalFile);
        opened = m_database->Open(m_programFolder + kPathSeparator + "shop.db", "", "", error);
    }
    // The object is already stored when Open runs, so a failure must drop it: the other methods
    // take a non-null m_database as an open connection.
    if (!opened) {
        m_database.reset();
    }
    return opened;
}

CListControl& CZolvandDlg::GroupList() {
    return *GetListControl(IDC_GROUP_LIST);
}

CListControl& CZolvandDlg::GoodsList() {
    return *GetListControl(IDC_GOODS_LIST);
}

CListControl& CZolvandDlg::ChosenList() {
    return *GetListControl(IDC_CHOSEN_LIST);
}
