// Keys as on Windows: Enter converts unless a push button has the focus,
// every way of closing ends the program without a question, and a typed
// letter finds a good.
#include "tests/windows/wine/WineTest.h"

namespace {

const char kNothingChosen[] =
    "Вы не выбрали ни одного товара для перевода в услуги, операция невозможна";

class WineKeys : public CWineTest {
protected:
    void SetUp() override {
        CShopDatabaseBuilder shop;
        shop.AddGood(70, "Alpha").AddGood(71, "Bosch").AddGood(72, "Bravo").AddGood(73, "Charlie");
        shop.AddGood(74, "Чай").AddGood(75, "чайник");
        WriteShop(shop);
    }
};

TEST_F(WineKeys, EnterOnAListOrTheClosedGroupListConvertsAndOnAButtonPressesIt) {
    auto tool = Start();
    CScreen screen = MainWindow(*tool);
    // The group list has the focus as the window opens.
    const char* const focusedBy[] = {"the group list", "the goods list", "the chosen list"};
    for (const char* way : focusedBy) {
        SCOPED_TRACE(way);
        if (std::string(way) == "the goods list") {
            ClickRow(MainControl(screen, kGoodsList), 0);
        } else if (std::string(way) == "the chosen list") {
            Click(MainControl(screen, kChosenList));
        }
        Keys({"Return"});
        screen = MessageBox(*tool);
        EXPECT_EQ(MessageText(screen), kNothingChosen);
        screen = Answer(*tool);
    }
    // Enter on ">" moves once more, with no conversion.
    ClickRow(MainControl(screen, kGoodsList), 0);
    Click(MainControl(screen, kMoveToChosen));
    Keys({"Return"});
    ASSERT_TRUE(tool->WaitFor(
        [](const CScreen& seen) { return MainControl(seen, kChosenList).Number("count") == 2; },
        screen))
        << screen.Describe();
    EXPECT_EQ(screen.Find("Zolvand"), nullptr);
    Keys({"Escape"});
    EXPECT_EQ(tool->WaitForExit(), 0);
    EXPECT_EQ(Query("SELECT COUNT(*) FROM goods WHERE good_type=0"), "6");
}

TEST_F(WineKeys, ATypedLetterSelectsTheNextGoodThatBeginsWithIt) {
    auto tool = Start();
    CScreen screen = MainWindow(*tool);
    ClickRow(MainControl(screen, kGoodsList), 0);
    struct Step {
        const char* key;
        int selection;
    };
    // Round from the end to the start; a letter no good begins with changes nothing.
    // A Cyrillic letter finds its name in either letter case.
    const Step steps[] = {
        {"b", 1}, {"B", 2}, {"b", 1}, {"c", 3}, {"z", 3}, {"Cyrillic_che", 4}, {"Cyrillic_CHE", 5},
        {"a", 0}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.key);
        Keys({step.key});
        EXPECT_TRUE(tool->WaitFor(
            [&step](const CScreen& seen) {
                return MainControl(seen, kGoodsList).Number("selection") == step.selection;
            },
            screen, 3000))
            << screen.Describe();
    }
    // The user's selection is what ">" moves.
    Keys({"c"});
    Click(MainControl(screen, kMoveToChosen));
    ASSERT_TRUE(tool->WaitFor(
        [](const CScreen& seen) { return MainControl(seen, kChosenList).Number("count") == 1; },
        screen));
    Click(MainControl(screen, kConvertButton));
    MessageBox(*tool);
    Answer(*tool);
    Keys({"Escape"});
    EXPECT_EQ(tool->WaitForExit(), 0);
    EXPECT_EQ(Query("SELECT name FROM goods WHERE good_type=1"), "Charlie");
}

struct CloseCase {
    const char* name;
    std::vector<std::string> keys;  // empty: a click on "Закрыть"
};

class WineKeysClose : public WineKeys, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(WineKeysClose, EndsTheProgramWithoutAQuestionWhateverIsChosen) {
    auto tool = Start();
    CScreen screen = MainWindow(*tool);
    ClickRow(MainControl(screen, kGoodsList), 0);
    Click(MainControl(screen, kMoveToChosen));
    ASSERT_TRUE(tool->WaitFor(
        [](const CScreen& seen) { return MainControl(seen, kChosenList).Number("count") == 1; },
        screen));
    if (GetParam().keys.empty()) {
        Click(MainControl(screen, kCloseButton));
    } else {
        Keys(GetParam().keys);
    }
    EXPECT_EQ(tool->WaitForExit(), 0) << tool->Read().Describe();
    EXPECT_EQ(Query("SELECT COUNT(*) FROM goods WHERE good_type=0"), "6");
}

const CloseCase kCloseCases[] = {
    {"Escape", {"Escape"}},
    {"CloseButton", {}},
    // openbox's Alt+F4 is the window manager's close, as the close box is.
    {"WindowManagersClose", {"alt+F4"}},
    // The system menu: "Закрыть" stands above Wine's entry and the about entry.
    {"SystemMenuClose", {"alt+space", "End", "Up", "Up", "Return"}},
    // From ">", which has the focus after the move, to "Закрыть".
    {"EnterOnCloseButton", {"Tab", "Tab", "Tab", "Tab", "Return"}},
};

INSTANTIATE_TEST_SUITE_P(Ways, WineKeysClose, ::testing::ValuesIn(kCloseCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
