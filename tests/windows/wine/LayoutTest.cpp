// The main window as the dialog data lays it out: every control in tab
// order, with its id, its tab stop, and its place and size in dialog units
// of "MS Shell Dlg" 8 points.
#include <cmath>

#include "app/Resources.h"
#include "tests/windows/wine/WineTest.h"

namespace {

class WineLayout : public CWineTest {};

// Pixels of `units` dialog units, where `total` units are `pixels` wide.
double PixelsOf(int units, int total, int pixels) {
    return static_cast<double>(units) * pixels / total;
}

TEST_F(WineLayout, EveryControlStandsWhereTheDialogDataPutsIt) {
    CShopDatabaseBuilder shop;
    shop.AddGood(1, "Чай");
    WriteShop(shop);
    auto tool = Start();
    CScreen screen = MainWindow(*tool);
    const CScreen::Window* main = screen.Find(CZolvandUnderWine::kMainTitle);
    ASSERT_NE(main, nullptr);
    const CDialogTemplate& data = MainDialogTemplate();
    int clientWidth = main->Number("clientwidth");
    int clientHeight = main->Number("clientheight");
    // "MS Shell Dlg" 8 under Wine is Tahoma: six pixels a character, as on
    // Windows at 96 DPI, so a unit across is one and a half pixels.
    EXPECT_NEAR(PixelsOf(4, data.width, clientWidth), 6.0, 0.5) << clientWidth;
    ASSERT_EQ(main->controls.size(), data.controls.size()) << screen.Describe();
    for (std::size_t i = 0; i < data.controls.size(); ++i) {
        const CControlTemplate& expected = data.controls[i];
        const CScreen::Item& control = main->controls[i];
        SCOPED_TRACE("control " + std::to_string(i) + ", id " + std::to_string(expected.id));
        EXPECT_EQ(control.Number("id"), expected.id == kStaticId ? 0xFFFF : expected.id)
            << "tab order";
        EXPECT_EQ(control.Number("tabstop"), (expected.style & kStyleTabStop) ? 1 : 0);
        EXPECT_NEAR(control.Number("x") - main->Number("clientx"),
                    PixelsOf(expected.x, data.width, clientWidth), 1.0);
        EXPECT_NEAR(control.Number("y") - main->Number("clienty"),
                    PixelsOf(expected.y, data.height, clientHeight), 1.0);
        // An icon takes its picture's size; a closed drop-down list its
        // font's height.
        if (expected.kind != ControlKind::Icon) {
            EXPECT_NEAR(control.Number("width"), PixelsOf(expected.width, data.width, clientWidth),
                        1.0);
        }
        if (expected.kind != ControlKind::Icon && expected.kind != ControlKind::DropDownList) {
            EXPECT_NEAR(control.Number("height"),
                        PixelsOf(expected.height, data.height, clientHeight), 1.0);
        }
    }
    Keys({"Escape"});
    EXPECT_EQ(tool->WaitForExit(), 0);
}

}  // namespace
