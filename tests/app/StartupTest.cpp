/*
 * Opens the window on shop folders in various states and checks which database it connects to,
 * what its lists hold and which messages it shows. Start-up goes through connection, group list
 * and goods list in that order; a failure gives one message and leaves the lists that come after
 * it empty. The tests therefore prepare shop.db and shop.ini, or damage or lock the database,
 * before they call OpenWindow. The parameterised tests vary shop.ini, which decides between the
 * local file and the server, and the last tests cover closing the window and its system commands.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <ostream>

#include "app/AccountSettings.h"
#include "db/CSQLiteDatabase.h"
#include "tests/app/ShopWindowTest.h"
#include "tests/support/CSQLiteLockHolder.h"
#include "tests/support/DamagePagesHolding.h"
#include "tests/support/Messages.h"
#include "tools/demoshop/DemoShop.h"

namespace {

// A text shorter than the prefix gives false, since compare clips the length to what is there.
bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

using StartupTest = ShopWindowTest;

TEST_F(StartupTest, OpensOnTheLocalShopWithMenuIconAndBothLists) {
    WriteShop(DemoShop());
    OpenWindow();

    EXPECT_TRUE(Messages().empty());
    ASSERT_EQ(m_host.SystemMenu().size(), 2u);
    EXPECT_TRUE(m_host.SystemMenu()[0].separator);
    EXPECT_FALSE(m_host.SystemMenu()[1].separator);
    EXPECT_EQ(m_host.SystemMenu()[1].command, IDM_ABOUTBOX);
    EXPECT_EQ(m_host.SystemMenu()[1].text, "&О проекте Zolvand...");
    EXPECT_EQ(m_host.Icons(), std::vector<int>{IDR_MAINFRAME});

    ASSERT_NE(m_window->Database(), nullptr);
    EXPECT_FALSE(m_window->Database()->IsNetwork());
    EXPECT_EQ(Selection(IDC_GROUP_LIST), 0);
    EXPECT_FALSE(Texts(IDC_GOODS_LIST).empty());
    EXPECT_EQ(Selection(IDC_GOODS_LIST), 0);
    EXPECT_TRUE(Texts(IDC_CHOSEN_LIST).empty());
    EXPECT_FALSE(m_host.IsEnded());
}

TEST_F(StartupTest, WindowWithoutSystemMenuGetsNoAboutEntry) {
    WriteShop(DemoShop());
    m_host.SetHasSystemMenu(false);
    OpenWindow();
    EXPECT_TRUE(m_host.SystemMenu().empty());
    EXPECT_EQ(m_host.Icons(), std::vector<int>{IDR_MAINFRAME});
}

TEST_F(StartupTest, MissingShopDatabaseIsCreatedEmptyAndTheGroupListFails) {
    // No shop file has been written. SQLite creates one on opening, so the connection succeeds and
    // only the first query fails; the goods list then adds no second message.
    OpenWindow();

    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], std::string(kGroupListFailed) + "no such table: good_groups");
    EXPECT_EQ(m_host.Messages()[0].buttons, kMessageBoxOk);
    EXPECT_NE(m_window->Database(), nullptr);
    EXPECT_TRUE(std::ifstream(DatabasePath()).good());
    EXPECT_TRUE(Texts(IDC_GROUP_LIST).empty());
    EXPECT_TRUE(Texts(IDC_GOODS_LIST).empty());
}

TEST_F(StartupTest, FailingGoodsListLeavesTheGroupsListed) {
    CShopDatabaseBuilder shop;
    shop.AddGroup(1, "Напитки").OmitTable("goods");
    WriteShop(shop);
    OpenWindow();

    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0],
              "Не удалось получить список товаров из базы данных: no such table: goods");
    // One group was written, so two of the three entries are the window's own.
    EXPECT_EQ(Texts(IDC_GROUP_LIST).size(), 3u);
    EXPECT_TRUE(Texts(IDC_GOODS_LIST).empty());
    EXPECT_EQ(Selection(IDC_GOODS_LIST), -1);
}

// 400 goods and 400 groups, named so that their lists show them in the
// order of the file; the 300th group and good carry the marks in their names.
CShopDatabaseBuilder LargeShop(const std::string& groupMark, const std::string& goodMark) {
    CShopDatabaseBuilder shop;
    for (int id = 1; id <= 400; ++id) {
        // Adding 1000 keeps each number at four digits, 1001 to 1400, so that text order equals
        // number order; as plain text "10" would come before "2".
        const std::string number = std::to_string(1000 + id);
        // The mark follows the number, so it does not change the order.
        shop.AddGroup(id, "Группа " + number + (id == 300 ? groupMark : std::string()));
        shop.AddGood(id, "Товар " + number + (id == 300 ? goodMark : std::string()), id);
    }
    return shop;
}

// Rows of `sql` read on a connection of its own before its read fails; -1
// when every read succeeds.
int RowsBeforeTheReadFails(const std::string& path, const std::string& sql) {
    CSQLiteDatabase database;
    std::string error;
    std::unique_ptr<CAbstractRecordset> recordset;
    // Failing to open also gives -1, so the callers' check for more than 0 fails in that case too.
    if (!database.Open(path, "", "", error) || !database.OpenRecordset(sql, error, recordset)) {
        ADD_FAILURE() << error;
        return -1;
    }
    int rows = 0;
    while (recordset->MoveNext()) {
        ++rows;
    }
    // MoveNext returns false both at the end of the rows and on a failed read; IsReadFailed tells
    // the two apart. A result above 0 means that some rows came out before the failure.
    return recordset->IsReadFailed(error) ? rows : -1;
}

TEST_F(StartupTest, GoodsPageDamagedBeyondTheFirstRowsShowsAMessageAndNoGoods) {
    WriteShop(LargeShop("", "-goods-marker"));
    // An index on the name lets the goods list read row by row in name
    // order, so the damage is met after the first rows are out.
    ExecuteOnShop("CREATE INDEX goods_by_name ON goods (name)");
    // Has to follow the creation of the index, which itself reads every name. The mark sits in the
    // 300th of 400 names, well beyond the first rows.
    ASSERT_GT(DamagePagesHolding(DatabasePath(), "-goods-marker"), 0);
    // Makes sure the read really fails midway on this file. If it failed on the first row, the
    // test would say nothing about rows already fetched.
    ASSERT_GT(RowsBeforeTheReadFails(DatabasePath(),
                                     "SELECT id, name FROM goods WHERE "
                                     "is_deleted=0 AND good_type=0 ORDER BY name"),
              0);
    OpenWindow();

    EXPECT_EQ(Messages(), std::vector<std::string>{"Не удалось получить список товаров из базы "
                                                   "данных: database disk image is malformed"});
    // 400 groups and the window's own two entries. The goods fetched before the failure are
    // dropped, so the list is empty and not cut short.
    EXPECT_EQ(Texts(IDC_GROUP_LIST).size(), 402u);
    EXPECT_TRUE(Texts(IDC_GOODS_LIST).empty());
    EXPECT_EQ(Selection(IDC_GOODS_LIST), -1);
}

TEST_F(StartupTest, GroupsPageDamagedBeyondTheFirstRowsShowsAMessageAndNoGroups) {
    WriteShop(LargeShop("-group-marker", ""));
    ExecuteOnShop("CREATE INDEX groups_by_name ON good_groups (name)");
    ASSERT_GT(DamagePagesHolding(DatabasePath(), "-group-marker"), 0);
    // The same precondition as for the goods: some groups must be readable before the damage is
    // met.
    ASSERT_GT(RowsBeforeTheReadFails(DatabasePath(),
                                     "SELECT id, name FROM good_groups WHERE is_deleted=0 "
                                     "ORDER BY name"),
              0);
    OpenWindow();

    EXPECT_EQ(Messages(), std::vector<std::string>{std::string(kGroupListFailed) +
                                                   "database disk image is malformed"});
    // No group fetched before the failure stays in the list, and without groups the goods list is
    // not filled either.
    EXPECT_TRUE(Texts(IDC_GROUP_LIST).empty());
    EXPECT_EQ(Selection(IDC_GROUP_LIST), -1);
    EXPECT_TRUE(Texts(IDC_GOODS_LIST).empty());
}

TEST_F(StartupTest, ShopLockedByAnotherProgramShowsAMessageAndEmptyLists) {
    WriteShop(DemoShop());
    CSQLiteLockHolder otherProgram;
    std::string error;
    ASSERT_TRUE(otherProgram.Take(DatabasePath(), error)) << error;
    // SQLite opens a locked file without complaint and meets the lock at the first read, so the
    // message is about the group list and not the connection.
    OpenWindow();

    EXPECT_EQ(Messages(),
              std::vector<std::string>{std::string(kGroupListFailed) + "database is locked"});
    EXPECT_TRUE(Texts(IDC_GROUP_LIST).empty());
    EXPECT_TRUE(Texts(IDC_GOODS_LIST).empty());
}

struct NetworkModeCase {
    const char* title;
    const char* settings;
    // True when the settings choose the server, false when they leave the local file in use.
    bool network;
};

// Names the case, so the test's name stays the same from build to build.
void PrintTo(const NetworkModeCase& c, std::ostream* out) {
    *out << c.title;
}

class NetworkModeTest : public ShopWindowTest,
                        public ::testing::WithParamInterface<NetworkModeCase> {};

TEST_P(NetworkModeTest, ModeChoosesTheBackend) {
    WriteShop(DemoShop());
    WriteSettingsFile(GetParam().settings);
    OpenWindow();

    if (GetParam().network) {
        ASSERT_EQ(Messages().size(), 1u);
        // Only the start is fixed; the reason that follows is not compared.
        EXPECT_TRUE(StartsWith(Messages()[0], kConnectionFailed)) << Messages()[0];
        // The password must not appear in a message shown to the user.
        EXPECT_EQ(Messages()[0].find(GetFirebirdPassword()), std::string::npos);
        EXPECT_EQ(m_window->Database(), nullptr);
        EXPECT_TRUE(Texts(IDC_GROUP_LIST).empty());
        EXPECT_TRUE(Texts(IDC_GOODS_LIST).empty());
    } else {
        // The streamed Messages()[0] is evaluated only when the check fails, so an empty list is
        // not indexed.
        EXPECT_TRUE(Messages().empty()) << Messages()[0];
        ASSERT_NE(m_window->Database(), nullptr);
        EXPECT_FALSE(m_window->Database()->IsNetwork());
        EXPECT_FALSE(Texts(IDC_GROUP_LIST).empty());
    }
}

// The address refuses at once, so a chosen server fails without waiting.
#define SERVER "FIREBIRD SERVER ADDRESS=127.0.0.1/1\r\n"
// The value is read as a leading number, and anything but zero means the server: blanks and a sign
// before it are accepted and text after it is ignored, so "1x" chooses the server while "x1"
// counts as zero. 4294967296 is 2^32, whose low 32 bits are all zero, so cutting it to an int
// would wrongly choose the local file. SERVER is a macro so that the compiler can join it to the
// literal before it.
INSTANTIATE_TEST_SUITE_P(
    Settings, NetworkModeTest,
    ::testing::Values(
        NetworkModeCase{"one", "[General]\r\nNETWORK MODE=1\r\n" SERVER, true},
        NetworkModeCase{"two", "[General]\r\nNETWORK MODE=2\r\n" SERVER, true},
        NetworkModeCase{"minus_one", "[General]\r\nNETWORK MODE=-1\r\n" SERVER, true},
        NetworkModeCase{"one_x", "[General]\r\nNETWORK MODE=1x\r\n" SERVER, true},
        NetworkModeCase{"blanks_then_one", "[General]\r\nNETWORK MODE=\t 1\r\n" SERVER, true},
        NetworkModeCase{"lower_case_names", "[general]\r\nnetwork mode=1\r\n" SERVER, true},
        NetworkModeCase{"beyond_int", "[General]\r\nNETWORK MODE=4294967296\r\n" SERVER, true},
        NetworkModeCase{"zero", "[General]\r\nNETWORK MODE=0\r\n" SERVER, false},
        NetworkModeCase{"yes", "[General]\r\nNETWORK MODE=yes\r\n" SERVER, false},
        NetworkModeCase{"x_one", "[General]\r\nNETWORK MODE=x1\r\n" SERVER, false},
        NetworkModeCase{"empty", "[General]\r\nNETWORK MODE=\r\n" SERVER, false},
        NetworkModeCase{"other_section", "[Other]\r\nNETWORK MODE=1\r\n" SERVER, false},
        NetworkModeCase{"garbled", "\x01\xFF\xFE garbage [[[ =\r\n\x00\x00==\n", false},
        NetworkModeCase{"empty_file", "", false}),
    [](const ::testing::TestParamInfo<NetworkModeCase>& info) { return info.param.title; });
#undef SERVER

// Notepad saves "Unicode" as UTF-16 with its mark; the shop program's own
// reader takes it, so the tool must not fall back to the local file.
TEST_F(StartupTest, SettingsFileInUtf16ChoosesTheServer) {
    WriteShop(DemoShop());
    // The bytes FF FE are the mark of little-endian UTF-16.
    std::string settings = "\xFF\xFE";
    for (char c :
         std::string("[General]\r\nNETWORK MODE=1\r\nFIREBIRD SERVER ADDRESS=127.0.0.1/1\r\n")) {
        // An ASCII character becomes its own byte followed by a zero byte, so '1' is written as 31
        // 00.
        settings += c;
        settings += '\0';
    }
    WriteSettingsFile(settings);
    OpenWindow();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_TRUE(StartsWith(Messages()[0], kConnectionFailed)) << Messages()[0];
    EXPECT_EQ(m_window->Database(), nullptr);
}

// A shop.ini that never opens (a FIFO without a writer) or never ends (a link
// to /dev/zero) counts as none: the start-up neither waits nor runs out of
// memory.
class SettingsFileThatIsNoFileTest : public ShopWindowTest,
                                     public ::testing::WithParamInterface<const char*> {};

TEST_P(SettingsFileThatIsNoFileTest, MeansTheLocalShop) {
    WriteShop(DemoShop());
    std::string settings = m_folder.File("shop.ini");
    // The parameter is a plain pointer; wrapping it in a string makes == compare the text and not
    // the addresses.
    if (std::string(GetParam()) == "fifo") {
        // Opening a FIFO for reading normally blocks until a writer appears, and none ever does
        // here.
        ASSERT_EQ(::mkfifo(settings.c_str(), 0600), 0);
    } else {
        ASSERT_EQ(::symlink("/dev/zero", settings.c_str()), 0);
    }
    OpenWindow();
    EXPECT_TRUE(Messages().empty());
    ASSERT_NE(m_window->Database(), nullptr);
    EXPECT_FALSE(m_window->Database()->IsNetwork());
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingsFileThatIsNoFileTest,
                         ::testing::Values("fifo", "dev_zero"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

TEST_F(StartupTest, NoSettingsFileMeansTheLocalShop) {
    WriteShop(DemoShop());
    OpenWindow();
    EXPECT_TRUE(Messages().empty());
    ASSERT_NE(m_window->Database(), nullptr);
    EXPECT_FALSE(m_window->Database()->IsNetwork());
}

TEST_F(StartupTest, CloseEndsWithCancelButConvertDoesNot) {
    WriteShop(DemoShop());
    OpenWindow();

    // OK would usually end a dialog, but here it is the convert button: with nothing chosen the
    // window has to stay open.
    m_host.Press(kIdOk);
    EXPECT_FALSE(m_host.IsEnded());
    m_host.Press(kIdCancel);
    EXPECT_TRUE(m_host.IsEnded());
    EXPECT_EQ(m_host.Result(), kIdCancel);
}

TEST_F(StartupTest, AboutCommandOpensTheAboutBoxAndOtherCommandsPassOn) {
    WriteShop(DemoShop());
    OpenWindow();

    m_host.SysCommand(IDM_ABOUTBOX);
    // Windows uses the low four bits of a system command itself, so the identifier with those bits
    // set must still open the about box.
    m_host.SysCommand(IDM_ABOUTBOX | 0x000F);
    EXPECT_EQ(m_host.NestedDialogs(), (std::vector<int>{IDD_ABOUTBOX, IDD_ABOUTBOX}));
    EXPECT_FALSE(m_host.IsEnded());

    m_host.SysCommand(kSysCommandClose);
    // Still two: the close command opens nothing and passes on to the default handling, which ends
    // the window as Cancel does.
    EXPECT_EQ(m_host.NestedDialogs().size(), 2u);
    EXPECT_TRUE(m_host.IsEnded());
    EXPECT_EQ(m_host.Result(), kIdCancel);
}
