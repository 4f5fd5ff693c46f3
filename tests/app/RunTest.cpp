/*
 * Drives the conversion run from end to end: a shop file is written, the window opened on it,
 * goods are moved to the chosen list, the button is pressed, and then messages, lists and file are
 * compared. OpenOn has to come before Convert, because it keeps the file's bytes with which
 * ExpectShopUnchanged later shows that a refused or failed run wrote nothing. The refusals come in
 * a fixed order: empty list, running shop program, unreadable settings, synchronisation question,
 * then the goods themselves. Further tests lock the file from a second connection to show where
 * the run gives up and that it can be repeated.
 */
#include <ostream>

#include "db/CSQLiteDatabase.h"
#include "tests/app/ShopWindowTest.h"
#include "tests/support/CSQLiteLockHolder.h"
#include "tests/support/CShopProgramMarker.h"
#include "tests/support/FileBytes.h"
#include "tests/support/Messages.h"
#include "tools/demoshop/DemoShop.h"

namespace {

const char kShopProgramRuns[] =
    "Пожалуйста, закройте программу Кельвора-Магазин. Одновременная работа этой программы и "
    "программы Кельвора на одном компьютере невозможна";

}  // namespace

// Goods 1, 2 and 3 free to convert, 4 left alone; every one with rows in the
// three tables that a conversion empties.
class RunTest : public ShopWindowTest {
protected:
    // Returned by value, so a test can add goods to its own copy or omit a table before OpenOn
    // writes it. Two rows per table and good make SideRows give "2,2,2" for a good that was left
    // alone.
    static CShopDatabaseBuilder Shop() {
        CShopDatabaseBuilder shop;
        shop.AddGood(1, "Первый").Replicated();
        shop.AddGood(2, "Второй").Replicated();
        shop.AddGood(3, "Третий").Replicated();
        shop.AddGood(4, "Чужой").Replicated();
        for (int id = 1; id <= 4; ++id) {
            shop.AddRemainders(id, 2).AddCrossCodes(id, 2).AddSynonyms(id, 2);
        }
        return shop;
    }

    void OpenOn(const CShopDatabaseBuilder& shop) {
        WriteShop(shop);
        OpenWindow();
        ASSERT_TRUE(Messages().empty()) << Messages()[0];
        // Read after the window has filled its lists, so the bytes are the state just before the
        // run. An empty result is rejected because two empty reads would compare equal and let
        // ExpectShopUnchanged pass for nothing.
        m_before = ReadFileBytes(DatabasePath());
        ASSERT_FALSE(m_before.empty());
    }

    // Chooses the goods, presses "Превратить" and gives the one message shown.
    std::string Convert(const std::vector<int>& ids) {
        // Goods are chosen one after another, so the order of ids becomes the order of the chosen
        // list. An empty ids chooses nothing and presses with whatever the list already holds.
        ChooseAll(ids);
        // Cleared after the choosing, so the count of one below covers the press alone. A run that
        // also asks the synchronisation question shows two messages and cannot go through this
        // helper.
        m_host.ClearMessages();
        m_host.Press(kIdOk);
        EXPECT_EQ(m_host.Messages().size(), 1u);
        EXPECT_EQ(m_host.UnexpectedQuestions(), 0);
        EXPECT_FALSE(m_host.IsEnded());
        return LastMessage();
    }

    void ExpectShopUnchanged() {
        // Compared inside EXPECT_TRUE rather than with EXPECT_EQ, which would print both database
        // files in full when they differ.
        EXPECT_TRUE(ReadFileBytes(DatabasePath()) == m_before)
            << "the shop database changed on a refused or failed run";
    }

    // Gives the row counts as "remainders,cross codes,synonyms". It counts by good_id alone, so it
    // also works for a good whose own row is gone.
    std::string SideRows(int id) {
        const std::string good = std::to_string(id);
        return QueryShop("SELECT (SELECT COUNT(*) FROM remainders WHERE good_id=" + good +
                         ") || ',' || (SELECT COUNT(*) FROM cross_codes WHERE good_id=" + good +
                         ") || ',' || (SELECT COUNT(*) FROM good_synonyms WHERE good_id=" + good +
                         ")");
    }

    // "0,1" is a replicated good before its conversion and "1,0" the same good after it.
    std::string TypeAndReplication(int id) {
        return QueryShop("SELECT good_type || ',' || is_replicated FROM goods WHERE id=" +
                         std::to_string(id));
    }

    // The shop file's bytes as OpenOn found them. They are not refreshed after a successful run,
    // so ExpectShopUnchanged is meaningful only until the first commit.
    std::string m_before;
};

TEST_F(RunTest, ConvertsEveryChosenGoodAndEmptiesTheChosenListAfterTheMessage) {
    OpenOn(Shop());
    int chosenWhenShown = -1;
    // The observer runs while the message is being shown. Seeing 2 entries at that moment shows
    // that the list is emptied after the message and not before it.
    m_host.SetMessageObserver([&](const CMemoryDialogHost::Message&) {
        chosenWhenShown = m_host.List(IDC_CHOSEN_LIST).GetCount();
    });

    EXPECT_EQ(Convert({3, 1}), kConverted);
    EXPECT_EQ(m_host.Messages()[0].buttons, kMessageBoxOk);
    EXPECT_EQ(chosenWhenShown, 2);
    EXPECT_TRUE(Ids(IDC_CHOSEN_LIST).empty());
    EXPECT_EQ(Ids(IDC_GOODS_LIST), (std::vector<int>{2, 4}));

    EXPECT_EQ(TypeAndReplication(1), "1,0");
    EXPECT_EQ(TypeAndReplication(3), "1,0");
    EXPECT_EQ(SideRows(1), "0,0,0");
    EXPECT_EQ(SideRows(3), "0,0,0");
    EXPECT_EQ(TypeAndReplication(2), "0,1");
    EXPECT_EQ(SideRows(2), "2,2,2");
    EXPECT_EQ(QueryShop("SELECT name FROM goods WHERE id=3"), "Третий");

    // Choosing the first group again must not bring the converted goods back, and a further press
    // then finds the chosen list empty.
    SelectGroup(0);
    EXPECT_EQ(Ids(IDC_GOODS_LIST), (std::vector<int>{2, 4}));
    m_host.ClearMessages();
    m_host.Press(kIdOk);
    EXPECT_EQ(Messages(), std::vector<std::string>{kNothingChosen});
}

TEST_F(RunTest, GoodGoneFromTheCatalogueSinceItWasChosenConvertsToNothing) {
    OpenOn(Shop());
    Choose(2);
    // The row goes away through another connection after the window has listed it. The run treats
    // the missing good as converted rather than failed, and the count of 3 (four goods less one)
    // shows that it is not created anew.
    ExecuteOnShop("DELETE FROM goods WHERE id=2");
    m_host.Press(kIdOk);
    EXPECT_EQ(LastMessage(), kConverted);
    EXPECT_EQ(SideRows(2), "0,0,0");
    EXPECT_EQ(QueryShop("SELECT COUNT(*) FROM goods"), "3");
}

TEST_F(RunTest, EmptyChosenListIsRefusedBeforeAnyQuery) {
    // Without a settings table any query of the run would fail.
    OpenOn(Shop().OmitTable("settings"));
    EXPECT_EQ(Convert({}), kNothingChosen);
    ExpectShopUnchanged();
}

TEST_F(RunTest, WithoutConnectionTheRunIsRefused) {
    OpenWindowWithoutConnection();
    // Nothing is chosen either, so the message also shows that a missing connection is reported
    // ahead of an empty list.
    m_host.Press(kIdOk);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Нет связи с базой данных"});
}

TEST_F(RunTest, RunningShopProgramBarsTheRunOnTheLocalFile) {
    OpenOn(Shop().OmitTable("settings"));
    // Lives until the end of the test, so both presses below meet it. With the settings table
    // omitted, a run that got past the marker would report the settings instead.
    CShopProgramMarker shopProgram;
    ASSERT_TRUE(shopProgram.IsCreated()) << shopProgram.Error();

    // The empty list is told first, then the running program, before the settings.
    EXPECT_EQ(Convert({}), kNothingChosen);
    EXPECT_EQ(Convert({1}), kShopProgramRuns);
    EXPECT_EQ(Ids(IDC_CHOSEN_LIST), std::vector<int>{1});
    ExpectShopUnchanged();
}

TEST_F(RunTest, ClosedShopProgramLetsTheRunGoOn) {
    OpenOn(Shop());
    { CShopProgramMarker shopProgram; }
    // The marker was created and destroyed again in the block above; one that existed earlier must
    // not bar a later press.
    EXPECT_EQ(Convert({1}), kConverted);
}

TEST_F(RunTest, UnreadableSettingsBarTheRun) {
    OpenOn(Shop().OmitTable("settings"));
    // A failed read is not taken as "no synchronisation": the run stops and appends the database's
    // own reason to its message.
    EXPECT_EQ(Convert({1, 2}), kSettingsUnreadable + std::string(": no such table: settings"));
    EXPECT_EQ(Ids(IDC_CHOSEN_LIST), (std::vector<int>{1, 2}));
    ExpectShopUnchanged();
}

struct SynchronisationCase {
    const char* title;
    // Null: no row for the key.
    const char* databaseId;
    // Null writes no row, while "" writes a row with an empty value; neither leads to the
    // question.
    const char* syncroFolder;
    // Whether the run is expected to ask. That needs both an identifier and a folder that are not
    // empty; a lone "я" or a lone byte 0xFF counts as no identifier, whereas "яя", "ю" and even a
    // blank count as one.
    bool asked;
};

// Names the case, so the test's name stays the same from build to build.
void PrintTo(const SynchronisationCase& c, std::ostream* out) {
    *out << c.title;
}

// RunTest already derives from ::testing::Test, so the parameter is mixed in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class SynchronisationTest : public RunTest,
                            public ::testing::WithParamInterface<SynchronisationCase> {
protected:
    CShopDatabaseBuilder ShopWithSettings() {
        CShopDatabaseBuilder shop = Shop();
        // A row under another key, so that a missing key is looked up in a table that is not
        // empty.
        shop.SetSetting("OTHER", "1");
        if (GetParam().databaseId != nullptr) {
            shop.SetSetting("DATABASE ID", GetParam().databaseId);
        }
        if (GetParam().syncroFolder != nullptr) {
            shop.SetSetting("SYNCRO FOLDER", GetParam().syncroFolder);
        }
        return shop;
    }
};

TEST_P(SynchronisationTest, YesConverts) {
    OpenOn(ShopWithSettings());
    // Queued in every case. After the run 0 answers are left if the question was asked and 1 if it
    // was not, which shows whether the question took it.
    m_host.QueueAnswer(kIdYes);
    ChooseAll({1, 2});
    m_host.ClearMessages();
    m_host.Press(kIdOk);

    std::vector<std::string> expected{kConverted};
    if (GetParam().asked) {
        // The question has to come before the result, hence the insertion at the front.
        expected.insert(expected.begin(), kSyncQuestion);
    }
    EXPECT_EQ(Messages(), expected);
    EXPECT_EQ(m_host.Messages()[0].buttons, GetParam().asked ? kMessageBoxYesNo : kMessageBoxOk);
    EXPECT_EQ(m_host.QueuedAnswersLeft(), GetParam().asked ? 0 : 1);
    EXPECT_EQ(TypeAndReplication(1), "1,0");
}

TEST_P(SynchronisationTest, NoAbortsBeforeAnyChange) {
    OpenOn(ShopWithSettings());
    m_host.QueueAnswer(kIdNo);
    ChooseAll({1, 2});
    m_host.ClearMessages();
    m_host.Press(kIdOk);
    // Without a question the queued No is not used, and the run converts as it does in
    // YesConverts.
    if (!GetParam().asked) {
        EXPECT_EQ(Messages(), std::vector<std::string>{kConverted});
        return;
    }
    EXPECT_EQ(Messages(), (std::vector<std::string>{kSyncQuestion, kAborted}));
    EXPECT_EQ(Ids(IDC_CHOSEN_LIST), (std::vector<int>{1, 2}));
    ExpectShopUnchanged();
}

// Each title becomes the last part of a test name, such as
// Settings/SynchronisationTest.YesConverts/empty_id. Titles therefore have to be unique and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Settings, SynchronisationTest,
    ::testing::Values(SynchronisationCase{"none", nullptr, nullptr, false},
                      SynchronisationCase{"empty_id", "", "C:\\Sync", false},
                      SynchronisationCase{"no_id_row", nullptr, "C:\\Sync", false},
                      SynchronisationCase{"id_ya", "я", "C:\\Sync", false},
                      SynchronisationCase{"id_byte_ff", "\xFF", "C:\\Sync", false},
                      SynchronisationCase{"one_digit_no_folder", "1", "", false},
                      SynchronisationCase{"one_digit_no_folder_row", "1", nullptr, false},
                      SynchronisationCase{"one_digit_and_folder", "1", "C:\\Sync", true},
                      SynchronisationCase{"ya_twice_and_folder", "яя", "C:\\Sync", true},
                      SynchronisationCase{"other_letter_and_folder", "ю", "C:\\Sync", true},
                      SynchronisationCase{"blank_and_folder", " ", " ", true}),
    [](const ::testing::TestParamInfo<SynchronisationCase>& info) { return info.param.title; });

TEST_F(RunTest, BarredSecondOfThreeRollsBackAndNamesIt) {
    CShopDatabaseBuilder shop = Shop();
    // The barred good stands between two free ones, so good 1 has had its turn when the run stops.
    // The quotes and the semicolon in the name must reach the message unescaped.
    shop.AddGood(5, "Кофе \"Арабика\"; молотый").Sized();
    OpenOn(shop);

    EXPECT_EQ(Convert({1, 5, 3}), "Товар \"Кофе \"Арабика\"; молотый" + std::string(kSizedRefusal));
    EXPECT_EQ(Ids(IDC_CHOSEN_LIST), (std::vector<int>{1, 5, 3}));
    ExpectShopUnchanged();

    // The rollback ended the run's transaction: a run of free goods then works.
    m_host.Select(IDC_CHOSEN_LIST, 1);
    // Index 1 of {1, 5, 3} is good 5; with it moved back, goods 1 and 3 remain for the next press.
    m_host.Press(IDC_MOVE_TO_GOODS);
    m_host.Press(kIdOk);
    EXPECT_EQ(LastMessage(), kConverted);
    EXPECT_EQ(TypeAndReplication(1), "1,0");
}

TEST_F(RunTest, EmptyNameStandsEmptyInTheMessage) {
    CShopDatabaseBuilder shop = Shop();
    shop.AddGood(5, "").Sized();
    OpenOn(shop);
    // An empty name adds nothing between the opening quote and the refusal text; no substitute is
    // shown for it.
    EXPECT_EQ(Convert({5}), "Товар \"" + std::string(kSizedRefusal));
}

TEST_F(RunTest, FailingScriptRollsBackWhatRanBeforeIt) {
    OpenOn(Shop().OmitTable("cross_codes"));
    EXPECT_EQ(Convert({1, 2}), "no such table: cross_codes");
    EXPECT_EQ(Ids(IDC_CHOSEN_LIST), (std::vector<int>{1, 2}));
    ExpectShopUnchanged();
    // Besides the byte comparison, a fresh connection must read the old values: type 0, still
    // replicated, both remainder rows present.
    EXPECT_EQ(TypeAndReplication(1), "0,1");
    EXPECT_EQ(QueryShop("SELECT COUNT(*) FROM remainders WHERE good_id=1"), "2");
}

TEST_F(RunTest, FailedCommitKeepsTheChosenListAndReleasesTheShop) {
    OpenOn(Shop());
    // Another program reading the shop keeps its shared lock, so the commit
    // cannot take the exclusive lock it needs.
    CSQLiteDatabase reader;
    std::string error;
    std::unique_ptr<CAbstractRecordset> reading;
    ASSERT_TRUE(reader.Open(DatabasePath(), "", "", error)) << error;
    ASSERT_TRUE(reader.OpenRecordset("SELECT id FROM goods", error, reading)) << error;
    // SQLite takes the shared lock when a statement starts stepping and keeps it until the
    // statement ends. One row of four is fetched and the recordset stays open, so the lock
    // outlasts the run.
    ASSERT_TRUE(reading->MoveNext());

    EXPECT_EQ(Convert({1, 2}), "database is locked");
    EXPECT_EQ(Ids(IDC_CHOSEN_LIST), (std::vector<int>{1, 2}));
    ExpectShopUnchanged();

    reading->Close();
    // Compared once more after the lock is gone: the failed commit must not be completed late.
    ExpectShopUnchanged();
    EXPECT_EQ(TypeAndReplication(1), "0,1");

    // Nothing of the failed run holds the shop: the next run begins and commits.
    m_host.Press(1);
    // The message of the failed run is still in the list, so the new one is the last.
    EXPECT_EQ(m_host.Messages().back().text, kConverted);
    EXPECT_EQ(TypeAndReplication(1), "1,0");
    EXPECT_EQ(TypeAndReplication(2), "1,0");
}

// The moment of the race that converted barred goods: another program holds
// the shop's exclusive lock when "Превратить" is pressed and lets go as soon as
// the tool has answered.
class LockedShopRunTest : public RunTest {
protected:
    void SetUp() override {
        RunTest::SetUp();
        CShopDatabaseBuilder shop = Shop();
        // Good 5 is barred by its size, so a run that gets past the lock must still refuse. The
        // identifier "1" together with a folder is a pair that makes the run ask its question.
        shop.AddGood(5, "Размерный").Sized().AddInventory(5);
        shop.SetSetting("DATABASE ID", "1").SetSetting("SYNCRO FOLDER", "C:\\Sync");
        OpenOn(shop);
        // Chosen while the file is still free, so that a lock taken later meets the run and not
        // the window's start-up.
        ChooseAll({1, 5});
        m_host.ClearMessages();
    }

    void TakeLock() {
        std::string error;
        ASSERT_TRUE(m_otherProgram.Take(DatabasePath(), error)) << error;
    }

    // Taken by the test body or by the message observer and released by the observer, hence a
    // member.
    CSQLiteLockHolder m_otherProgram;
};

TEST_F(LockedShopRunTest, LockAtTheSettingsReadsRefusesWithTheReasonAndAsksNothing) {
    TakeLock();
    m_host.SetMessageObserver([&](const CMemoryDialogHost::Message&) { m_otherProgram.Release(); });
    // Stays queued through the first press, which fails before the question, and is used up by the
    // second.
    m_host.QueueAnswer(kIdYes);
    m_host.Press(kIdOk);

    EXPECT_EQ(Messages(),
              std::vector<std::string>{kSettingsUnreadable + std::string(": database is locked")});
    EXPECT_EQ(m_host.QueuedAnswersLeft(), 1);
    EXPECT_EQ(Ids(IDC_CHOSEN_LIST), (std::vector<int>{1, 5}));
    ExpectShopUnchanged();

    // Once the lock is gone the same run asks its question and bars the good.
    m_host.ClearMessages();
    m_host.Press(kIdOk);
    EXPECT_EQ(Messages(), (std::vector<std::string>{
                              kSyncQuestion, "Товар \"Размерный" + std::string(kSizedRefusal)}));
    ExpectShopUnchanged();
}

TEST_F(LockedShopRunTest, LockTakenWhileTheQuestionIsOpenRefusesBeforeTheFirstCheck) {
    // Both messages pass through this observer, told apart by their buttons: the question takes
    // the lock, the closing message releases it.
    m_host.SetMessageObserver([&](const CMemoryDialogHost::Message& message) {
        if (message.buttons == kMessageBoxYesNo) {
            TakeLock();
        } else {
            m_otherProgram.Release();
        }
    });
    m_host.QueueAnswer(kIdYes);
    m_host.Press(kIdOk);

    // The reason stands without the settings prefix, which shows that the settings had been read
    // before the lock was met.
    EXPECT_EQ(Messages(), (std::vector<std::string>{kSyncQuestion, "database is locked"}));
    EXPECT_EQ(Ids(IDC_CHOSEN_LIST), (std::vector<int>{1, 5}));
    ExpectShopUnchanged();
}

TEST_F(RunTest, GoodWhoseIdentifierTwoRowsHoldIsRefusedAndNothingChanges) {
    CShopDatabaseBuilder shop = Shop();
    // Without PRIMARY KEY, SQLite accepts the same identifier in two rows.
    shop.DeclareGoodsId("id INTEGER");
    shop.AddGood(5, "Двойник").AddGood(5, "Двойник размерный").Sized();
    OpenOn(shop);
    // The list is in name order: Второй, Двойник, Двойник размерный, Первый, Третий, Чужой.
    EXPECT_EQ(Ids(IDC_GOODS_LIST), (std::vector<int>{2, 5, 5, 1, 3, 4}));

    // Choose takes the first entry with identifier 5 and leaves its twin in the goods list, yet
    // the run still sees both rows in the table.
    EXPECT_EQ(Convert({1, 5}), "Товар \"Двойник" + std::string(kSeveralRowsRefusal));
    EXPECT_EQ(Ids(IDC_CHOSEN_LIST), (std::vector<int>{1, 5}));
    ExpectShopUnchanged();
}

TEST_F(RunTest, DemoShopBarsEachOfItsBarredGoodsAndConvertsTheServices) {
    OpenOn(DemoShop());
    // Each text is the start of the message after its opening quote: the good's name, then the
    // reason.
    const std::pair<int, const char*> barred[] = {
        {201, "Футболка\" является размерным"},
        {202, "Подарочный набор\" является комплектом"},
        {203, "Сыр весовой\" назначен для загрузки в весы"},
        {204, "Кружка из набора\" является комплектующей"},
        {205, "Мука для выпечки\" когда-то был комплектующей"},
        {206, "Батарейка\" включен в незавершенный процесс"},
    };
    for (const auto& [id, expected] : barred) {
        const std::string message = Convert({id});
        // rfind with position 0 can match only at the start, so this tests for a prefix.
        EXPECT_EQ(message.rfind("Товар \"" + std::string(expected), 0), 0u) << id;
        // The refused good is the only entry in the chosen list. It is moved back so that the next
        // Convert runs on one good again.
        m_host.Select(IDC_CHOSEN_LIST, 0);
        m_host.Press(IDC_MOVE_TO_GOODS);
    }
    ExpectShopUnchanged();

    EXPECT_EQ(Convert({101, 102, 103, 104, 105, 106, 107}), kConverted);
    // Seven goods are converted here, so one good of type 1 was in the demo shop beforehand.
    EXPECT_EQ(QueryShop("SELECT COUNT(*) FROM goods WHERE good_type=1"), "8");
}
