// Conversions in the real window, each read back from the database with the
// sqlite3 shell: one that succeeds, one refused by each check, the
// synchronisation question answered both ways, and the shop program running.
#include <chrono>
#include <thread>

#include "tests/support/FileBytes.h"
#include "tests/windows/wine/WineTest.h"

namespace {

// Shared steps for the conversion tests: choosing a good, pressing the convert button and
// answering a question box. Each works on what the program shows at that moment and waits for the
// visible effect, because clicks are handled by another process in its own time.
class WineConvert : public CWineTest {
protected:
    // Moves the first good of the goods list into the chosen list.
    void ChooseFirstGood(CZolvandUnderWine& tool) {
        CScreen screen = tool.Read();
        // Counted before the click, so the wait below works however many goods are already chosen.
        int chosen = MainControl(screen, kChosenList).Number("count");
        ClickRow(MainControl(screen, kGoodsList), 0);
        Click(MainControl(screen, kMoveToChosen));
        EXPECT_TRUE(tool.WaitFor(
            [chosen](const CScreen& seen) {
                // Waiting for exactly one more row proves that the move is done. Without it the
                // next step could act on the old lists.
                return MainControl(seen, kChosenList).Number("count") == chosen + 1;
            },
            screen))
            << screen.Describe();
    }
    // Clicks "Превратить" and gives the screen with the box that answers.
    CScreen Convert(CZolvandUnderWine& tool) {
        // Reads the screen afresh, so the click uses the button's present state.
        Click(MainControl(tool.Read(), kConvertButton));
        return MessageBox(tool);
    }
    // Clicks the button of that text in the active message box.
    void ClickAnswer(const CScreen& screen, const std::string& text) {
        const CScreen::Window* box = screen.Find("Zolvand");
        // A failed assertion leaves only this helper; the calling test goes on to its next line.
        ASSERT_NE(box, nullptr);
        for (const CScreen::Item& control : box->controls) {
            // The text is compared as the window holds it, with the ampersand that marks the
            // access key, so callers pass "&Да" and not "Да".
            if (control.Field("class") == "Button" && control.Field("text") == text) {
                Click(control);
                return;
            }
        }
        ADD_FAILURE() << "no button \"" << text << "\":\n" << screen.Describe();
    }
};

// Gives one line for each good: id, type, replicated flag, then its numbers of remainders, cross
// codes and synonyms. "32:0:1:1:0:2" is good 32 of type 0, replicated, with one remainder, no
// cross code and two synonyms. Counting in subqueries keeps a good without side rows in the
// result, as zeros, and ordering by id lets the tests compare the whole text.
const char kGoodsState[] =
    "SELECT id || ':' || good_type || ':' || is_replicated || ':' || "
    "(SELECT COUNT(*) FROM remainders r WHERE r.good_id=g.id) || ':' || "
    "(SELECT COUNT(*) FROM cross_codes c WHERE c.good_id=g.id) || ':' || "
    "(SELECT COUNT(*) FROM good_synonyms s WHERE s.good_id=g.id) FROM goods g ORDER BY id";

// Good 30 has side rows of all three kinds and good 31 only a remainder, so the test covers full
// and partial cleaning. Good 32 is never chosen and must keep its flag and its rows.
TEST_F(WineConvert, TheChosenGoodsBecomeServicesWithoutTheirSideRows) {
    CShopDatabaseBuilder shop;
    shop.AddGood(30, "Альфа").Replicated().AddRemainders(30, 2).AddCrossCodes(30, 1);
    shop.AddSynonyms(30, 1);
    shop.AddGood(31, "Бета").AddRemainders(31, 1);
    shop.AddGood(32, "Гамма").Replicated().AddRemainders(32, 1).AddSynonyms(32, 2);
    WriteShop(shop);
    auto tool = Start();
    MainWindow(*tool);
    // The first row is taken twice: once Альфа has moved, Бета is at the top.
    ChooseFirstGood(*tool);
    ChooseFirstGood(*tool);
    CScreen screen = Convert(*tool);
    EXPECT_EQ(MessageText(screen), "Выбранные вами товары превращены в услуги");
    screen = Answer(*tool);
    // Converted goods leave the chosen list and do not return to the goods list, where only Гамма
    // remains.
    EXPECT_EQ(MainControl(screen, kChosenList).Number("count"), 0);
    EXPECT_EQ(MainControl(screen, kGoodsList).Number("count"), 1);
    Keys({"Escape"});
    // The exit is awaited before the query, so the database is read in its final state.
    EXPECT_EQ(tool->WaitForExit(), 0);
    // Both chosen goods now have type 1, with the flag and all counts at 0, while the line of good
    // 32 is as it was built.
    EXPECT_EQ(Query(kGoodsState), "30:1:0:0:0:0\n31:1:0:0:0:0\n32:0:1:1:0:2");
}

// A good's name and the full message expected when its conversion is refused. The message repeats
// the name, so the two must be changed together.
struct Refusal {
    const char* name;
    const char* message;
};

// The order matters. The test below builds its goods by index from this table and then expects to
// find them at the top of the goods list in the same sequence, which the leading digits in the
// names reflect.
const Refusal kRefusals[] = {
    {"1 размерный",
     "Товар \"1 размерный\" является размерным товаром. К сожалению, размерные товары не могут "
     "быть превращены в услуги"},
    {"2 комплект",
     "Товар \"2 комплект\" является комплектом. К сожалению, такие товары не могут быть "
     "превращены в услуги"},
    {"3 весовой",
     "Товар \"3 весовой\" назначен для загрузки в весы с функцией печати этикеток. К сожалению, "
     "такие товары не могут быть превращены в услуги"},
    {"4 в комплекте",
     "Товар \"4 в комплекте\" является комплектующей для изделия. К сожалению, такие товары не "
     "могут быть превращены в услуги"},
    {"5 в производстве",
     "Товар \"5 в производстве\" когда-то был комплектующей для изделия. К сожалению, такие "
     "товары не могут быть превращены в услуги"},
    {"6 в инвентаризации",
     "Товар \"6 в инвентаризации\" включен в незавершенный процесс инвентаризации. К сожалению, "
     "такие товары не могут быть превращены в услуги"},
};

// Goods 41 to 46 follow the table's rows 0 to 5, and each is given the one property its message
// speaks of. Good 44 is tied to good 42, the set, so both must exist.
TEST_F(WineConvert, EachCheckRefusesItsGoodAndNothingChanges) {
    CShopDatabaseBuilder shop;
    shop.AddGood(41, kRefusals[0].name).Sized().AddRemainders(41, 1);
    shop.AddGood(42, kRefusals[1].name).Set();
    shop.AddGood(43, kRefusals[2].name).AddScaleGood(43);
    shop.AddGood(44, kRefusals[3].name).AddSetItem(42, 44);
    shop.AddGood(45, kRefusals[4].name).AddProductionItem(45);
    shop.AddGood(46, kRefusals[5].name).AddInventory(46).AddCrossCodes(46, 1);
    WriteShop(shop);
    // Taken before the program starts and compared whole at the end, so any change to a type, a
    // flag or a side row by any of the six refusals is noticed.
    std::string before = Query(kGoodsState);
    auto tool = Start();
    MainWindow(*tool);
    // Each refused good goes back to the end of the goods list, so the next
    // one is always first.
    for (const Refusal& refusal : kRefusals) {
        // Adds the good's name to each failure in this pass, as the lines are the same for all
        // six.
        SCOPED_TRACE(refusal.name);
        ChooseFirstGood(*tool);
        CScreen screen = Convert(*tool);
        EXPECT_EQ(MessageText(screen), refusal.message);
        screen = Answer(*tool);
        EXPECT_EQ(MainControl(screen, kChosenList).Number("count"), 1) << "the choice stays";
        // The refused good must go back before the next pass; otherwise two goods would be chosen
        // and the next message could be about the wrong one. That is also why the wait below is an
        // ASSERT, which ends the test.
        Click(MainControl(screen, kMoveToGoods));
        ASSERT_TRUE(tool->WaitFor(
            [](const CScreen& seen) { return MainControl(seen, kChosenList).Number("count") == 0; },
            screen));
    }
    Keys({"Escape"});
    EXPECT_EQ(tool->WaitForExit(), 0);
    EXPECT_EQ(Query(kGoodsState), before);
}

// The two settings make the program ask before it converts. One run covers both answers: No must
// leave the database alone and keep the choice, and Yes must then convert it.
TEST_F(WineConvert, TheSynchronisationQuestionAnsweredNoChangesNothingAndYesConverts) {
    CShopDatabaseBuilder shop;
    shop.AddGood(50, "Заточка ножей").AddRemainders(50, 1);
    shop.SetSetting("DATABASE ID", "7").SetSetting("SYNCRO FOLDER", "C:\\Обмен");
    WriteShop(shop);
    auto tool = Start();
    MainWindow(*tool);
    ChooseFirstGood(*tool);
    CScreen screen = Convert(*tool);
    // The line breaks are compared as real \r\n pairs: they travel escaped in the reader's
    // one-line records and are restored when the screen is parsed.
    EXPECT_EQ(MessageText(screen),
              "На этом компьютере настроена синхронизация базы данных. При таких настройках "
              "превращать товары в услуги нужно на том компьютере, где вы обычно изменяете "
              "справочники, и откуда эти изменения потом будут переданы на другие компьютеры "
              "предприятия.\r\n\r\nПревратить товары в услуги?");
    ClickAnswer(screen, "&Нет");
    // The answer brings up a second box, so the test waits for its text instead of reading once,
    // which could still catch the question.
    ASSERT_TRUE(tool->WaitFor(
        [](const CScreen& seen) { return MessageText(seen) == "Прервано пользователем"; }, screen))
        << screen.Describe();
    Answer(*tool);
    // Asked while the program still runs: the type is still 0 and the one remainder is still
    // there.
    EXPECT_EQ(Query(kGoodsState), "50:0:0:1:0:0");

    // No good is chosen again. That this second attempt works shows that the choice outlived the
    // No.
    screen = Convert(*tool);
    ClickAnswer(screen, "&Да");
    ASSERT_TRUE(tool->WaitFor(
        [](const CScreen& seen) {
            return MessageText(seen) == "Выбранные вами товары превращены в услуги";
        },
        screen))
        << screen.Describe();
    Answer(*tool);
    Keys({"Escape"});
    EXPECT_EQ(tool->WaitForExit(), 0);
    // Compared with the state after No, the type went from 0 to 1 and the remainder row is gone.
    EXPECT_EQ(Query(kGoodsState), "50:1:0:0:0:0");
}

// A helper process plays the running shop program. The test expects a refusal while it lives and a
// conversion after it has ended, all within one run of the tool.
TEST_F(WineConvert, WhileTheShopProgramRunsNothingIsConverted) {
    CShopDatabaseBuilder shop;
    shop.AddGood(60, "Ремонт обуви");
    WriteShop(shop);
    // A local object, so its destructor ends the helper even when an assertion leaves the test
    // early.
    CChildProcess shopProgram;
    ASSERT_TRUE(shopProgram.Start(
        {"wine", ZOLVAND_HOLD_MUTEX_EXE, "Local\\{08D810C7-0AA9-402f-A776-E898EB940470}"},
        s_desktop->Environment(), Folder()));
    // The helper works in the shop folder, where the file "held" tells that it is ready. The loop
    // waits for it up to 300 times 50 ms, about 15 seconds, and the assertion after it tells a
    // helper that never got ready from a fault in the tool.
    for (int i = 0; i < 300 && !FileExists(Folder() + "/held"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(FileExists(Folder() + "/held")) << "the shop program's stand-in did not start";
    // Started only after the file has appeared, so the conversion below cannot run ahead of the
    // helper.
    auto tool = Start();
    MainWindow(*tool);
    ChooseFirstGood(*tool);
    CScreen screen = Convert(*tool);
    EXPECT_EQ(MessageText(screen),
              "Пожалуйста, закройте программу Кельвора-Магазин. Одновременная работа этой "
              "программы и программы Кельвора на одном компьютере невозможна");
    Answer(*tool);
    // The good has no side rows, so the type, still 0, is what shows that nothing was converted.
    EXPECT_EQ(Query(kGoodsState), "60:0:0:0:0:0");

    // Once it has ended, the same choice converts.
    shopProgram.End();
    // The refused good is still in the chosen list, so pressing the button again is enough.
    screen = Convert(*tool);
    EXPECT_EQ(MessageText(screen), "Выбранные вами товары превращены в услуги");
    Answer(*tool);
    Keys({"Escape"});
    EXPECT_EQ(tool->WaitForExit(), 0);
    // Only the type differs from the state after the refusal: 0 has become 1.
    EXPECT_EQ(Query(kGoodsState), "60:1:0:0:0:0");
}

}  // namespace
