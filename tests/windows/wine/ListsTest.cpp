// The catalogue lists in the real window: groups, moves both ways, the
// messages of a move with nothing selected; then the database shows which
// goods the moves chose.
#include "tests/windows/wine/WineTest.h"

namespace {

class WineLists : public CWineTest {};

CShopDatabaseBuilder GroupedShop() {
    CShopDatabaseBuilder shop;
    shop.AddGroup(1, "Напитки").AddGroup(2, "Хлеб").AddGroup(3, "Старая", true);
    shop.AddGood(20, "Булка", 2).AddGood(21, "Вода", 1).AddGood(22, "Кефир", 1);
    shop.AddGood(23, "Молоко", 1).AddGood(24, "Пакет").AddGood(25, "Ручка");
    shop.AddGood(26, "Хлеб белый", 2).AddGood(27, "Удалённый", 1).Deleted();
    shop.AddGood(28, "Доставка", 1).GoodType(1).AddGood(29, "Сыр", 3);
    return shop;
}

}  // namespace

TEST_F(WineLists, GroupsMovesBothWaysAndTheConversionOfWhatWasChosen) {
    WriteShop(GroupedShop());
    auto tool = Start();
    CScreen screen = MainWindow(*tool);
    EXPECT_EQ(MainControl(screen, kGroupList).Number("count"), 4);
    EXPECT_EQ(MainControl(screen, kGoodsList).Number("count"), 8);

    // The closed group list takes the arrows; each step is a selection change.
    Keys({"Down"});
    ASSERT_TRUE(tool->WaitFor(
        [](const CScreen& seen) { return MainControl(seen, kGoodsList).Number("count") == 2; },
        screen))
        << screen.Describe();
    EXPECT_EQ(MainControl(screen, kGroupList).Field("selected"), "<товары без группы>");
    Keys({"Down"});
    ASSERT_TRUE(tool->WaitFor(
        [](const CScreen& seen) { return MainControl(seen, kGoodsList).Number("count") == 3; },
        screen))
        << screen.Describe();
    EXPECT_EQ(MainControl(screen, kGroupList).Field("selected"), "Напитки");

    // From the middle: the entry that followed is selected; from the end: the
    // new last; the only entry: nothing.
    ClickRow(MainControl(screen, kGoodsList), 1);
    Click(MainControl(screen, kMoveToChosen));
    struct Step {
        int goods, goodsSelection, chosen, chosenSelection;
    };
    const Step steps[] = {{2, 1, 1, 0}, {1, 0, 2, 1}, {0, -1, 3, 2}};
    for (const Step& step : steps) {
        ASSERT_TRUE(tool->WaitFor(
            [&step](const CScreen& seen) {
                return MainControl(seen, kChosenList).Number("count") == step.chosen;
            },
            screen))
            << screen.Describe();
        EXPECT_EQ(MainControl(screen, kGoodsList).Number("count"), step.goods);
        EXPECT_EQ(MainControl(screen, kGoodsList).Number("selection"), step.goodsSelection);
        EXPECT_EQ(MainControl(screen, kChosenList).Number("selection"), step.chosenSelection);
        Click(MainControl(screen, kMoveToChosen));
    }
    screen = MessageBox(*tool);
    EXPECT_EQ(MessageText(screen), "Пожалуйста, выберите товар для переноса");
    screen = Answer(*tool);
    EXPECT_EQ(MainControl(screen, kChosenList).Number("count"), 3);

    // Back to all goods: the three chosen stay out of the goods list.
    Keys({"shift+Tab", "shift+Tab", "Up", "Up"});
    ASSERT_TRUE(tool->WaitFor(
        [](const CScreen& seen) {
            return MainControl(seen, kGroupList).Number("selection") == 0 &&
                   MainControl(seen, kGoodsList).Number("count") == 5;
        },
        screen))
        << screen.Describe();

    // "<" puts the good at the end of the goods list and selects it.
    ClickRow(MainControl(screen, kChosenList), 0);
    Click(MainControl(screen, kMoveToGoods));
    ASSERT_TRUE(tool->WaitFor(
        [](const CScreen& seen) { return MainControl(seen, kGoodsList).Number("count") == 6; },
        screen))
        << screen.Describe();
    EXPECT_EQ(MainControl(screen, kGoodsList).Number("selection"), 5);
    EXPECT_EQ(MainControl(screen, kChosenList).Number("count"), 2);
    EXPECT_EQ(MainControl(screen, kChosenList).Number("selection"), 0);

    // A double click moves nothing.
    std::string error;
    const CScreen::Item& goods = MainControl(screen, kGoodsList);
    ASSERT_TRUE(s_desktop->DoubleClick(
        goods.Number("x") + 20, goods.Number("y") + 1 + goods.Number("rowheight") / 2, error))
        << error;
    screen = tool->Read();
    EXPECT_EQ(MainControl(screen, kGoodsList).Number("count"), 6);
    EXPECT_EQ(MainControl(screen, kChosenList).Number("count"), 2);

    // Enter on the chosen list converts what it holds: Молоко and Вода.
    ClickRow(MainControl(screen, kChosenList), 0);
    Keys({"Return"});
    screen = MessageBox(*tool);
    EXPECT_EQ(MessageText(screen), "Выбранные вами товары превращены в услуги");
    screen = Answer(*tool);
    EXPECT_EQ(MainControl(screen, kChosenList).Number("count"), 0);
    EXPECT_EQ(MainControl(screen, kGoodsList).Number("count"), 6);
    Keys({"Escape"});
    EXPECT_EQ(tool->WaitForExit(), 0);
    EXPECT_EQ(Query("SELECT id FROM goods WHERE good_type=1 ORDER BY id"), "21\n23\n28");
}
