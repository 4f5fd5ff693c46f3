// The about box through the system menu, as a person opens it: Alt+Space,
// the last entry, Enter; and the layout's screenshot for the README.
#include "tests/support/DemoShop.h"
#include "tests/windows/wine/WineTest.h"

namespace {

const char kAboutTitle[] = "О проекте Zolvand";

class WineAboutBox : public CWineTest {};

TEST_F(WineAboutBox, TheLastSystemMenuEntryOpensItModallyAndItsButtonClosesIt) {
    CShopDatabaseBuilder shop;
    shop.AddGood(90, "Чай");
    WriteShop(shop);
    auto tool = Start();
    CScreen screen = MainWindow(*tool);
    Keys({"alt+space"});
    ASSERT_TRUE(tool->WaitFor(
        [](const CScreen& seen) {
            const CScreen::Window* main = seen.Find(CZolvandUnderWine::kMainTitle);
            return main != nullptr && main->Number("menu") == 1;
        },
        screen))
        << "the system menu did not open:\n"
        << screen.Describe();
    Keys({"End", "Return"});
    ASSERT_TRUE(tool->WaitForActive(kAboutTitle, screen)) << screen.Describe();
    const CScreen::Window* about = screen.Find(kAboutTitle);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->StaticTexts(), "Zolvand, версия 1.0\nПревращение товаров в услуги");
    EXPECT_EQ(about->Control(1).Field("text"), "ОК");
    EXPECT_EQ(about->Number("focus"), 1);
    int icons = 0;
    for (const CScreen::Item& control : about->controls) {
        icons += control.Number("icon") == 1 ? 1 : 0;
    }
    EXPECT_EQ(icons, 1) << "icon 128 in the box";
    EXPECT_EQ(screen.Find(CZolvandUnderWine::kMainTitle)->Number("enabled"), 0)
        << "the main window waits while the box is open";

    Keys({"Return"});
    ASSERT_TRUE(tool->WaitForActive(CZolvandUnderWine::kMainTitle, screen)) << screen.Describe();
    EXPECT_EQ(screen.Find(kAboutTitle), nullptr);
    EXPECT_EQ(screen.Find(CZolvandUnderWine::kMainTitle)->Number("enabled"), 1);
    // The about box changed nothing: the program goes on as before.
    EXPECT_EQ(MainControl(screen, kGoodsList).Number("count"), 1);
    Keys({"Escape"});
    EXPECT_EQ(tool->WaitForExit(), 0);
}

class WineScreenshot : public CWineTest {};

// The demonstration shop in the window, cut to the window's frame.
TEST_F(WineScreenshot, OfTheMainWindowOverTheDemonstrationShop) {
    WriteShop(DemoShop());
    auto tool = Start();
    CScreen screen = MainWindow(*tool);
    ClickRow(MainControl(screen, kGoodsList), 2);
    Click(MainControl(screen, kMoveToChosen));
    ASSERT_TRUE(tool->WaitFor(
        [](const CScreen& seen) { return MainControl(seen, kChosenList).Number("count") == 1; },
        screen));
    ClickRow(MainControl(screen, kGoodsList), 4);
    const CScreen::Window* main = screen.Find(CZolvandUnderWine::kMainTitle);
    ASSERT_NE(main, nullptr);
    std::string error;
    // openbox's frame is not quite Wine's window rectangle: a margin of the
    // empty screen, which the screenshot trims.
    ASSERT_TRUE(s_desktop->Screenshot(ZOLVAND_WINE_SCREENSHOT, error, main->Number("x") - 8,
                                      main->Number("y") - 8, main->Number("width") + 16,
                                      main->Number("height") + 16))
        << error;
    Keys({"Escape"});
    EXPECT_EQ(tool->WaitForExit(), 0);
}

}  // namespace
