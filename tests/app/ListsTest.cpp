#include "tests/app/ShopWindowTest.h"

namespace {

const char kChooseAGood[] = "Пожалуйста, выберите товар для переноса";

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

    // Entry indexes of the group list.
    static constexpr int kAllGoods = 0;
    static constexpr int kWithoutGroup = 1;
    static constexpr int kGroupLessThanA = 2;
    static constexpr int kGroceries = 3;
    static constexpr int kDrinks = 4;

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

TEST_F(ListsTest, MovingTheOnlyEntryLeavesNothingSelectedAndASecondMoveIsRefused) {
    SelectGroup(kWithoutGroup);
    m_host.Press(IDC_MOVE_TO_CHOSEN);
    EXPECT_TRUE(Ids(IDC_GOODS_LIST).empty());
    EXPECT_EQ(Selection(IDC_GOODS_LIST), -1);
    EXPECT_TRUE(Messages().empty());

    m_host.Press(IDC_MOVE_TO_CHOSEN);
    EXPECT_EQ(Messages(), std::vector<std::string>{kChooseAGood});
    EXPECT_EQ(m_host.Messages()[0].buttons, kMessageBoxOk);
    EXPECT_EQ(Ids(IDC_CHOSEN_LIST), std::vector<int>{13});
}

TEST_F(ListsTest, MovingBackFromAnEmptyChosenListIsRefused) {
    m_host.Press(IDC_MOVE_TO_GOODS);
    EXPECT_EQ(Messages(), std::vector<std::string>{kChooseAGood});
    EXPECT_EQ(Ids(IDC_GOODS_LIST), kAllGoodsByName);
    EXPECT_EQ(Selection(IDC_GOODS_LIST), 0);
}

TEST_F(ListsTest, MoveWithNothingSelectedChangesNeitherList) {
    Choose(10);
    m_host.Select(IDC_GOODS_LIST, -1);
    m_host.Press(IDC_MOVE_TO_CHOSEN);
    m_host.Select(IDC_CHOSEN_LIST, -1);
    m_host.Press(IDC_MOVE_TO_GOODS);
    EXPECT_EQ(Messages(), (std::vector<std::string>{kChooseAGood, kChooseAGood}));
    EXPECT_EQ(Ids(IDC_CHOSEN_LIST), std::vector<int>{10});
    EXPECT_EQ(Ids(IDC_GOODS_LIST).size(), kAllGoodsByName.size() - 1);
}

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
    // the first query after it, which then just yields no rows; the next query
    // fails outright.
    SelectGroup(kDrinks);
    EXPECT_TRUE(Ids(IDC_GOODS_LIST).empty());
    SelectGroup(kGroceries);

    EXPECT_EQ(LastMessage(), failed);
    EXPECT_TRUE(Ids(IDC_GOODS_LIST).empty());
    EXPECT_EQ(Selection(IDC_GOODS_LIST), -1);
    EXPECT_EQ(Ids(IDC_CHOSEN_LIST), std::vector<int>{10});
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
