// Network mode at catalogue scale, on a private server that the benchmark
// starts itself:
// - a conversion run of 1,000 chosen goods by the main window on a catalogue
//   of 100,000 goods against the same run on 2,000 goods (the cost of a good
//   must not follow the catalogue), and against the server's own isql sending
//   the same statements (the two settings queries, seven checks a good, four
//   conversion statements a good) in one transaction, timed as a process;
// - the window's fill of "<все товары>" with 100,000 goods against the bare
//   statement fetched through the client library.
// Every measured run gets a freshly made catalogue.
#include <ibase.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/CZolvandDlg.h"
#include "app/Resources.h"
#include "app/ShopStatements.h"
#include "bench/BenchTiming.h"
#include "bench/support/CScaleShop.h"
#include "db/firebird/CFireBirdDatabase.h"
#include "platform/memory/CMemoryDialogHost.h"
#include "tests/firebird/server/CFireBirdTestServer.h"
#include "tests/firebird/server/DropUserTables.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/FileBytes.h"
#include "tools/demoshop/CShopDatabaseBuilder.h"

namespace {

// ChosenGoods picks kChosen goods from this catalogue too, so it must stay at least as large as
// kChosen.
constexpr int kSmallCatalogue = 2000;
constexpr int kLargeCatalogue = 100000;
// Converted expects exactly this many converted goods after a run, and the isql script is written
// for the same number.
constexpr int kChosen = 1000;
// Fills moves this many goods out of the window's list and expects the list to be shorter by the
// same number afterwards.
constexpr int kFillChosen = 100;
constexpr int kRepeats = 3;
constexpr int kFillRepeats = 5;

// The statements of the run, as the tool sends them; "%d" is the good.
const char* const kSettingsQueries[] = {kDatabaseIdStatement, kSyncroFolderStatement};
// The isql script sends all seven for each chosen good, so 1,000 goods make 7,000 checks.
const char* const kChecks[] = {kSingleRowCheckStatement, kSizedCheckStatement,
                               kSetCheckStatement,       kScaleCheckStatement,
                               kSetItemCheckStatement,   kProductionCheckStatement,
                               kInventoryCheckStatement};

// Statement 2 fetched bare through the client library on an attachment that
// is already open, in a transaction of its own as the backend gives it;
// the number of rows, or -1.
long FetchAllGoodsBare(isc_db_handle database) {
    // The library requires handles to be zero before it fills them. The cleanup relies on that
    // too: a handle that is still zero was never created and is not released.
    ISC_STATUS_ARRAY status = {0};
    isc_tr_handle transaction = 0;
    isc_stmt_handle statement = 0;
    XSQLDA* out = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(2)));
    out->version = SQLDA_VERSION1;
    // sqln is the room the descriptor has; prepare sets sqld to the number of columns the
    // statement really returns, which is checked to be 2 before the buffers are bound.
    out->sqln = 2;
    long rows = -1;
    if (isc_start_transaction(status, &transaction, 1, &database, 0, nullptr) == 0 &&
        isc_dsql_allocate_statement(status, &database, &statement) == 0 &&
        isc_dsql_prepare(status, &transaction, &statement, 0, kAllGoodsStatement, 1, out) == 0 &&
        out->sqld == 2) {
        ISC_LONG id = 0;
        // A varying value is a two-byte length followed by the text, hence the extra short beside
        // the 256 bytes announced in sqllen.
        char name[256 + sizeof(short)];
        short idNull = 0;
        short nameNull = 0;
        // The types set here override those that prepare described, so the library converts each
        // value to them. The low bit marks the column as nullable and makes the library write the
        // null indicator through sqlind.
        out->sqlvar[0].sqltype = SQL_LONG | 1;
        out->sqlvar[0].sqldata = reinterpret_cast<char*>(&id);
        out->sqlvar[0].sqlind = &idNull;
        out->sqlvar[1].sqltype = SQL_VARYING | 1;
        out->sqlvar[1].sqllen = 256;
        out->sqlvar[1].sqldata = name;
        out->sqlvar[1].sqlind = &nameNull;
        if (isc_dsql_execute(status, &transaction, &statement, 1, nullptr) == 0) {
            rows = 0;
            long checksum = 0;
            // End of data and an error both end this loop, so the count alone does not tell them
            // apart; Fills compares the last count with the catalogue size.
            while (isc_dsql_fetch(status, &statement, 1, out) == 0) {
                // Uses both columns of each row; the first short of name is the length of the
                // text.
                checksum += id + *reinterpret_cast<short*>(name);
                ++rows;
            }
            rows = checksum > 0 ? rows : -1;
        }
    }
    // The statement is dropped first, then its transaction ends. Both steps also run when the
    // chain above stopped halfway.
    if (statement != 0) {
        isc_dsql_free_statement(status, &statement, DSQL_drop);
    }
    if (transaction != 0) {
        isc_commit_transaction(status, &transaction);
    }
    std::free(out);
    return rows;
}

// Owns the private server and the folder that holds shop.ini and the scripts. Start must succeed
// before anything else is called. Each conversion run then needs a FreshShop of its own, because
// Converted counts converted goods in the whole table and would also count those of an earlier
// run.
class Bench {
public:
    bool Start(std::string& error) {
        if (!m_server.Start(error)) {
            return false;
        }
        // Both windows are later opened on this folder, so the settings must be in place before
        // ToolRun or Fills.
        if (!WriteFileBytes(m_folder.File("shop.ini"),
                            "[General]\r\nNETWORK MODE=1\r\nFIREBIRD SERVER ADDRESS=" +
                                m_server.Address() + "\r\n")) {
            error = "cannot write shop.ini";
            return false;
        }
        // The last argument replaces a value that is already set in the environment.
        setenv("ZOLVAND_FIREBIRD_USER", m_server.User().c_str(), 1);
        setenv("ZOLVAND_FIREBIRD_PASSWORD", m_server.Password().c_str(), 1);
        // Written once, because the script depends only on the large catalogue and the number of
        // chosen goods; every IsqlRun sends the same file.
        return WriteConversionScript(error);
    }

    // A new catalogue of `goods` goods, made on the server by its own isql.
    bool FreshShop(int goods, std::string& error) {
        CFireBirdDatabase database;
        if (!database.Open(m_server.ConnectionText(), m_server.User(), m_server.Password(),
                           error) ||
            !DropUserTables(database, error)) {
            return false;
        }
        // This connection is closed before isql builds the new tables over its own.
        database.Close();
        const std::string script = m_folder.File("shop.sql");
        if (!WriteFileBytes(script, CScaleShop(goods).FirebirdScript())) {
            error = "cannot write " + script;
            return false;
        }
        std::string output;
        if (!m_server.RunIsqlScript(script, output, error)) {
            // Appends what isql printed, which may name the statement that failed.
            error += ": " + output;
            return false;
        }
        return true;
    }

    // The main window, connected and with the goods chosen; only the run is timed.
    bool ToolRun(int catalogue, double& seconds, std::string& error) {
        CMemoryDialogHost host;
        CZolvandDlg window(host, m_folder.Path());
        host.Open(window);
        // A message shown while opening counts as a failure even if there is a connection; the
        // first message becomes the error text.
        if (window.Database() == nullptr || !host.MessageTexts().empty()) {
            error = host.MessageTexts().empty() ? "no connection" : host.MessageTexts()[0];
            return false;
        }
        CListControl& chosen = host.List(IDC_CHOSEN_LIST);
        // For the large catalogue this is the same call that WriteConversionScript makes, so the
        // window and isql convert the same goods.
        for (int id : CScaleShop(catalogue).ChosenGoods(kChosen)) {
            // The identifier is attached at the index InsertString returns, so each name carries
            // its own good.
            chosen.SetItemData(chosen.InsertString(-1, CScaleShop::GoodName(id)), id);
        }
        bool ok = false;
        seconds = SecondsOf([&] { ok = window.ConvertChosenGoods(error); });
        // Checked after the clock has stopped and over a separate connection, so only committed
        // changes count and the check costs the run nothing.
        return ok && Converted(error);
    }

    // The time covers the whole RunIsqlScript call, whereas ToolRun has its connection before the
    // clock starts.
    bool IsqlRun(double& seconds, std::string& error) {
        std::string output;
        bool ok = false;
        seconds = SecondsOf([&] { ok = m_server.RunIsqlScript(m_script, output, error); });
        return ok && Converted(error);
    }

    // The window's fill of all goods and the bare statement, alternately.
    bool Fills(std::vector<double>& window, std::vector<double>& bare, std::string& error) {
        CMemoryDialogHost host;
        CZolvandDlg dialog(host, m_folder.Path());
        host.Open(dialog);
        if (dialog.Database() == nullptr || !host.MessageTexts().empty()) {
            error = host.MessageTexts().empty() ? "no connection" : host.MessageTexts()[0];
            return false;
        }
        for (int i = 0; i < kFillChosen; ++i) {
            // Spreads the picks over the list: the step is (100,000 - 100) / 100 = 999, so the
            // indices run 0, 999, 1,998 up to 98,901. The last one still lies inside a list that
            // 99 earlier moves have shortened to 99,901 entries.
            host.Select(IDC_GOODS_LIST, (kLargeCatalogue - kFillChosen) / kFillChosen * i);
            host.Press(IDC_MOVE_TO_CHOSEN);
        }
        ISC_STATUS_ARRAY status = {0};
        isc_db_handle database = 0;
        const std::string dpb = DatabaseParameters();
        const std::string connection = m_server.ConnectionText();
        // The bare statement gets one attachment for all repeats, opened here so that connecting
        // stays out of its times. A length of 0 tells the library that the name ends in a null
        // character.
        if (isc_attach_database(status, 0, connection.c_str(), &database,
                                static_cast<short>(dpb.size()), dpb.data()) != 0) {
            error = "bare attach failed";
            return false;
        }
        long rows = 0;
        // A fetch that returns -1 ends the loop and then fails the count check below.
        for (int repeat = 0; repeat < kFillRepeats && rows >= 0; ++repeat) {
            window.push_back(SecondsOf([&] { dialog.FillGoodsList(); }));
            bare.push_back(SecondsOf([&] { rows = FetchAllGoodsBare(database); }));
        }
        isc_detach_database(status, &database);
        const int shown = host.List(IDC_GOODS_LIST).GetCount();
        // Guards against timing an incomplete fill: the bare statement must see all 100,000 rows
        // and the window must show 99,900, the chosen goods being left out.
        if (rows != kLargeCatalogue || shown != kLargeCatalogue - kFillChosen) {
            error = "fill: bare " + std::to_string(rows) + " rows, window " +
                    std::to_string(shown) + " entries";
            return false;
        }
        return true;
    }

private:
    // Builds the parameter block for attaching: a version byte, then for each value a tag, a
    // one-byte length and the bytes themselves. A user "ab" becomes the user tag, 2, 'a', 'b'. One
    // length byte can describe at most 255 bytes.
    std::string DatabaseParameters() const {
        std::string dpb(1, static_cast<char>(isc_dpb_version1));
        for (const auto& [tag, value] :
             {std::pair<char, std::string>{isc_dpb_user_name, m_server.User()},
              {isc_dpb_password, m_server.Password()}}) {
            dpb += tag;
            dpb += static_cast<char>(value.size());
            dpb += value;
        }
        return dpb;
    }

    // Writes the settings queries, then the checks of every good, and only then the conversions,
    // so no check sees a good that the script has already converted. For 1,000 goods that is 2 +
    // 7,000 queries before the first conversion.
    bool WriteConversionScript(std::string& error) {
        const std::vector<int> ids = CScaleShop(kLargeCatalogue).ChosenGoods(kChosen);
        m_script = m_folder.File("convert.sql");
        std::ofstream script(m_script, std::ios::binary);
        // The same dialect that FetchAllGoodsBare passes to prepare.
        script << "SET SQL DIALECT 1;\n";
        for (const char* query : kSettingsQueries) {
            script << query << ";\n";
        }
        for (int id : ids) {
            for (const char* check : kChecks) {
                script << WithIdentifier(check, id) << ";\n";
            }
        }
        for (int id : ids) {
            // Each of its statements ends in ";" already.
            script << WithIdentifier(kConversionStatements, id) << "\n";
        }
        // Without a commit, the connection that Converted opens would not see the changes.
        script << "COMMIT;\n";
        // Closing flushes the buffer, so the test that follows also catches a write that fails
        // only at the end.
        script.close();
        if (!script) {
            error = "cannot write " + m_script;
            return false;
        }
        return true;
    }

    // Counts the goods of type 1 over a new connection and demands exactly kChosen. This proves
    // the run's work only if the catalogue held none of that type beforehand.
    bool Converted(std::string& error) {
        CFireBirdDatabase database;
        std::unique_ptr<CAbstractRecordset> recordset;
        if (!database.Open(m_server.ConnectionText(), m_server.User(), m_server.Password(),
                           error) ||
            !database.OpenRecordset("SELECT COUNT(*) FROM goods WHERE good_type=1", error,
                                    recordset)) {
            return false;
        }
        // Without a row the count is -1, which can never equal kChosen.
        const int converted = recordset->MoveNext() ? recordset->GetInt(0) : -1;
        recordset->Close();
        // The recordset is destroyed while the database object it came from is still open.
        recordset.reset();
        database.Close();
        if (converted != kChosen) {
            error = "the run converted " + std::to_string(converted) + " goods";
            return false;
        }
        return true;
    }

    CFireBirdTestServer m_server;
    CTempFolder m_folder;
    // Full path of convert.sql; set by WriteConversionScript and read by IsqlRun.
    std::string m_script;
};

// Returns the exit code, so main can report and leave in one statement.
int Fail(const char* what, const std::string& error) {
    std::fprintf(stderr, "bench_firebird: %s: %s\n", what, error.c_str());
    return 1;
}

}  // namespace

int main() {
    Bench bench;
    std::string error;
    if (!bench.Start(error)) {
        return Fail("start", error);
    }
    std::vector<double> small;
    std::vector<double> large;
    std::vector<double> isql;
    // Each round measures the small catalogue, the large one and isql one after another, so entry
    // i of the three lists comes from the same round, as MedianRatio needs. A time is stored only
    // once its run has been verified.
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
        double seconds = 0;
        if (!bench.FreshShop(kSmallCatalogue, error) ||
            !bench.ToolRun(kSmallCatalogue, seconds, error)) {
            return Fail("tool run on the small catalogue", error);
        }
        small.push_back(seconds);
        if (!bench.FreshShop(kLargeCatalogue, error) ||
            !bench.ToolRun(kLargeCatalogue, seconds, error)) {
            return Fail("tool run on the large catalogue", error);
        }
        large.push_back(seconds);
        if (!bench.FreshShop(kLargeCatalogue, error) || !bench.IsqlRun(seconds, error)) {
            return Fail("isql run", error);
        }
        isql.push_back(seconds);
        std::printf("run %d: tool %.3f s on %d goods, %.3f s on %d goods; isql %.3f s\n",
                    repeat + 1, small.back(), kSmallCatalogue, large.back(), kLargeCatalogue,
                    isql.back());
    }
    std::vector<double> fills;
    std::vector<double> bare;
    // The last isql run left converted goods behind, so the fills start from a new catalogue as
    // well.
    if (!bench.FreshShop(kLargeCatalogue, error) || !bench.Fills(fills, bare, error)) {
        return Fail("fill", error);
    }
    std::printf(
        "conversion of %d goods over loopback: %.3f s on %d goods, %.3f s on %d goods, "
        "isql %.3f s (medians of %d)\n",
        kChosen, Median(small), kSmallCatalogue, Median(large), kLargeCatalogue, Median(isql),
        kRepeats);
    std::printf(
        "fill of %d goods over loopback: window %.1f ms, bare statement %.1f ms "
        "(medians of %d)\n",
        kLargeCatalogue, Median(fills) * 1e3, Median(bare) * 1e3, kFillRepeats);
    // These figures are medians of the ratios within each round and can differ from the ratio of
    // the medians printed above. Times {2, 4, 9} against {1, 4, 3} give ratios 2, 1 and 3 with
    // median 2, while the medians give 4 / 3. The goals are only printed; the exit code does not
    // depend on them.
    std::printf("figure firebird_convert_scale = %.2f (goal <= 1.3)\n", MedianRatio(large, small));
    std::printf("figure firebird_convert_1000 = %.2f (goal <= 1.0)\n", MedianRatio(large, isql));
    std::printf("figure firebird_fill_all_goods = %.2f (goal <= 1.2)\n", MedianRatio(fills, bare));
    return 0;
}
