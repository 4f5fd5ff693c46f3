/*
 * Drives the real main window over a shop database written for each test, and compares three
 * things: what the controls show, what the storage lists behind them hold, and what the database
 * contains afterwards. Each test writes the shop first, because the window reads it on opening,
 * then hands RunMainWindow a script that clicks and checks while the window is modal. An ASSERT
 * inside a script leaves just the script; the window is then closed and the checks after
 * RunMainWindow still run.
 */
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/listctrl.h>

#include "platform/wx/CWxDialogWindow.h"
#include "tests/support/Messages.h"
#include "tests/wx/WindowTest.h"
#include "tools/demoshop/DemoShop.h"

namespace {

// Counts what the list should offer under "all goods": rows not deleted and still of type 0.
// Conversion sets good_type to 1, so converted goods drop out of this count.
const char kAllGoodsQuery[] = "SELECT COUNT(*) FROM goods WHERE is_deleted=0 AND good_type=0";

// Reads the first column of each row from the control itself, so a storage list and a screen list
// that have drifted apart are noticed when compared with Texts().
std::vector<wxString> ShownTexts(wxListCtrl* list) {
    std::vector<wxString> texts;
    for (long i = 0; i < list->GetItemCount(); ++i) {
        texts.push_back(list->GetItemText(i));
    }
    return texts;
}

std::vector<wxString> ScreenTexts(const std::vector<std::string>& texts) {
    std::vector<wxString> result;
    for (const std::string& text : texts) {
        result.push_back(W(text));
    }
    return result;
}

// Searching from -1 starts before the first row, so row 0 can be found too; the result is -1 when
// nothing is selected.
int ShownSelection(wxListCtrl* list) {
    return static_cast<int>(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

}  // namespace

using MainWindowTest = WindowTest;

TEST_F(MainWindowTest, OpensCentredOnTheWholeCatalogueWithTheGroupListFocused) {
    WriteShop(DemoShop());
    // Taken from the database before the window opens, so the expected number does not depend on
    // the program's own query.
    int goodsCount = std::stoi(QueryShop(kAllGoodsQuery));
    int result = RunMainWindow([&](CWindowDriver& driver) {
        CWxDialogWindow* window = driver.Window();
        EXPECT_EQ(wxWindow::FindFocus(), driver.Control(IDC_GROUP_LIST));
        EXPECT_EQ(window->GetTitle(), W("Превращение товаров в услуги"));
        EXPECT_FALSE(window->GetIcons().IsEmpty());

        // The client area leaves out panels and task bars, so the centre is that of the usable
        // part of the display the window is on.
        wxRect screen = wxDisplay(window).GetClientArea();
        wxPoint centre = window->GetScreenRect().GetPosition() +
                         wxPoint(window->GetSize().x / 2, window->GetSize().y / 2);
        // The window manager's frame may shift the window by its title bar.
        EXPECT_NEAR(centre.x, screen.x + screen.width / 2, 40);
        EXPECT_NEAR(centre.y, screen.y + screen.height / 2, 40);

        auto* groups = dynamic_cast<wxChoice*>(driver.Control(IDC_GROUP_LIST));
        ASSERT_NE(groups, nullptr);
        // Two fixed entries come before the groups, so four groups make six entries and the last
        // one has index 5.
        ASSERT_EQ(groups->GetCount(), 6u);
        EXPECT_EQ(groups->GetString(0), W("<все товары>"));
        EXPECT_EQ(groups->GetString(1), W("<товары без группы>"));
        EXPECT_EQ(groups->GetString(2), W("<Акция>"));
        EXPECT_EQ(groups->GetSelection(), 0);

        wxListCtrl* goods = driver.List(IDC_GOODS_LIST);
        // Entry 0, all goods, is selected at opening, so the list must be as long as the whole
        // count and not that of one group.
        EXPECT_EQ(goods->GetItemCount(), goodsCount);
        EXPECT_EQ(ShownTexts(goods), ScreenTexts(Texts(IDC_GOODS_LIST)));
        EXPECT_EQ(ShownSelection(goods), 0);
        EXPECT_EQ(driver.List(IDC_CHOSEN_LIST)->GetItemCount(), 0);
    });
    // The script leaves the window open, so RunMainWindow ends it with kIdCancel, and that is what
    // comes back.
    EXPECT_EQ(result, kIdCancel);
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(MainWindowTest, ChoosesAGroupMovesGoodsBothWaysAndConverts) {
    WriteShop(DemoShop());
    RunMainWindow([&](CWindowDriver& driver) {
        // Works on whichever list has the focus; the group list has it when the window opens, so
        // this must come before any click.
        ASSERT_TRUE(driver.SelectInFocusedList(W("Услуги мастерской")));
        // Waits for the new selection and the refilled goods list together, since the selection
        // alone does not show that the goods have been loaded.
        ASSERT_TRUE(CWindowDriver::WaitUntil([&] {
            return List(IDC_GROUP_LIST).GetCurSel() == 5 && List(IDC_GOODS_LIST).GetCount() == 5;
        }));
        // The good with an empty name sorts first, which makes "Доставка на дом" row 1.
        EXPECT_EQ(Texts(IDC_GOODS_LIST),
                  (std::vector<std::string>{"", "Доставка на дом", "Заточка; ножи и ножницы",
                                            "Ремонт обуви", "Упаковка подарка \"Люкс\""}));

        driver.ClickListRow(IDC_GOODS_LIST, 1);
        ASSERT_EQ(List(IDC_GOODS_LIST).GetCurSel(), 1);
        driver.Click(IDC_MOVE_TO_CHOSEN);
        ASSERT_TRUE(WaitForCount(IDC_CHOSEN_LIST, 1));
        // The entry that followed the moved one is selected, on screen too.
        EXPECT_EQ(List(IDC_GOODS_LIST).GetCurSel(), 1);
        EXPECT_EQ(ShownSelection(driver.List(IDC_GOODS_LIST)), 1);
        // No row is clicked before this second move: it takes the entry that slid into row 1,
        // "Заточка; ножи и ножницы".
        driver.Click(IDC_MOVE_TO_CHOSEN);
        ASSERT_TRUE(WaitForCount(IDC_CHOSEN_LIST, 2));
        EXPECT_EQ(Texts(IDC_CHOSEN_LIST),
                  (std::vector<std::string>{"Доставка на дом", "Заточка; ножи и ножницы"}));
        EXPECT_EQ(ShownTexts(driver.List(IDC_CHOSEN_LIST)), ScreenTexts(Texts(IDC_CHOSEN_LIST)));

        driver.ClickListRow(IDC_CHOSEN_LIST, 0);
        ASSERT_EQ(List(IDC_CHOSEN_LIST).GetCurSel(), 0);
        driver.Click(IDC_MOVE_TO_GOODS);
        ASSERT_TRUE(WaitForCount(IDC_CHOSEN_LIST, 1));
        // A good that comes back is put at the end, not sorted in: five goods less two moved plus
        // one returned gives four, with "Доставка на дом" last.
        EXPECT_EQ(Texts(IDC_GOODS_LIST).back(), "Доставка на дом");
        EXPECT_EQ(driver.List(IDC_GOODS_LIST)->GetItemCount(), 4);

        // Must be queued before the press, because a box that finds no expectation waiting fails
        // the test.
        ExpectBox(kConverted);
        driver.Click(kIdOk);
        ASSERT_TRUE(WaitForBoxes(1));
        EXPECT_EQ(m_boxes[0].buttons, kMessageBoxOk);
        EXPECT_TRUE(m_boxes[0].ownerShown);
        EXPECT_FALSE(m_boxes[0].busyCursor);
        EXPECT_EQ(List(IDC_CHOSEN_LIST).GetCount(), 0);
        EXPECT_EQ(driver.List(IDC_CHOSEN_LIST)->GetItemCount(), 0);
    });
    // Checked again once the window has closed, to catch a second box that came after the wait.
    ASSERT_EQ(m_boxes.size(), 1u);
    // The one good left in the chosen list becomes type 1 and has no rows in remainders; good 101
    // keeps type 0 and its two rows.
    EXPECT_EQ(QueryShop("SELECT good_type FROM goods WHERE id=104"), "1");
    EXPECT_EQ(QueryShop("SELECT COUNT(*) FROM remainders WHERE good_id=104"), "0");
    EXPECT_EQ(QueryShop("SELECT good_type FROM goods WHERE id=101"), "0");
    EXPECT_EQ(QueryShop("SELECT COUNT(*) FROM remainders WHERE good_id=101"), "2");
}

TEST_F(MainWindowTest, DoubleClickMovesNothing) {
    WriteShop(DemoShop());
    RunMainWindow([&](CWindowDriver& driver) {
        int goods = List(IDC_GOODS_LIST).GetCount();
        driver.DoubleClickListRow(IDC_GOODS_LIST, 2);
        driver.Click(IDC_MOVE_TO_CHOSEN);
        ASSERT_TRUE(WaitForCount(IDC_CHOSEN_LIST, 1));
        driver.DoubleClickListRow(IDC_CHOSEN_LIST, 0);
        // There is no change to wait for when nothing should happen, so a fixed pause gives a
        // wrong move or a box time to appear before the counts are read.
        CWindowDriver::Settle(700);
        // One good has left the goods list and one is in the chosen list, which the single press
        // of the button accounts for.
        EXPECT_EQ(List(IDC_GOODS_LIST).GetCount(), goods - 1);
        EXPECT_EQ(List(IDC_CHOSEN_LIST).GetCount(), 1);
    });
    EXPECT_TRUE(m_boxes.empty());
}

TEST_F(MainWindowTest, NameWithAByteOutsideTheCodePageStillShows) {
    CShopDatabaseBuilder shop;
    // Byte 0x98 has no character in Windows-1251. The blank after it also ends the hex escape,
    // which would otherwise take in any hex digits that follow.
    shop.AddGood(1, "Чай \x98 зелёный");
    WriteShop(shop);
    RunMainWindow([&](CWindowDriver& driver) {
        wxListCtrl* goods = driver.List(IDC_GOODS_LIST);
        ASSERT_EQ(goods->GetItemCount(), 1);
        wxString shown = goods->GetItemText(0);
        // What stands for the odd byte is left open; the text on both sides of it must survive, so
        // a conversion that gives up and returns nothing fails here.
        EXPECT_TRUE(shown.StartsWith(W("Чай ")));
        EXPECT_TRUE(shown.EndsWith(W(" зелёный")));
    });
}

TEST_F(MainWindowTest, LineBreaksAndTabsInNamesShowAsBlanksOnOneRow) {
    CShopDatabaseBuilder shop;
    // The goods are added out of order on purpose for the checks below: sorted by name they come
    // as Кофе, Сок, Чай, so row 2 is the good added first.
    shop.AddGroup(1, "Напитки\nи соки")
        .AddGood(1, "Чай\nзелёный", 1)
        .AddGood(2, "Кофе\r\nмолотый", 1)
        .AddGood(3, "Сок\tяблочный\r", 1);
    WriteShop(shop);
    RunMainWindow([&](CWindowDriver& driver) {
        auto* groups = dynamic_cast<wxChoice*>(driver.Control(IDC_GROUP_LIST));
        ASSERT_NE(groups, nullptr);
        ASSERT_EQ(groups->GetCount(), 3u);
        EXPECT_EQ(groups->GetString(2), W("Напитки и соки"));
        // The storage list keeps the raw names; blanks are put in for the screen alone, so the
        // name moved on later is still the one in the database.
        EXPECT_EQ(Texts(IDC_GOODS_LIST),
                  (std::vector<std::string>{"Кофе\r\nмолотый", "Сок\tяблочный\r", "Чай\nзелёный"}));
        // Each control character becomes a blank of its own: "\r\n" gives two blanks, and the "\r"
        // at the end of a name leaves a trailing one.
        EXPECT_EQ(
            ShownTexts(driver.List(IDC_GOODS_LIST)),
            (std::vector<wxString>{W("Кофе  молотый"), W("Сок яблочный "), W("Чай зелёный")}));
        driver.ClickListRow(IDC_GOODS_LIST, 2);
        driver.Click(IDC_MOVE_TO_CHOSEN);
        ASSERT_TRUE(WaitForCount(IDC_CHOSEN_LIST, 1));
        EXPECT_EQ(Texts(IDC_CHOSEN_LIST), (std::vector<std::string>{"Чай\nзелёный"}));
        EXPECT_EQ(ShownTexts(driver.List(IDC_CHOSEN_LIST)),
                  (std::vector<wxString>{W("Чай зелёный")}));
    });
    EXPECT_TRUE(m_boxes.empty());
}
