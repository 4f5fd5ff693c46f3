// Start-up as a shop meets it: the window over a shop folder, and the
// messages when the folder's database cannot serve.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tests/support/FileBytes.h"
#include "tests/windows/wine/WineTest.h"

namespace {

// Group 3, added with `true`, and good 13, a service already, must not be listed. That leaves two
// groups with the two fixed entries, 4 in all, and three goods, the counts the tests expect.
CShopDatabaseBuilder SmallShop() {
    CShopDatabaseBuilder shop;
    shop.AddGroup(1, "Напитки").AddGroup(2, "Хлеб").AddGroup(3, "Старая", true);
    shop.AddGood(10, "Чай", 1).AddGood(11, "Батон", 2).AddGood(12, "Пакет");
    shop.AddGood(13, "Доставка").GoodType(1);
    return shop;
}

class WineStartUp : public CWineTest {};

TEST_F(WineStartUp, WithoutShopIniTheWindowShowsTheShopBesideIt) {
    WriteShop(SmallShop());
    // WriteShop leaves a shop.ini, so it is removed to make the program fall back on the shop.db
    // beside it.
    std::filesystem::remove(Folder() + "/shop.ini");
    auto tool = Start();
    CScreen screen = MainWindow(*tool);
    const CScreen::Window* main = screen.Find(CZolvandUnderWine::kMainTitle);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->Number("focus"), kGroupList) << "the first tab stop has the focus";
    const CScreen::Item& groups = main->Control(kGroupList);
    EXPECT_EQ(groups.Number("count"), 4);
    EXPECT_EQ(groups.Field("selected"), "<все товары>");
    EXPECT_EQ(MainControl(screen, kGoodsList).Number("count"), 3);
    EXPECT_EQ(MainControl(screen, kGoodsList).Number("selection"), 0);
    EXPECT_EQ(MainControl(screen, kChosenList).Number("count"), 0);
    EXPECT_EQ(MainControl(screen, kConvertButton).Field("text"), "Превратить");
    EXPECT_EQ(MainControl(screen, kCloseButton).Field("text"), "Закрыть");
    EXPECT_EQ(MainControl(screen, 1010).Field("text"),
              "ВНИМАНИЕ!\r\nПожалуйста, будьте внимательны: товары, превращенные в услуги, "
              "превратить обратно в товары уже не получится!");
    int icons = 0;
    for (const CScreen::Item& control : main->controls) {
        icons += control.Number("icon") == 1 ? 1 : 0;
    }
    EXPECT_EQ(icons, 1) << "icon 128 in the window";
    Keys({"Escape"});
    EXPECT_EQ(tool->WaitForExit(), 0);
}

TEST_F(WineStartUp, AShopFolderNamedInCyrillicOpensItsOwnShopDb) {
    // "Магазин": the folder's name on disk is what Wine makes of the Windows name: UTF-8.
    std::string unixFolder = Folder() + "/\xD0\x9C\xD0\xB0\xD0\xB3\xD0\xB0\xD0\xB7\xD0\xB8\xD0\xBD";
    // create_directory returns false for a folder that is already there, so this also makes sure
    // it is new.
    ASSERT_TRUE(std::filesystem::create_directory(unixFolder));
    WriteShop(SmallShop(), unixFolder);
    auto tool = Start(unixFolder);
    CScreen screen = MainWindow(*tool);
    // Had the program looked for shop.db under a wrong name, it would have met a database without
    // tables, and a message box would stand here as in the NoShopDb case.
    EXPECT_EQ(screen.Find("Zolvand"), nullptr) << screen.Describe();
    EXPECT_EQ(MainControl(screen, kGroupList).Number("count"), 4);
    EXPECT_EQ(MainControl(screen, kGoodsList).Number("count"), 3);
    Keys({"Escape"});
    EXPECT_EQ(tool->WaitForExit(), 0);
    // No other file was made in place of the shop's own.
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(unixFolder)) {
        files.push_back(entry.path().filename().string());
    }
    // directory_iterator gives no fixed order. Sorting compares bytes, so the capital Z of
    // Zolvand.exe comes before the small s.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"Zolvand.exe", "shop.db", "shop.ini"}));
}

// The database cannot serve: the message, then the window with empty lists.
struct BadShopCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    // Written and compared as a C string, so the bytes end at the first zero.
    const char* databaseBytes;  // null: no shop.db at all
    const char* message;
};

// Both messages name the query for the groups and not the opening: SQLite reads the file only when
// a statement needs it.
const BadShopCase kBadShops[] = {
    {"NoShopDb", nullptr,
     "Не удалось получить список групп товаров из базы данных: no such table: good_groups"},
    {"NotADatabase", "This is not a database, and it must stay as it is.\n",
     "Не удалось получить список групп товаров из базы данных: file is not a database"},
};

class WineBadShop : public CWineTest, public ::testing::WithParamInterface<BadShopCase> {};

TEST_P(WineBadShop, ShowsTheReasonThenTheWindowWithEmptyListsAndKeepsTheFile) {
    const BadShopCase& badShop = GetParam();
    // Written here and not by WriteShop, which would put a real database in the folder.
    std::ofstream(Folder() + "/shop.ini", std::ios::binary) << "[General]\r\nNETWORK MODE=0\r\n";
    if (badShop.databaseBytes != nullptr) {
        std::ofstream(Folder() + "/shop.db", std::ios::binary) << badShop.databaseBytes;
    }
    auto tool = Start();
    CScreen screen = MessageBox(*tool);
    EXPECT_EQ(MessageText(screen), badShop.message);
    // The box comes before the window shows.
    EXPECT_EQ(screen.Find(CZolvandUnderWine::kMainTitle), nullptr);
    screen = Answer(*tool);
    EXPECT_EQ(MainControl(screen, kGroupList).Number("count"), 0);
    EXPECT_EQ(MainControl(screen, kGoodsList).Number("count"), 0);
    EXPECT_EQ(MainControl(screen, kChosenList).Number("count"), 0);
    Keys({"Escape"});
    EXPECT_EQ(tool->WaitForExit(), 0);
    if (badShop.databaseBytes != nullptr) {
        // The refused file must come through byte for byte, neither overwritten nor turned into a
        // database.
        EXPECT_EQ(ReadFileBytes(Folder() + "/shop.db"), badShop.databaseBytes);
    } else {
        // sqlite_master has a row for each table and index, so 0 means that nothing was created
        // inside.
        EXPECT_EQ(Query("SELECT COUNT(*) FROM sqlite_master"), "0")
            << "an empty database is made beside the program";
    }
}

// The lambda puts the case's name in place of its index, so a test ends in "/NoShopDb" and not in
// "/0".
INSTANTIATE_TEST_SUITE_P(Cases, WineBadShop, ::testing::ValuesIn(kBadShops),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
