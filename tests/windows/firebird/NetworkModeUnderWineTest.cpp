// The tool's window built for Windows, run under Wine in network mode against
// the private Firebird server: the Windows build's own Firebird backend and
// its run-time loading of fbclient.dll, with the test-only bridge DLL standing
// in for the Windows client.
#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/firebird/FireBirdTestFixture.h"
#include "tests/firebird/server/RunProcess.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/FileBytes.h"
#include "tools/demoshop/CShopDatabaseBuilder.h"

namespace {

// Only the start of the line; the reason that follows is compared apart. These texts are arrays
// and not pointers because the tests take their length with sizeof, less one for the closing NUL.
const char kConnectionFailed[] = "message Не удалось соединиться с базой данных: ";
const char kConverted[] = "message Выбранные вами товары превращены в услуги";
// Has no "message" in front because it is compared with what remains of the line after
// kConnectionFailed.
const char kClientMissing[] =
    "Не найдена библиотека fbclient.dll: для работы с сервером Firebird она должна лежать рядом "
    "с программой";
// Again only a beginning: the tests do not fix how the question goes on.
const char kSyncQuestionStart[] = "question На этом компьютере настроена синхронизация";

// The one shop most tests start from. Goods 1 and 2 are in group 1, good 4 is in group 2, and 3
// and 5 are in none. Good 5 is sized, which the tool refuses to convert, and is the only one not
// marked as replicated. The expected id lists and counts below all follow from this.
CShopDatabaseBuilder Shop() {
    CShopDatabaseBuilder shop;
    shop.AddGroup(1, "Напитки").AddGroup(2, "Бакалея");
    shop.AddGood(1, "Чай зелёный", 1).Replicated();
    shop.AddGood(2, "Кофе", 1).Replicated();
    shop.AddGood(3, "Доставка").Replicated();
    shop.AddGood(4, "Сахар", 2).Replicated();
    shop.AddGood(5, "Кофе молотый").Sized();
    // Two rows of each kind for each good, so SideRows gives "2,2,2" for an untouched good and
    // "0,0,0" for a converted one. A deletion that reached the wrong good would show.
    for (int id = 1; id <= 5; ++id) {
        shop.AddRemainders(id, 2).AddCrossCodes(id, 2).AddSynonyms(id, 2);
    }
    return shop;
}

// How the program folder is laid out and which account the tool uses.
struct FolderSetup {
    // Each value but Bridge breaks the loading at a later step: None leaves no file, Text a file
    // the loader refuses, Unrelated a library that loads but lacks the client's functions.
    enum class Client { Bridge, None, Text, Unrelated };
    Client client = Client::Bridge;
    std::string address;   // empty: the shared server
    std::string password;  // empty: the server's own
};

// Splits at "\n" and takes one "\r" off the end, so output of either platform gives the same
// lines. Empty lines are kept, and a last line without a line end still counts.
std::vector<std::string> Lines(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream stream(output);
    std::string line;
    while (std::getline(stream, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

// Only the lines that begin with one of `prefixes`: Wine and its tools may
// print lines of their own.
std::vector<std::string> LinesStartingWith(const std::string& output,
                                           const std::vector<std::string>& prefixes) {
    std::vector<std::string> lines;
    for (const std::string& line : Lines(output)) {
        for (const std::string& prefix : prefixes) {
            // A line shorter than the prefix simply does not match, as compare clips the length to
            // what is there.
            if (line.compare(0, prefix.size(), prefix) == 0) {
                lines.push_back(line);
                // Keeps a line from being added twice should two prefixes both fit it.
                break;
            }
        }
    }
    return lines;
}

// Puts the ids of a list line in rising order, so tests can check which goods are shown without
// fixing the order the window shows them in: "goods 4 2 5" becomes "goods 2 4 5". The first word
// stays in front, and a line without ids comes back as that word alone.
std::string SortedIds(const std::string& line) {
    std::istringstream stream(line);
    std::string word;
    stream >> word;
    std::vector<int> ids;
    // The loop ends at the end of the line or at the first word that is no number; anything after
    // that is dropped.
    for (int id; stream >> id;) {
        ids.push_back(id);
    }
    std::sort(ids.begin(), ids.end());
    std::string sorted = word;
    for (int id : ids) {
        sorted += " " + std::to_string(id);
    }
    return sorted;
}

// The shop is written and checked from the test process, while the Windows program works on it
// through a connection of its own. What a test sees afterwards has therefore really reached the
// server and is not just the program's own view.
class NetworkModeUnderWineTest : public FireBirdTest {
protected:
    // To be called before RunWindow, which reads the shop from the server. The assertion inside is
    // why this returns nothing: ASSERT_TRUE works only in a void function.
    void OpenOn(const CShopDatabaseBuilder& shop) {
        std::string error;
        ASSERT_TRUE(shop.ApplyTo(m_database, CShopDatabaseBuilder::Dialect::Firebird, error))
            << error;
    }

    // Lays out a program folder as `setup` says and runs the window's script
    // there under Wine; the lines it printed.
    std::vector<std::string> RunWindow(const std::vector<std::string>& script,
                                       const FolderSetup& setup = FolderSetup()) {
        // The list must name each kind of line a test counts on; a line of any other kind is
        // dropped without notice and shows only as a wrong count.
        return LinesStartingWith(
            RunUnderWine(NETWORK_WINDOW_EXE, script, setup),
            {"message", "question", "groups", "goods", "chosen", "cannot act out"});
    }

    // The backend alone, on the shared server's shop database.
    std::vector<std::string> RunBackend(const std::vector<std::string>& script) {
        // The script program takes the connection text as its first argument and the actions after
        // it. The account is not among them; it travels in the environment that RunUnderWine sets.
        std::vector<std::string> arguments = {SharedTestServer().ConnectionText()};
        arguments.insert(arguments.end(), script.begin(), script.end());
        return LinesStartingWith(RunUnderWine(BACKEND_SCRIPT_EXE, arguments, FolderSetup()),
                                 {"open", "ok", "error", "row", "end", "cannot act out"});
    }

    // Builds a program folder, runs the program in it and returns all it printed, unfiltered. The
    // window and the backend script both come through here, so they meet the same DLL, settings
    // and account.
    std::string RunUnderWine(const std::string& program, const std::vector<std::string>& arguments,
                             const FolderSetup& setup) {
        // A new folder for each run, so no DLL or shop.ini of an earlier setup can be found by the
        // next one.
        const CTempFolder folder;
        CFireBirdTestServer& server = SharedTestServer();
        // Either program takes this name, and the DLL and shop.ini are laid beside it, where the
        // tool expects them.
        const std::string exe = folder.File("Zolvand.exe");
        std::filesystem::copy_file(program, exe);
        PlaceClient(setup.client, folder.File("fbclient.dll"));
        // An empty field of the setup means the server's true value, so a failing case changes
        // just the one thing it is about: the wrong password is still sent to the right address.
        const std::string address = setup.address.empty() ? server.Address() : setup.address;
        folder.WriteFile("shop.ini", "[General]\r\nNETWORK MODE=1\r\nFIREBIRD SERVER ADDRESS=" +
                                         address + "\r\n");
        std::vector<std::string> command = {WINE_PREFIX_TOOL, "run", WINE_PREFIX, "wine", exe};
        command.insert(command.end(), arguments.begin(), arguments.end());
        const std::map<std::string, std::string> environment = {
            {"ZOLVAND_FIREBIRD_USER", server.User()},
            {"ZOLVAND_FIREBIRD_PASSWORD",
             setup.password.empty() ? server.Password() : setup.password}};
        std::string output;
        std::string error;
        // EXPECT and not ASSERT, since this function returns a value. After a failed run the
        // caller still gets the output so far, and the message holds all of it, with the lines the
        // filters would drop.
        EXPECT_TRUE(RunProcess(command, environment, output, error)) << error << "\n" << output;
        return output;
    }

    static void PlaceClient(FolderSetup::Client client, const std::string& path) {
        switch (client) {
            case FolderSetup::Client::Bridge:
                std::filesystem::copy_file(FBCLIENT_BRIDGE, path);
                break;
            case FolderSetup::Client::None:
                break;
            case FolderSetup::Client::Text:
                // Present but no executable image, so the Windows loader gives error 193, the
                // number FailedConnectionShowsOneMessage expects in the text.
                ASSERT_TRUE(WriteFileBytes(path, "not a library\r\n"));
                break;
            // Taken from the Wine prefix itself, so it does load, and the failure comes one step
            // later, when isc_attach_database is looked up.
            case FolderSetup::Client::Unrelated:
                // A real library, but not the Firebird client.
                std::filesystem::copy_file(
                    std::string(WINE_PREFIX) + "/drive_c/windows/system32/version.dll", path);
                break;
        }
    }

    // Type and replication mark in one text, so one comparison covers both: "0,1" is a replicated
    // good before conversion, "1,0" the same good as a service.
    static std::string TypeAndReplication(int id) {
        return CommittedScalar("SELECT good_type || \",\" || is_replicated FROM goods WHERE id=" +
                               std::to_string(id));
    }

    static std::string SideRows(int id) {
        const std::string good = std::to_string(id);
        // Three counts in the order remainders, cross codes, synonyms. RDB$DATABASE is Firebird's
        // system table of a single row, used because a SELECT there needs a FROM and the counts
        // must come out once.
        return CommittedScalar("SELECT (SELECT COUNT(*) FROM remainders WHERE good_id=" + good +
                               ") || \",\" || (SELECT COUNT(*) FROM cross_codes WHERE good_id=" +
                               good + ") || \",\" || (SELECT COUNT(*) FROM good_synonyms " +
                               "WHERE good_id=" + good + ") FROM RDB$DATABASE");
    }
};

TEST_F(NetworkModeUnderWineTest, ListsShowTheServersCatalogueInWindows1251) {
    OpenOn(Shop());
    const std::vector<std::string> lines = RunWindow({"groups", "goods", "group=1", "goods"});
    // Four actions but three lines: "group=1" only changes the selection, which the second "goods"
    // then shows.
    ASSERT_EQ(lines.size(), 3u) << testing::PrintToString(lines);
    // The leading bar keeps the id whole, so "|1=" cannot match inside an id such as 11. Searching
    // leaves the order of the groups open.
    EXPECT_NE(lines[0].find("|1=Напитки"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("|2=Бакалея"), std::string::npos) << lines[0];
    EXPECT_EQ(SortedIds(lines[1]), "goods 1 2 3 4 5");
    EXPECT_EQ(SortedIds(lines[2]), "goods 1 2");
}

TEST_F(NetworkModeUnderWineTest, ConversionRewritesTheChosenGoodsOnTheServer) {
    OpenOn(Shop());
    // The goods are chosen out of id order. Choosing prints nothing, so the five actions give
    // three lines.
    const std::vector<std::string> lines =
        RunWindow({"choose=3", "choose=1", "convert", "chosen", "goods"});
    ASSERT_EQ(lines.size(), 3u) << testing::PrintToString(lines);
    EXPECT_EQ(lines[0], kConverted);
    // The bare word means that nothing is chosen any more: the conversion has also cleared the
    // selection.
    EXPECT_EQ(lines[1], "chosen");
    EXPECT_EQ(SortedIds(lines[2]), "goods 2 4 5");
    for (int id : {1, 3}) {
        EXPECT_EQ(TypeAndReplication(id), "1,0") << id;
        EXPECT_EQ(SideRows(id), "0,0,0") << id;
    }
    // Good 2 shares a group with good 1 but was not chosen, so it shows that only the chosen goods
    // were rewritten.
    EXPECT_EQ(TypeAndReplication(2), "0,1");
    EXPECT_EQ(SideRows(2), "2,2,2");
}

TEST_F(NetworkModeUnderWineTest, RefusedGoodLeavesTheServerUnchanged) {
    OpenOn(Shop());
    // The good that could be converted comes before the one that is refused. If the goods were
    // committed one at a time, good 1 would already be changed when good 5 stopped the run; the
    // checks below show it is not.
    const std::vector<std::string> lines = RunWindow({"choose=1", "choose=5", "convert", "chosen"});
    ASSERT_EQ(lines.size(), 2u) << testing::PrintToString(lines);
    EXPECT_EQ(lines[0],
              "message Товар \"Кофе молотый\" является размерным товаром. К сожалению, размерные "
              "товары не могут быть превращены в услуги");
    // Both goods stay chosen, so the user can take out the refused one and try again.
    EXPECT_EQ(lines[1], "chosen 1 5");
    EXPECT_EQ(TypeAndReplication(1), "0,1");
    EXPECT_EQ(SideRows(1), "2,2,2");
}

TEST_F(NetworkModeUnderWineTest, SynchronisedShopAsksFirst) {
    struct Case {
        const char* answer;
        const char* message;
        const char* typeAndReplication;
    };
    const Case cases[] = {
        {"no", "message Прервано пользователем", "0,1"},
        {"yes", kConverted, "1,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        std::string error;
        // Both cases run within one test on one database, so the tables of the first must go
        // before the second shop is built.
        ASSERT_TRUE(DropUserTables(m_database, error)) << error;
        CShopDatabaseBuilder shop = Shop();
        shop.SetSetting("DATABASE ID", "7").SetSetting("SYNCRO FOLDER", "C:\\Обмен");
        OpenOn(shop);
        // The answer stands before "convert" in the script because the question comes up during
        // the conversion and the reply must be ready by then.
        const std::vector<std::string> lines = RunWindow({"choose=4", c.answer, "convert"});
        ASSERT_EQ(lines.size(), 2u) << testing::PrintToString(lines);
        EXPECT_EQ(lines[0].compare(0, sizeof kSyncQuestionStart - 1, kSyncQuestionStart), 0)
            << lines[0];
        EXPECT_EQ(lines[1], c.message);
        EXPECT_EQ(TypeAndReplication(4), c.typeAndReplication);
    }
}

// Every client call the backend makes, through the loader and the DLL: a BLOB
// written in segments, a query of five columns described in a second step, a
// BLOB read back, the transaction operations and the library's own messages.
TEST_F(NetworkModeUnderWineTest, BackendReachesTheServerThroughFbclientDll) {
    Run("CREATE TABLE notes (id INTEGER NOT NULL, name VARCHAR(40), amount DOUBLE PRECISION, "
        "note BLOB SUB_TYPE 1, small SMALLINT)");
    Run("INSERT INTO notes (id, name, amount, small) VALUES (1, 'Чай', 2.5, -1)");
    // The same bytes as BlobBytes(3000) in the script program, built here a second time; the two
    // must change together. The last letter is "j", as 2999 % 26 is 9, so a lost or repeated
    // segment shows.
    std::string blob;
    for (int i = 0; i < 3000; ++i) {
        blob += static_cast<char>('a' + i % 26);
    }
    // The amount starts at 2.5. Inside "write" the other connection's 3 is seen, and the 7 is
    // undone by the rollback. After "begin", the 4 set from outside stays hidden and the query
    // still gives 3; only after the commit does it give 4.
    const std::vector<std::string> lines = RunBackend({
        "blob=3000=UPDATE notes SET note=? WHERE id=1",
        "query=SELECT id, name, amount, note, small FROM notes",
        // The write transaction reads what others commit meanwhile; the
        // default one keeps its snapshot.
        "write",
        "other=UPDATE notes SET amount=3 WHERE id=1",
        "query=SELECT amount FROM notes",
        "execute=UPDATE notes SET amount=7 WHERE id=1",
        "rollback",
        "begin",
        "begin",
        "other=UPDATE notes SET amount=4 WHERE id=1",
        "query=SELECT amount FROM notes",
        "commit",
        "query=SELECT amount FROM notes",
        "query=SELECT x FROM missing",
        "commit",
    });
    // One line for the opening, one for each of the 15 actions and one more for the row of each of
    // the four queries that succeed: 20 in all. A failed query prints its error and no "end".
    const std::vector<std::string> expected = {
        "open ok",
        "ok",
        "row 1|Чай|2.500000|" + blob + "|-1",
        "end",
        "ok",
        "ok",
        "row 3.000000",
        "end",
        "ok",
        "ok",
        "ok",
        "error Transaction already started",
        "ok",
        "row 3.000000",
        "end",
        "ok",
        "row 4.000000",
        "end",
        "error Dynamic SQL Error; SQL error code = -204; Table unknown; MISSING; At line 1, "
        "column 15",
        // A commit without a transaction: the library's own refusal.
        "error invalid transaction handle (expecting explicit transaction start)",
    };
    // Must hold before the loop, which reads both lists by the same index.
    ASSERT_EQ(lines.size(), expected.size()) << testing::PrintToString(lines);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(lines[i], expected[i]) << "line " << i;
    }
    EXPECT_EQ(CommittedScalar("SELECT amount FROM notes"), "4.000000");
}

// A connection that cannot be made shows one message and an empty window;
// without fbclient.dll the message names the library and nothing else is tried.
TEST_F(NetworkModeUnderWineTest, FailedConnectionShowsOneMessage) {
    struct Case {
        const char* name;
        FolderSetup setup;
        // The whole remainder of the line, compared in full. For server errors it is the client
        // library's own text, its parts joined with "; ".
        std::string reason;
    };
    // In the order in which a connection is made: finding the DLL, loading it, finding its
    // functions, then the server. The last two have a working DLL and fail at the login and at the
    // network.
    const Case cases[] = {
        {"no fbclient.dll", {FolderSetup::Client::None, "", ""}, kClientMissing},
        {"fbclient.dll that is no library",
         {FolderSetup::Client::Text, "", ""},
         "Не удалось загрузить библиотеку fbclient.dll (ошибка 193): для работы с сервером "
         "Firebird рядом с программой должна лежать 64-разрядная библиотека клиента Firebird"},
        {"fbclient.dll of another library",
         {FolderSetup::Client::Unrelated, "", ""},
         "В библиотеке fbclient.dll нет функции isc_attach_database, без которой программа не "
         "может работать с сервером Firebird"},
        {"wrong password",
         {FolderSetup::Client::Bridge, "", "not-the-password"},
         "Your user name and password are not defined. Ask your database administrator to set "
         "up a Firebird login."},
        {"nothing listening",
         {FolderSetup::Client::Bridge, "127.0.0.1/1", ""},
         "Unable to complete network request to host \"127.0.0.1\".; Failed to establish a "
         "connection."},
    };
    // Once is enough, since no case gets a connection and so none can change the shop. It also
    // gives the empty lists their meaning: there are goods to show, so only the missing connection
    // explains them.
    OpenOn(Shop());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> lines = RunWindow({"groups", "goods", "convert"}, c.setup);
        // Three actions and four lines: the connection message comes first, before any action is
        // carried out.
        ASSERT_EQ(lines.size(), 4u) << testing::PrintToString(lines);
        EXPECT_EQ(lines[0].compare(0, sizeof kConnectionFailed - 1, kConnectionFailed), 0)
            << lines[0];
        // substr throws when asked to start past the end. With min, a line shorter than the prefix
        // gives an empty reason, and the test reports a plain mismatch.
        EXPECT_EQ(lines[0].substr(std::min(lines[0].size(), sizeof kConnectionFailed - 1)),
                  c.reason);
        // The word with nothing after it is an empty list.
        EXPECT_EQ(lines[1], "groups");
        EXPECT_EQ(lines[2], "goods");
        EXPECT_EQ(lines[3], "message Нет связи с базой данных");
    }
}

}  // namespace
