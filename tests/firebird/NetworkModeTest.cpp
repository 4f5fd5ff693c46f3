/*
 * Drives the dialog window through an in-memory host against a live Firebird server, and checks
 * both what the window shows and what is committed in the database. A typical test applies a
 * catalogue to the fixture's database, opens the window on it, chooses goods, converts them, then
 * compares the message, the chosen list and the stored rows. shop.ini, the account variables and
 * the catalogue have to be in place before the window opens. A snapshot taken right after opening
 * lets the rollback tests demand that nothing changed. The stopped-server and process-exit tests
 * start servers of their own.
 */
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <thread>

#include "app/CZolvandDlg.h"
#include "app/Resources.h"
#include "platform/memory/CMemoryDialogHost.h"
#include "tests/firebird/FireBirdTestFixture.h"
#include "tests/firebird/server/RunProcess.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/FileBytes.h"
#include "tests/support/Messages.h"
#include "tools/demoshop/CShopDatabaseBuilder.h"

namespace {

// Goods 1 and 2 belong to group 1, while 3 and 4 are added without a group. All four are marked as
// replicated, so a conversion shows as that mark going from 1 to 0. Two rows per good in the side
// tables make an emptied table differ from an untouched one: "2,2" before, "0,0" after.
CShopDatabaseBuilder Shop() {
    CShopDatabaseBuilder shop;
    shop.AddGroup(1, "Напитки");
    shop.AddGood(1, "Первый", 1).Replicated();
    shop.AddGood(2, "Второй", 1).Replicated();
    shop.AddGood(3, "Третий").Replicated();
    shop.AddGood(4, "Чужой").Replicated();
    for (int id = 1; id <= 4; ++id) {
        shop.AddRemainders(id, 2).AddCrossCodes(id, 2).AddSynonyms(id, 2);
    }
    return shop;
}

// The main window in network mode on a server, driven through the in-memory
// face: shop.ini in a program folder of its own names the server, and the
// account comes from the environment.
class NetworkWindow {
public:
    // Has to run before Open(). The variables belong to the whole process, and the last argument 1
    // overwrites earlier values, so a test with a server of its own replaces the account of the
    // shared one.
    bool Prepare(CFireBirdTestServer& server, std::string& error) {
        setenv("ZOLVAND_FIREBIRD_USER", server.User().c_str(), 1);
        setenv("ZOLVAND_FIREBIRD_PASSWORD", server.Password().c_str(), 1);
        if (!WriteFileBytes(m_folder.File("shop.ini"),
                            "[General]\r\nNETWORK MODE=1\r\nFIREBIRD SERVER ADDRESS=" +
                                server.Address() + "\r\n")) {
            error = "cannot write shop.ini";
            return false;
        }
        return true;
    }

    CZolvandDlg& Open() {
        m_window.reset(new CZolvandDlg(m_host, m_folder.Path()));
        m_host.Open(*m_window);
        return *m_window;
    }

    std::vector<int> Ids(int listId) { return m_host.ListIds(listId); }
    std::vector<std::string> Texts(int listId) { return m_host.ListTexts(listId); }

    // The list is read again for every id, since moving a good can shift the positions of the rows
    // after it. If two rows carry the same id, only the first one is moved.
    void Choose(const std::vector<int>& ids) {
        for (int id : ids) {
            const std::vector<int> goods = Ids(IDC_GOODS_LIST);
            bool found = false;
            for (std::size_t i = 0; i < goods.size() && !found; ++i) {
                if (goods[i] == id) {
                    m_host.Select(IDC_GOODS_LIST, static_cast<int>(i));
                    m_host.Press(IDC_MOVE_TO_CHOSEN);
                    found = true;
                }
            }
            EXPECT_TRUE(found) << "good " << id << " is not in the goods list";
        }
    }

    // Presses "Превратить" and gives the one message it showed.
    std::string Convert() {
        // Earlier messages are dropped so that the count of one covers this run alone. The checks
        // are EXPECT because ASSERT cannot be used in a function that returns a value; hence also
        // the guard against an empty list in the return.
        m_host.ClearMessages();
        m_host.Press(kIdOk);
        EXPECT_EQ(m_host.Messages().size(), 1u);
        EXPECT_EQ(m_host.UnexpectedQuestions(), 0);
        return m_host.Messages().empty() ? std::string() : m_host.Messages().back().text;
    }

    // Members are destroyed in reverse order: the window goes first, then the host it was given,
    // then the folder whose path it was given. Reordering them would leave the window with a dead
    // host.
    CTempFolder m_folder;
    CMemoryDialogHost m_host;
    std::unique_ptr<CZolvandDlg> m_window;
};

class NetworkModeTest : public FireBirdTest {
protected:
    void SetUp() override {
        FireBirdTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so it has to be
        // noticed here before the server is used.
        if (HasFatalFailure()) {
            return;
        }
        std::string error;
        ASSERT_TRUE(m_shop.Prepare(SharedTestServer(), error)) << error;
    }

    void TearDown() override {
        // The window is a part of the fixture object and would otherwise outlive TearDown().
        // Destroying it first means the base class tears down with no window still at work on the
        // database.
        m_shop.m_window.reset();
        FireBirdTest::TearDown();
    }

    void OpenOn(const CShopDatabaseBuilder& shop) {
        std::string error;
        ASSERT_TRUE(shop.ApplyTo(m_database, CShopDatabaseBuilder::Dialect::Firebird, error))
            << error;
        m_shop.Open();
        ASSERT_TRUE(m_shop.m_host.MessageTexts().empty()) << m_shop.m_host.MessageTexts()[0];
        ASSERT_NE(m_shop.m_window->Database(), nullptr);
        // Taken after the window has opened, so the baseline is the state just before the user's
        // first action.
        m_before = Snapshot();
    }

    // Every good's type and replication mark and its rows in the three
    // tables a conversion empties, as committed.
    static std::string Snapshot() {
        // An untouched good 1 of Shop() gives "1:0,1/2,2 ": type 0, replicated 1, two remainders,
        // two synonyms. Id 5 is included for the tests that add a fifth good.
        std::string snapshot;
        for (int id = 1; id <= 5; ++id) {
            const std::string good = std::to_string(id);
            snapshot += good + ":" +
                        CommittedScalar(
                            "SELECT good_type || \",\" || is_replicated FROM goods "
                            "WHERE id=" +
                            good) +
                        "/" + SideRows(id) + " ";
        }
        return snapshot;
    }

    // Both counts come back as one text, such as "2,2". RDB$DATABASE holds exactly one row, so the
    // outer SELECT yields one result. The double-quoted comma is a string only because the
    // database has SQL dialect 1. cross_codes is not counted, so this also works on a catalogue
    // built without that table.
    static std::string SideRows(int id) {
        const std::string good = std::to_string(id);
        return CommittedScalar("SELECT (SELECT COUNT(*) FROM remainders WHERE good_id=" + good +
                               ") || \",\" || (SELECT COUNT(*) FROM good_synonyms WHERE good_id=" +
                               good + ") FROM RDB$DATABASE");
    }

    // For a good of Shop(), "0,1" means untouched and "1,0" means converted.
    static std::string TypeAndReplication(int id) {
        return CommittedScalar("SELECT good_type || \",\" || is_replicated FROM goods WHERE id=" +
                               std::to_string(id));
    }

    NetworkWindow m_shop;
    std::string m_before;
};

TEST_F(NetworkModeTest, ListsShowTheServersCatalogue) {
    OpenOn(Shop());
    const std::vector<std::string> groups = m_shop.Texts(IDC_GROUP_LIST);
    ASSERT_FALSE(groups.empty());
    EXPECT_NE(std::find(groups.begin(), groups.end(), "Напитки"), groups.end());
    // Sorted before comparing, so the test fixes which goods are listed but not their order.
    std::vector<int> goods = m_shop.Ids(IDC_GOODS_LIST);
    std::sort(goods.begin(), goods.end());
    EXPECT_EQ(goods, (std::vector<int>{1, 2, 3, 4}));
    const std::vector<int> groupIds = m_shop.Ids(IDC_GROUP_LIST);
    const auto drinks = std::find(groupIds.begin(), groupIds.end(), 1);
    ASSERT_NE(drinks, groupIds.end());
    // The host selects by position, not by id, so the position of group 1 is worked out from the
    // list. Goods 3 and 4 must then drop out.
    m_shop.m_host.ChangeSelection(IDC_GROUP_LIST, static_cast<int>(drinks - groupIds.begin()));
    goods = m_shop.Ids(IDC_GOODS_LIST);
    std::sort(goods.begin(), goods.end());
    EXPECT_EQ(goods, (std::vector<int>{1, 2}));
    EXPECT_TRUE(m_shop.m_host.MessageTexts().empty());
}

TEST_F(NetworkModeTest, SuccessConvertsEveryChosenGood) {
    OpenOn(Shop());
    m_shop.Choose({3, 1});
    EXPECT_EQ(m_shop.Convert(), kConverted);
    EXPECT_TRUE(m_shop.Ids(IDC_CHOSEN_LIST).empty());
    EXPECT_EQ(TypeAndReplication(1), "1,0");
    EXPECT_EQ(TypeAndReplication(3), "1,0");
    EXPECT_EQ(SideRows(1), "0,0");
    EXPECT_EQ(SideRows(3), "0,0");
    EXPECT_EQ(CommittedScalar("SELECT COUNT(*) FROM cross_codes WHERE good_id IN (1, 3)"), "0");
    // Good 2 was not chosen although it shares group 1 with good 1, so its old values show that
    // the conversion keeps to the chosen ids.
    EXPECT_EQ(TypeAndReplication(2), "0,1");
    EXPECT_EQ(SideRows(2), "2,2");
    EXPECT_FALSE(HasTransaction());
}

TEST_F(NetworkModeTest, BarredSecondOfThreeRollsBackCompletely) {
    CShopDatabaseBuilder shop = Shop();
    shop.AddGood(5, "Кофе молотый").Sized();
    OpenOn(shop);
    // The sized good stands between two that can be converted, so its refusal must leave the goods
    // on both sides of it unchanged as well.
    m_shop.Choose({1, 5, 3});
    EXPECT_EQ(m_shop.Convert(), "Товар \"Кофе молотый" + std::string(kSizedRefusal));
    EXPECT_EQ(m_shop.Ids(IDC_CHOSEN_LIST), (std::vector<int>{1, 5, 3}));
    EXPECT_EQ(Snapshot(), m_before);
    // The refusal ended the run's transaction: the next run works.
    m_shop.m_host.Select(IDC_CHOSEN_LIST, 1);
    // Position 1 of {1, 5, 3} is good 5. Moving it back leaves 1 and 3, which convert.
    m_shop.m_host.Press(IDC_MOVE_TO_GOODS);
    EXPECT_EQ(m_shop.Convert(), kConverted);
    EXPECT_EQ(TypeAndReplication(1), "1,0");
    // Good 5 was added without the replication mark, so "0,0" is its original state; a conversion
    // would have set the type to 1.
    EXPECT_EQ(TypeAndReplication(5), "0,0");
}

TEST_F(NetworkModeTest, ScriptFailingAtItsThirdStatementRollsBack) {
    // The window opens without cross_codes, and the lack shows only when the conversion's script
    // reaches a statement on that table.
    OpenOn(Shop().OmitTable("cross_codes"));
    m_shop.Choose({1, 2});
    const std::string message = m_shop.Convert();
    // Only the start of the message is compared; whatever the server adds after the table name is
    // left open.
    EXPECT_EQ(message.find("Dynamic SQL Error; SQL error code = -204; Table unknown; CROSS_CODES"),
              0u)
        << message;
    EXPECT_EQ(m_shop.Ids(IDC_CHOSEN_LIST), (std::vector<int>{1, 2}));
    EXPECT_EQ(Snapshot(), m_before);
    // Spelled out besides the snapshot comparison, so the test also fails if the baseline itself
    // was wrong.
    EXPECT_EQ(TypeAndReplication(1), "0,1");
    EXPECT_EQ(SideRows(1), "2,2");
}

TEST_F(NetworkModeTest, RowLockedByAnotherUserFailsTheRunWithinTheLockTimeout) {
    OpenOn(Shop());
    CFireBirdDatabase other;
    std::string error;
    ASSERT_TRUE(Connect(other, error)) << error;
    ASSERT_TRUE(other.BeginTransaction(error)) << error;
    // Left uncommitted, this update keeps row 2 held by the other transaction, and the run's own
    // change of good 2 conflicts with it.
    ASSERT_TRUE(other.Execute("UPDATE goods SET name = \"занят\" WHERE id = 2", error)) << error;
    // Should the run wait for ever, the lock is let go after a while, so the
    // test ends and reports the wait instead of hanging.
    std::thread releaser;
    bool released = false;
    // The clock starts before the goods are chosen. A run that got through only because the lock
    // was let go would take at least 30 seconds and so break the limit of 20 below.
    const auto started = std::chrono::steady_clock::now();
    releaser = std::thread([&] {
        while (std::chrono::steady_clock::now() - started < std::chrono::seconds(30) && !released) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::string ignored;
        other.RollbackTransaction(ignored);
    });
    m_shop.Choose({1, 2, 3});
    const std::string message = m_shop.Convert();
    const auto waited = std::chrono::steady_clock::now() - started;
    released = true;
    // After the join the other transaction has been rolled back and no second thread uses `other`,
    // so it can be closed below. A thread object destroyed while still joinable would end the
    // whole process.
    releaser.join();
    EXPECT_LT(waited, std::chrono::seconds(20)) << "the run waited for the lock";
    EXPECT_EQ(message.find("deadlock; update conflicts with concurrent update; concurrent "
                           "transaction number is "),
              0u)
        << message;
    EXPECT_EQ(m_shop.Ids(IDC_CHOSEN_LIST), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Snapshot(), m_before);
    EXPECT_EQ(CommittedScalar("SELECT name FROM goods WHERE id = 2"), "Второй");
    other.Close();
}

TEST_F(NetworkModeTest, GoodWhoseIdentifierTwoRowsHoldIsRefusedAndNothingChanges) {
    CShopDatabaseBuilder shop = Shop();
    // A plain column without a key lets two rows share id 5. Only the second of them is sized, yet
    // the refusal expected below is the one about several rows.
    shop.DeclareGoodsId("id INTEGER");
    shop.AddGood(5, "Двойник").AddGood(5, "Двойник размерный").Sized();
    OpenOn(shop);
    std::vector<int> goods = m_shop.Ids(IDC_GOODS_LIST);
    std::sort(goods.begin(), goods.end());
    EXPECT_EQ(goods, (std::vector<int>{1, 2, 3, 4, 5, 5}));

    m_shop.Choose({1, 5});
    // Choose() takes whichever row 5 comes first in the list, so the expected name is read from
    // the window instead of being fixed here.
    const std::string name = m_shop.Texts(IDC_CHOSEN_LIST)[1];
    EXPECT_EQ(m_shop.Convert(), "Товар \"" + name + kSeveralRowsRefusal);
    EXPECT_EQ(m_shop.Ids(IDC_CHOSEN_LIST), (std::vector<int>{1, 5}));
    EXPECT_EQ(Snapshot(), m_before);
    EXPECT_EQ(CommittedScalar("SELECT COUNT(*) FROM goods WHERE id=5 AND good_type=0"), "2");
    EXPECT_FALSE(HasTransaction());
}

// A good whose flag cannot be read: the read of the check's one row fails on
// the server, and the good is refused with the check's failure message.
TEST_F(NetworkModeTest, CheckWhoseReadFailsRefusesTheGood) {
    // The builder leaves out goods because the view created below takes its name. Its is_sized
    // column casts a text: "0" reads as 0, while "x" makes the cast fail once the row is fetched.
    CShopDatabaseBuilder shop = Shop().OmitTable("goods");
    Run("CREATE TABLE goods_rows (id INTEGER, name VARCHAR(100), sized VARCHAR(10))");
    Run("INSERT INTO goods_rows VALUES (1, \"Первый\", \"0\"); "
        "INSERT INTO goods_rows VALUES (7, \"Нечитаемый\", \"x\")");
    Run("CREATE VIEW goods (id, name, is_deleted, good_type, group_id, is_sized, is_set, "
        "is_replicated) AS SELECT id, name, 0, 0, -1, CAST(sized AS INTEGER), 0, 0 FROM "
        "goods_rows");
    // The failure comes with the read of the row, not with the query.
    {
        auto recordset = Query("SELECT is_sized FROM goods WHERE id=7");
        ASSERT_TRUE(recordset);
        // MoveNext() gives false here because of the failure and not because the rows have ended;
        // IsReadFailed() is what tells the two apart.
        EXPECT_FALSE(recordset->MoveNext());
        std::string error;
        EXPECT_TRUE(recordset->IsReadFailed(error));
    }
    OpenOn(shop);
    m_shop.Choose({7});
    const std::string message = m_shop.Convert();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(message.rfind(
                  "Не удалось выяснить, является ли товар \"Нечитаемый\" размерным товаром: ", 0),
              0u)
        << message;
    EXPECT_NE(message.find("conversion error from string \"x\""), std::string::npos) << message;
    EXPECT_EQ(m_shop.Ids(IDC_CHOSEN_LIST), std::vector<int>{7});
    // Shop() adds side rows for goods 1 to 4 only, so good 7 has none to begin with.
    EXPECT_EQ(SideRows(7), "0,0");
    EXPECT_FALSE(HasTransaction());
}

struct ServerIdentifierCase {
    const char* title;
    // How goods.id is declared, and the value the tested good holds.
    const char* declaration;
    const char* idValue;
    // When this is false, id is not read and holds 0 as a filler.
    bool offered;
    int id;
};

// Names the case, so the test's name stays the same from build to build.
void PrintTo(const ServerIdentifierCase& c, std::ostream* out) {
    *out << c.title;
}

// NetworkModeTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class NetworkIdentifierTest : public NetworkModeTest,
                              public ::testing::WithParamInterface<ServerIdentifierCase> {};

TEST_P(NetworkIdentifierTest, OnlyAWholeNumberInTheRangeOfIntIsOffered) {
    CShopDatabaseBuilder shop;
    shop.DeclareGoodsId(GetParam().declaration);
    // Good 12 is a trap for '12abc': a reader that stops at the first letter would offer a second
    // 12, and {1, 12, 12} differs from the expected {1, 12}.
    shop.AddGood(1, "Обычный").AddGood(12, "Двенадцатый");
    shop.AddGoodWithIdValue(GetParam().idValue, "Проверяемый");
    OpenOn(shop);
    std::vector<int> expected{1, 12};
    if (GetParam().offered) {
        expected.push_back(GetParam().id);
    }
    std::sort(expected.begin(), expected.end());
    std::vector<int> goods = m_shop.Ids(IDC_GOODS_LIST);
    std::sort(goods.begin(), goods.end());
    EXPECT_EQ(goods, expected);
}

// The inner quotes make a value an SQL text. 4294967297 is 2^32 + 1 and would turn into 1 if cut
// to 32 bits; 2147483648 is one more than the largest int; '3.7' would become 3 if its fraction
// were dropped.
INSTANTIATE_TEST_SUITE_P(
    Values, NetworkIdentifierTest,
    ::testing::Values(
        ServerIdentifierCase{"integer", "id INTEGER", "7", true, 7},
        ServerIdentifierCase{"integer_null", "id INTEGER", "NULL", false, 0},
        ServerIdentifierCase{"text_digits", "id VARCHAR(20)", "'7'", true, 7},
        ServerIdentifierCase{"text_beyond_32_bits", "id VARCHAR(20)", "'4294967297'", false, 0},
        ServerIdentifierCase{"text_one_above_int", "id VARCHAR(20)", "'2147483648'", false, 0},
        ServerIdentifierCase{"text_digits_then_letters", "id VARCHAR(20)", "'12abc'", false, 0},
        ServerIdentifierCase{"text_fraction", "id VARCHAR(20)", "'3.7'", false, 0},
        ServerIdentifierCase{"text_null", "id VARCHAR(20)", "NULL", false, 0}),
    [](const ::testing::TestParamInfo<ServerIdentifierCase>& info) { return info.param.title; });

// A server of the test's own, since this one is stopped under the window.
class StoppedServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(m_server.Start(error)) << error;
    }

    // Its destructor calls Stop() again, which finds neither a process nor a folder once the test
    // has stopped the server.
    CFireBirdTestServer m_server;
};

TEST_F(StoppedServerTest, LaterActionsGiveTheToolsMessagesWithoutACrash) {
    CFireBirdDatabase admin;
    std::string error;
    ASSERT_TRUE(admin.Open(m_server.ConnectionText(), m_server.User(), m_server.Password(), error))
        << error;
    ASSERT_TRUE(Shop().ApplyTo(admin, CShopDatabaseBuilder::Dialect::Firebird, error)) << error;
    // The connection that wrote the catalogue is closed first, leaving the window's own connection
    // as the one that is cut.
    ASSERT_TRUE(admin.Close());
    NetworkWindow shop;
    ASSERT_TRUE(shop.Prepare(m_server, error)) << error;
    shop.Open();
    ASSERT_TRUE(shop.m_host.MessageTexts().empty()) << shop.m_host.MessageTexts()[0];
    shop.Choose({1});

    // Stop() returns after the server process has ended, so the actions below meet a lost
    // connection and not a server still shutting down.
    m_server.Stop();

    // The server's own words for the lost connection follow the tool's.
    const std::string settingsUnreadable = kSettingsUnreadable + std::string(": Error ");
    std::string message = shop.Convert();
    EXPECT_EQ(message.rfind(settingsUnreadable, 0), 0u) << message;
    shop.m_host.ClearMessages();
    // Selecting a group makes the window read the goods again, which now fails with a message of
    // its own.
    shop.m_host.ChangeSelection(IDC_GROUP_LIST, 0);
    const std::vector<std::string> messages = shop.m_host.MessageTexts();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].find("Не удалось получить список товаров из базы данных: "), 0u)
        << messages[0];
    message = shop.Convert();
    EXPECT_EQ(message.rfind(settingsUnreadable, 0), 0u) << message;
    EXPECT_EQ(shop.Ids(IDC_CHOSEN_LIST), std::vector<int>{1});
    // Destroyed inside the test body, so closing a window whose server is gone is exercised here
    // too.
    shop.m_window.reset();
}

class ExitWithConnectionTest : public ::testing::TestWithParam<std::string> {};

// What is tested is the end of a process that still holds a connection, so a separate program does
// the work.
TEST_P(ExitWithConnectionTest, ProcessEndsCleanly) {
    CFireBirdTestServer server;
    std::string error;
    ASSERT_TRUE(server.Start(error)) << error;
    std::vector<std::string> arguments = {FIREBIRD_EXIT_PROBE, server.ConnectionText(),
                                          server.User(), server.Password(), GetParam()};
    // The probe sends the signal itself and then waits for the process to end and the port to
    // refuse, so it needs both numbers. It accepts either four or six arguments.
    if (GetParam() == "stopped-server") {
        arguments.push_back(std::to_string(server.Pid()));
        arguments.push_back(std::to_string(server.Port()));
    }
    std::string output;
    EXPECT_TRUE(RunProcess(arguments, {}, output, error)) << error;
    if (GetParam() == "stopped-server") {
        // The probe prints this only after its query on the stopped server has failed, so the text
        // shows that the mode ran to its last step.
        EXPECT_NE(output.find("query: "), std::string::npos) << output;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, ExitWithConnectionTest,
                         ::testing::Values("attached", "transaction", "stopped-server"));

}  // namespace
