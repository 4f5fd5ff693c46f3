// Message boxes keep their text whole on the screen: a short text in the
// system's box, a long one (a huge or unbroken good name inside a refusal)
// in the face's own box with the whole text and the same button.
#include <chrono>

#include "tests/windows/wine/WineTest.h"

namespace {

class WineMessages : public CWineTest {};

struct LongTextCase {
    const char* what;
    std::string name;
    // Whether the box must hold an Edit control, the mark by which the test tells the face's own
    // box from the system's.
    bool ownBox;
};

// Whole parts are appended until the text is long enough, then the surplus is cut off: "ab" with
// length 3 grows to "abab" and ends as "aba". The part must not be empty, or the loop would have
// no end.
std::string Repeated(const std::string& part, std::size_t length) {
    std::string text;
    while (text.size() < length) {
        text += part;
    }
    text.resize(length);
    return text;
}

std::string WithoutLineBreaks(std::string text) {
    // Erasing moves the rest of the text up to `found`, so the search goes on from the same index:
    // in "a\r\n\r\nb" both pairs are found at 1.
    for (std::size_t found = text.find("\r\n"); found != std::string::npos;
         found = text.find("\r\n", found)) {
        text.erase(found, 2);
    }
    return text;
}

// A box that touches the screen's edge still counts as inside: x 600 and width 200 pass on a
// screen 800 wide.
bool InsideTheScreen(const CScreen::Window& box) {
    return box.Number("x") >= 0 && box.Number("y") >= 0 &&
           box.Number("x") + box.Number("width") <= box.Number("screenwidth") &&
           box.Number("y") + box.Number("height") <= box.Number("screenheight");
}

TEST_F(WineMessages, EveryRefusalTextShowsWholeInsideTheScreen) {
    // The leading digits keep the goods list, ordered by name, in the order of the cases.
    const LongTextCase cases[] = {
        {"a short name", "1 Чай", false},
        {"a name of 2,000 letters without a blank", "2 " + Repeated("Ж", 2000), true},
        {"a name of 1 MB with blanks", "3 " + Repeated("Длинное имя товара ", 1 << 20), true},
    };
    CShopDatabaseBuilder shop;
    int id = 80;
    for (const LongTextCase& textCase : cases) {
        shop.AddGood(id++, textCase.name).Sized();
    }
    // A line feed in a name leaves the rows of the list as they are.
    shop.AddGood(id++, "4 Чай\nзелёный");
    WriteShop(shop);
    auto tool = Start();
    CScreen screen = MainWindow(*tool);
    EXPECT_EQ(MainControl(screen, kGoodsList).Number("count"), 4);
    for (const LongTextCase& textCase : cases) {
        SCOPED_TRACE(textCase.what);
        screen = tool->Read();
        ClickRow(MainControl(screen, kGoodsList), 0);
        Click(MainControl(screen, kMoveToChosen));
        ASSERT_TRUE(tool->WaitFor(
            [](const CScreen& seen) { return MainControl(seen, kChosenList).Number("count") == 1; },
            screen));
        auto asked = std::chrono::steady_clock::now();
        Click(MainControl(screen, kConvertButton));
        screen = MessageBox(*tool);
        // The time is printed for information; no expectation bounds it.
        std::printf(
            "%s: the box showed %.2f s after the click\n", textCase.what,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count());
        const CScreen::Window* box = screen.Find("Zolvand");
        // A missing box must end the test here, as the checks below go through the pointer.
        ASSERT_NE(box, nullptr);
        // The face's own box breaks the lines itself.
        EXPECT_EQ(WithoutLineBreaks(MessageText(screen)),
                  "Товар \"" + textCase.name +
                      "\" является размерным товаром. К сожалению, размерные товары не могут быть "
                      "превращены в услуги");
        EXPECT_TRUE(InsideTheScreen(*box)) << screen.Describe();
        bool hasEdit = false;
        int buttons = 0;
        int icons = 0;
        for (const CScreen::Item& control : box->controls) {
            hasEdit = hasEdit || control.Field("class") == "Edit";
            if (control.Field("class") == "Button") {
                ++buttons;
                // The caption is checked on each button, and the count below makes sure there is
                // exactly one.
                EXPECT_EQ(control.Field("text"), "ОК");
                EXPECT_TRUE(control.Number("x") + control.Number("width") <=
                                box->Number("x") + box->Number("width") &&
                            control.Number("y") + control.Number("height") <=
                                box->Number("y") + box->Number("height"))
                    << "the button is inside the box";
            }
            icons += control.Field("class") == "Static" && control.Number("icon") == 1 ? 1 : 0;
        }
        EXPECT_EQ(hasEdit, textCase.ownBox);
        EXPECT_EQ(buttons, 1);
        EXPECT_EQ(icons, 1) << "the warning icon";
        screen = Answer(*tool);
        // The refused good goes back to the end of the goods list: after the first round the rows
        // are 2, 3, 4, 1. So row 0 is the next case's good, and the next conversion holds that
        // good alone.
        Click(MainControl(screen, kMoveToGoods));
        ASSERT_TRUE(tool->WaitFor(
            [](const CScreen& seen) { return MainControl(seen, kChosenList).Number("count") == 0; },
            screen));
    }
    Keys({"Escape"});
    EXPECT_EQ(tool->WaitForExit(), 0);
}

}  // namespace
