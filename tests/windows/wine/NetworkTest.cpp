// Network mode of Zolvand.exe under Wine, as a person uses it, against the
// private Firebird server: fbclient.dll beside the program is the test-only
// bridge to the Linux client; without it the one message and an empty window.
#include <filesystem>
#include <fstream>

#include "db/firebird/CFireBirdDatabase.h"
#include "tests/firebird/server/DropUserTables.h"
#include "tests/firebird/server/SharedTestServer.h"
#include "tests/windows/wine/WineTest.h"

namespace {

// The server outlives each test: SetUp drops the tables an earlier test left, TearDown closes only
// this connection, and the server itself stops after the last test. WriteNetworkShop must come
// before StartOnServer, as the program finds the server through shop.ini.
class WineNetwork : public CWineTest {
protected:
    // The order matters: the connection needs the server, and the drop needs the connection. A
    // failed ASSERT in SetUp makes googletest skip the test body.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(StartSharedTestServer(error)) << error;
        ASSERT_TRUE(Connect(m_database, error)) << error;
        ASSERT_TRUE(DropUserTables(m_database, error)) << error;
    }

    void TearDown() override { m_database.Close(); }

    static bool Connect(CFireBirdDatabase& database, std::string& error) {
        return ConnectToSharedTestServer(database, error);
    }

    // The shop on the server, and a program folder whose shop.ini names it.
    void WriteNetworkShop(const CShopDatabaseBuilder& shop, bool withClient) {
        std::string error;
        ASSERT_TRUE(shop.ApplyTo(m_database, CShopDatabaseBuilder::Dialect::Firebird, error))
            << error;
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before the program starts. Binary mode keeps each \r\n as written.
        std::ofstream(Folder() + "/shop.ini", std::ios::binary)
            << "[General]\r\nNETWORK MODE=1\r\nFIREBIRD SERVER ADDRESS="
            << SharedTestServer().Address() << "\r\n";
        if (withClient) {
            // copy_file throws if the target exists, so call this with a client once for a folder.
            std::filesystem::copy_file(ZOLVAND_FBCLIENT_BRIDGE, Folder() + "/fbclient.dll");
        }
    }

    // Zolvand.exe with the server's account in its environment.
    std::unique_ptr<CZolvandUnderWine> StartOnServer() {
        // The account has to be added before Start, because a process gets its environment when it
        // is created. EXPECT stands in place of ASSERT, since an ASSERT cannot be used in a
        // function that returns a value.
        auto tool = std::make_unique<CZolvandUnderWine>(*s_desktop, Folder());
        CFireBirdTestServer& server = SharedTestServer();
        tool->AddEnvironment("ZOLVAND_FIREBIRD_USER=" + server.User());
        tool->AddEnvironment("ZOLVAND_FIREBIRD_PASSWORD=" + server.Password());
        std::string error;
        EXPECT_TRUE(tool->Start(error)) << error;
        return tool;
    }

    static std::string CommittedScalar(const std::string& sql) {
        return CommittedScalarOnSharedTestServer(sql);
    }

    CFireBirdDatabase m_database;
};

// A good's type, replication mark, remainders and synonyms, as committed.
std::string GoodState(int id) {
    const std::string good = std::to_string(id);
    // This builds the query and does not run it. The answer joins four values with colons:
    // "0:1:0:2" is a good of type 0, marked as replicated, with no remainders and two synonyms.
    return "SELECT good_type || ':' || is_replicated || ':' || "
           "(SELECT COUNT(*) FROM remainders WHERE good_id=" +
           good + ") || ':' || (SELECT COUNT(*) FROM good_synonyms WHERE good_id=" + good +
           ") FROM goods WHERE id=" + good;
}

// The shared server goes when the tests end, pass or fail.
class SharedServerEnvironment : public ::testing::Environment {
public:
    // googletest calls this once, after all tests, and deletes the environment object itself.
    void TearDown() override { StopSharedTestServer(); }
};
::testing::Environment* const kSharedServer =
    ::testing::AddGlobalTestEnvironment(new SharedServerEnvironment);

TEST_F(WineNetwork, TheServersCatalogueIsListedAndConverted) {
    CShopDatabaseBuilder shop;
    shop.AddGroup(1, "Напитки").AddGroup(2, "Хлеб");
    shop.AddGood(10, "Альфа", 1).Replicated().AddRemainders(10, 2).AddSynonyms(10, 1);
    shop.AddGood(11, "Бета", 2).Replicated().AddRemainders(11, 1);
    shop.AddGood(12, "Гамма").Replicated().AddSynonyms(12, 2);
    WriteNetworkShop(shop, true);
    auto tool = StartOnServer();
    CScreen screen = MainWindow(*tool);
    EXPECT_EQ(screen.Find("Zolvand"), nullptr) << screen.Describe();
    // Two groups and the two fixed entries, all goods and goods without a group.
    EXPECT_EQ(MainControl(screen, kGroupList).Number("count"), 4);
    EXPECT_EQ(MainControl(screen, kGoodsList).Number("count"), 3);
    // "Альфа" is first by name: it becomes a service.
    ClickRow(MainControl(screen, kGoodsList), 0);
    Click(MainControl(screen, kMoveToChosen));
    ASSERT_TRUE(tool->WaitFor(
        [](const CScreen& seen) { return MainControl(seen, kChosenList).Number("count") == 1; },
        screen))
        << screen.Describe();
    Click(MainControl(screen, kConvertButton));
    screen = MessageBox(*tool);
    EXPECT_EQ(MessageText(screen), "Выбранные вами товары превращены в услуги");
    screen = Answer(*tool);
    EXPECT_EQ(MainControl(screen, kChosenList).Number("count"), 0);
    Keys({"Escape"});
    EXPECT_EQ(tool->WaitForExit(), 0);
    // Good 10 began with two remainders, one synonym and the replication mark; the conversion
    // takes all three away. Goods 11 and 12 were not chosen and keep theirs.
    EXPECT_EQ(CommittedScalar(GoodState(10)), "1:0:0:0");
    EXPECT_EQ(CommittedScalar(GoodState(11)), "0:1:1:0");
    EXPECT_EQ(CommittedScalar(GoodState(12)), "0:1:0:2");
}

TEST_F(WineNetwork, WithoutFbclientDllOneMessageNamesItAndTheWindowIsEmpty) {
    // The server does hold a group and a good, so the empty lists below come from the missing
    // library and not from an empty shop.
    CShopDatabaseBuilder shop;
    shop.AddGroup(1, "Напитки").AddGood(10, "Альфа", 1);
    WriteNetworkShop(shop, false);
    auto tool = StartOnServer();
    CScreen screen = MessageBox(*tool);
    EXPECT_EQ(MessageText(screen),
              "Не удалось соединиться с базой данных: Не найдена библиотека fbclient.dll: для "
              "работы с сервером Firebird она должна лежать рядом с программой");
    screen = Answer(*tool);
    EXPECT_EQ(screen.Find("Zolvand"), nullptr) << "one message only:\n" << screen.Describe();
    // Even the two fixed entries are absent.
    EXPECT_EQ(MainControl(screen, kGroupList).Number("count"), 0);
    EXPECT_EQ(MainControl(screen, kGoodsList).Number("count"), 0);
    EXPECT_EQ(MainControl(screen, kChosenList).Number("count"), 0);
    Keys({"Escape"});
    EXPECT_EQ(tool->WaitForExit(), 0);
}

}  // namespace
