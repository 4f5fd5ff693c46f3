#include <ostream>

#include "tests/app/ShopWindowTest.h"
#include "tests/support/CSQLiteLockHolder.h"

namespace {

const char kChooseAGood[] = "Пожалуйста, выберите товар для переноса";

// Entry indexes of the group list.
constexpr int kAllGoods = 0;
constexpr int kWithoutGroup = 1;
constexpr int kGroupLessThanA = 2;
constexpr int kGroceries = 3;
constexpr int kDrinks = 4;

}  // namespace

// Groups sort by their bytes, so "<a" comes before the Cyrillic names and
// right behind where the pseudo-groups would sort if they were rows.
class ListsTest : public ShopWindowTest {
protected:
    void SetUp() override {
        ShopWindowTest::SetUp();
        CShopDatabaseBuilder shop;
        shop.AddGroup(1, "Бакалея")
            .AddGroup(2, "Напитки")
            .AddGroup(3, "Архив", true)
            .AddGroup(4, "<a");
        shop.AddGood(10, "Сахар", 1)
            .AddGood(11, "Мука", 1)
            .AddGood(12, "Чай", 2)
            .AddGood(13, "Кофе")
            .AddGood(14, "Пакет", 3)
            .AddGood(15, "Старый товар", 1)
            .Deleted()
            .AddGood(16, "Доставка", 1)
            .GoodType(1)
            .AddGood(17, "Соль", 99)
            .AddGood(18, "Ящик", 4)
            .AddGood(19, "Вода", 2);
        WriteShop(shop);
        OpenWindow();
        ASSERT_TRUE(Messages().empty());
    }

    const std::vector<int> kAllGoodsByName{19, 13, 11, 14, 10, 17, 12, 18};
};

TEST_F(ListsTest, PseudoGroupsComeFirstThenLiveGroupsByName) {
    EXPECT_EQ(Texts(IDC_GROUP_LIST),
              (std::vector<std::string>{"<все товары>", "<товары без группы>", "<a", "Бакалея",
                                        "Напитки"}));
    EXPECT_EQ(Ids(IDC_GROUP_LIST), (std::vector<int>{-2, -1, 4, 1, 2}));
    EXPECT_EQ(Selection(IDC_GROUP_LIST), kAllGoods);
}

TEST_F(ListsTest, AllGoodsShowsEveryLiveGoodByName) {
    EXPECT_EQ(Ids(IDC_GOODS_LIST), kAllGoodsByName);
    EXPECT_EQ(Texts(IDC_GOODS_LIST)[0], "Вода");
    EXPECT_EQ(Selection(IDC_GOODS_LIST), 0);
}

TEST_F(ListsTest, EachGroupShowsItsOwnLiveGoods) {
    struct Case {
        int groupIndex;
        std::vector<int> ids;
    };
    const Case cases[] = {
        {kWithoutGroup, {13}}, {kGroupLessThanA, {18}},      {kGroceries, {11, 10}},
        {kDrinks, {19, 12}},   {kAllGoods, kAllGoodsByName},
    };
    for (const Case& c : cases) {
        SelectGroup(c.groupIndex);
        EXPECT_EQ(Ids(IDC_GOODS_LIST), c.ids) << "group entry " << c.groupIndex;
        EXPECT_EQ(Selection(IDC_GOODS_LIST), 0) << "group entry " << c.groupIndex;
    }
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ListsTest, NoSelectedGroupShowsGoodsWithoutGroup) {
    SelectGroup(-1);
    EXPECT_EQ(Ids(IDC_GOODS_LIST), std::vector<int>{13});
}

TEST_F(ListsTest, EmptyGroupLeavesNothingSelected) {
    ExecuteOnShop("UPDATE goods SET group_id=1 WHERE id=13");
    SelectGroup(kWithoutGroup);
    EXPECT_TRUE(Ids(IDC_GOODS_LIST).empty());
    EXPECT_EQ(Selection(IDC_GOODS_LIST), -1);
}

TEST_F(ListsTest, ChosenGoodsStayOutOfTheGoodsListAfterEveryGroupChange) {
    Choose(11);
    Choose(13);
    for (int group : {kWithoutGroup, kGroceries, kDrinks, kAllGoods, kGroceries}) {
        SelectGroup(group);
        for (int id : Ids(IDC_GOODS_LIST)) {
            EXPECT_NE(id, 11) << "group entry " << group;
            EXPECT_NE(id, 13) << "group entry " << group;
        }
        EXPECT_EQ(Ids(IDC_CHOSEN_LIST), (std::vector<int>{11, 13}));
    }
    EXPECT_EQ(Ids(IDC_GOODS_LIST), std::vector<int>{10});
}

TEST_F(ListsTest, MovingFromTheMiddleSelectsTheFollowingEntry) {
    m_host.Select(IDC_GOODS_LIST, 2);
    m_host.Press(IDC_MOVE_TO_CHOSEN);

    EXPECT_EQ(Ids(IDC_GOODS_LIST), (std::vector<int>{19, 13, 14, 10, 17, 12, 18}));
    EXPECT_EQ(Selection(IDC_GOODS_LIST), 2);
    EXPECT_EQ(Ids(IDC_CHOSEN_LIST), std::vector<int>{11});
    EXPECT_EQ(Texts(IDC_CHOSEN_LIST), std::vector<std::string>{"Мука"});
    EXPECT_EQ(Selection(IDC_CHOSEN_LIST), 0);
}

TEST_F(ListsTest, MovingTheLastEntrySelectsTheNewLastEntry) {
    m_host.Select(IDC_GOODS_LIST, 7);
    m_host.Press(IDC_MOVE_TO_CHOSEN);
    EXPECT_EQ(Selection(IDC_GOODS_LIST), 6);
    EXPECT_EQ(Ids(IDC_CHOSEN_LIST), std::vector<int>{18});
}

TEST_F(ListsTest, MovedEntryBecomesTheLastAndSelectedEntryOfItsTarget) {
    Choose(12);
    Choose(10);
    Choose(19);
    EXPECT_EQ(Ids(IDC_CHOSEN_LIST), (std::vector<int>{12, 10, 19}));
    EXPECT_EQ(Selection(IDC_CHOSEN_LIST), 2);

    m_host.Select(IDC_CHOSEN_LIST, 0);
    m_host.Press(IDC_MOVE_TO_GOODS);
    EXPECT_EQ(Ids(IDC_CHOSEN_LIST), (std::vector<int>{10, 19}));
    EXPECT_EQ(Selection(IDC_CHOSEN_LIST), 0);
    EXPECT_EQ(Ids(IDC_GOODS_LIST).back(), 12);
    EXPECT_EQ(Texts(IDC_GOODS_LIST).back(), "Чай");
    EXPECT_EQ(Selection(IDC_GOODS_LIST), static_cast<int>(Ids(IDC_GOODS_LIST).size()) - 1);
}

TEST_F(ListsTest, MovingTheOnlyEntryLeavesNothingSelected) {
    SelectGroup(kWithoutGroup);
    m_host.Press(IDC_MOVE_TO_CHOSEN);
    EXPECT_TRUE(Ids(IDC_GOODS_LIST).empty());
    EXPECT_EQ(Selection(IDC_GOODS_LIST), -1);
    EXPECT_EQ(Ids(IDC_CHOSEN_LIST), std::vector<int>{13});
    EXPECT_TRUE(Messages().empty());
}

struct RefusedMoveCase {
    const char* title;
    int group;
    // Moved to the chosen list before the refused press.
    std::vector<int> chosen;
    // The list whose selection is then cleared; 0 for none.
    int clearedList;
    int button;
};

// Names the case, so the test's name stays the same from build to build.
void PrintTo(const RefusedMoveCase& c, std::ostream* out) {
    *out << c.title;
}

class RefusedMoveTest : public ListsTest, public ::testing::WithParamInterface<RefusedMoveCase> {};

TEST_P(RefusedMoveTest, SaysChooseAGoodAndChangesNeitherList) {
    const RefusedMoveCase& c = GetParam();
    SelectGroup(c.group);
    ChooseAll(c.chosen);
    if (c.clearedList != 0) {
        m_host.Select(c.clearedList, -1);
    }
    const std::vector<int> goods = Ids(IDC_GOODS_LIST);
    const std::vector<int> chosen = Ids(IDC_CHOSEN_LIST);
    const int goodsSelection = Selection(IDC_GOODS_LIST);
    const int chosenSelection = Selection(IDC_CHOSEN_LIST);
    ASSERT_TRUE(Messages().empty());

    m_host.Press(c.button);
    EXPECT_EQ(Messages(), std::vector<std::string>{kChooseAGood});
    ASSERT_EQ(m_host.Messages().size(), 1u);
    EXPECT_EQ(m_host.Messages()[0].buttons, kMessageBoxOk);
    EXPECT_EQ(Ids(IDC_GOODS_LIST), goods);
    EXPECT_EQ(Ids(IDC_CHOSEN_LIST), chosen);
    EXPECT_EQ(Selection(IDC_GOODS_LIST), goodsSelection);
    EXPECT_EQ(Selection(IDC_CHOSEN_LIST), chosenSelection);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusedMoveTest,
    ::testing::Values(
        RefusedMoveCase{"goods_list_emptied", kWithoutGroup, {13}, 0, IDC_MOVE_TO_CHOSEN},
        RefusedMoveCase{"chosen_list_empty", kAllGoods, {}, 0, IDC_MOVE_TO_GOODS},
        RefusedMoveCase{
            "nothing_selected_in_goods", kAllGoods, {10}, IDC_GOODS_LIST, IDC_MOVE_TO_CHOSEN},
        RefusedMoveCase{
            "nothing_selected_in_chosen", kAllGoods, {10}, IDC_CHOSEN_LIST, IDC_MOVE_TO_GOODS}),
    [](const ::testing::TestParamInfo<RefusedMoveCase>& info) { return info.param.title; });

TEST_F(ListsTest, GoodMovedBackUnderAnotherGroupShowsOnlyUnderItsOwnAfterTheNextChange) {
    SelectGroup(kGroceries);
    Choose(11);
    SelectGroup(kDrinks);
    m_host.Select(IDC_CHOSEN_LIST, 0);
    m_host.Press(IDC_MOVE_TO_GOODS);
    EXPECT_EQ(Ids(IDC_GOODS_LIST), (std::vector<int>{19, 12, 11}));

    SelectGroup(kDrinks);
    EXPECT_EQ(Ids(IDC_GOODS_LIST), (std::vector<int>{19, 12}));
    SelectGroup(kGroceries);
    EXPECT_EQ(Ids(IDC_GOODS_LIST), (std::vector<int>{11, 10}));
}

TEST_F(ListsTest, FailingGoodsQueryEmptiesTheGoodsListAndKeepsTheChosen) {
    const std::string failed =
        "Не удалось получить список товаров из базы данных: no such table: goods";
    Choose(10);
    ExecuteOnShop("DROP TABLE goods");
    // The window's connection learns of the dropped table only while reading
    // the first query after it, whose read then fails; the next query fails
    // outright. Both say so.
    for (int group : {kDrinks, kGroceries}) {
        m_host.ClearMessages();
        SelectGroup(group);
        EXPECT_EQ(Messages(), std::vector<std::string>{failed}) << "group entry " << group;
        EXPECT_TRUE(Ids(IDC_GOODS_LIST).empty());
        EXPECT_EQ(Selection(IDC_GOODS_LIST), -1);
        EXPECT_EQ(Ids(IDC_CHOSEN_LIST), std::vector<int>{10});
    }
}

TEST_F(ListsTest, GroupChangeWhileAnotherProgramLocksTheShopSaysSoAndShowsNoGoods) {
    Choose(11);
    CSQLiteLockHolder otherProgram;
    std::string error;
    ASSERT_TRUE(otherProgram.Take(DatabasePath(), error)) << error;

    SelectGroup(kDrinks);
    EXPECT_EQ(Messages(),
              std::vector<std::string>{
                  "Не удалось получить список товаров из базы данных: database is locked"});
    EXPECT_TRUE(Ids(IDC_GOODS_LIST).empty());
    EXPECT_EQ(Selection(IDC_GOODS_LIST), -1);
    EXPECT_EQ(Ids(IDC_CHOSEN_LIST), std::vector<int>{11});

    otherProgram.Release();
    m_host.ClearMessages();
    SelectGroup(kGroceries);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Ids(IDC_GOODS_LIST), std::vector<int>{10});
}

struct IdentifierCase {
    const char* title;
    // The id as SQL, in a goods table whose id column is a plain INTEGER.
    const char* idValue;
    bool offered;
    int id;
};

// Names the case, so the test's name stays the same from build to build.
void PrintTo(const IdentifierCase& c, std::ostream* out) {
    *out << c.title;
}

class IdentifierTest : public ShopWindowTest,
                       public ::testing::WithParamInterface<IdentifierCase> {};

// Any other id would read as some int and make the statements of the run
// change another good (4294967297 reads as 1, '12abc' as 12, NULL as 0).
TEST_P(IdentifierTest, OnlyAWholeNumberInTheRangeOfIntIsOffered) {
    CShopDatabaseBuilder shop;
    shop.DeclareGoodsId("id INTEGER");
    shop.AddGood(1, "Обычный");
    shop.AddGood(12, "Двенадцатый");
    shop.AddGood(0, "Нулевой");
    shop.AddGoodWithIdValue(GetParam().idValue, "Проверяемый");
    WriteShop(shop);
    OpenWindow();

    EXPECT_TRUE(Messages().empty());
    std::vector<int> expected{12, 0, 1};
    if (GetParam().offered) {
        expected.push_back(GetParam().id);
    }
    EXPECT_EQ(Ids(IDC_GOODS_LIST), expected);
    SelectGroup(1);
    EXPECT_EQ(Ids(IDC_GOODS_LIST), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Values, IdentifierTest,
    ::testing::Values(IdentifierCase{"whole", "7", true, 7},
                      IdentifierCase{"largest_int", "2147483647", true, 2147483647},
                      IdentifierCase{"smallest_int", "-2147483648", true, -2147483647 - 1},
                      IdentifierCase{"digits_as_text", "'7'", true, 7},
                      IdentifierCase{"beyond_32_bits", "4294967297", false, 0},
                      IdentifierCase{"one_above_int", "2147483648", false, 0},
                      IdentifierCase{"one_below_int", "-2147483649", false, 0},
                      IdentifierCase{"digits_then_letters", "'12abc'", false, 0},
                      IdentifierCase{"fraction", "3.7", false, 0},
                      IdentifierCase{"whole_as_real", "1.0", true, 1},
                      IdentifierCase{"null", "NULL", false, 0},
                      IdentifierCase{"empty_text", "''", false, 0}),
    [](const ::testing::TestParamInfo<IdentifierCase>& info) { return info.param.title; });

TEST_F(ShopWindowTest, GroupWhoseIdIsNoIntIsNotListed) {
    CShopDatabaseBuilder shop;
    shop.AddGroup(1, "Бакалея").AddGood(10, "Сахар", 1);
    WriteShop(shop);
    ExecuteOnShop(
        "INSERT INTO good_groups VALUES (4294967297, 'Чужая', 0);"
        "INSERT INTO good_groups VALUES (-2147483649, 'Другая чужая', 0);");
    OpenWindow();
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Ids(IDC_GROUP_LIST), (std::vector<int>{-2, -1, 1}));
}

TEST_F(ShopWindowTest, ListsWithoutConnectionReportTheirOwnMessages) {
    CZolvandDlg& window = OpenWindowWithoutConnection();

    std::string error = "untouched";
    EXPECT_FALSE(window.FillGroupList(error));
    EXPECT_EQ(error, "База данных не открыта");
    window.FillGoodsList();
    EXPECT_EQ(Messages(), std::vector<std::string>{"Нет соединения с базой данных"});
    EXPECT_TRUE(Texts(IDC_GROUP_LIST).empty());
    EXPECT_TRUE(Texts(IDC_GOODS_LIST).empty());
}
