// A conversion run of 1,000 chosen goods by the main window in network mode,
// against the server's own isql sending the same statements (the two settings
// queries, seven checks a good, four conversion statements a good) in one
// transaction, timed as a process. Same private server, fresh data for every
// measured run.
#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "app/CZolvandDlg.h"
#include "app/Resources.h"
#include "bench/BenchTiming.h"
#include "db/firebird/CFireBirdDatabase.h"
#include "platform/memory/CMemoryDialogHost.h"
#include "tests/firebird/server/CFireBirdTestServer.h"
#include "tests/firebird/server/DropUserTables.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/FileBytes.h"
#include "tools/demoshop/CShopDatabaseBuilder.h"

namespace {

constexpr int kCatalogue = 2000;
constexpr int kChosen = 1000;
constexpr int kRepeats = 3;

// The statements of the run, as the tool sends them; "%d" is the good.
const char* const kSettingsQueries[] = {
    "SELECT settings_value FROM settings WHERE settings_name='DATABASE ID'",
    "SELECT settings_value FROM settings WHERE settings_name='SYNCRO FOLDER'"};
const char* const kChecks[] = {
    "SELECT COUNT(*) FROM goods WHERE id=%d",
    "SELECT is_sized FROM goods WHERE id=%d",
    "SELECT is_set FROM goods WHERE id=%d",
    "SELECT COUNT(*) FROM print_scale_goods WHERE good_id=%d",
    " SELECT COUNT(*) FROM goods WHERE goods.is_deleted=0 AND goods.is_set=1 AND goods.id IN "
    "(SELECT DISTINCT parent_id FROM good_set_items WHERE is_deleted=0 AND good_id=%d)",
    " SELECT COUNT(*) FROM production_items WHERE is_deleted=0 AND good_id=%d",
    "SELECT good_id FROM inventory WHERE good_id=%d"};
const char* const kConversion[] = {"UPDATE goods SET good_type=1, is_replicated=0 WHERE id=%d",
                                   "DELETE FROM remainders WHERE good_id=%d",
                                   "DELETE FROM cross_codes WHERE good_id=%d",
                                   "DELETE FROM good_synonyms WHERE good_id=%d"};

std::string WithGood(const std::string& pattern, int id) {
    std::string text = pattern;
    for (std::size_t at = text.find("%d"); at != std::string::npos; at = text.find("%d")) {
        text.replace(at, 2, std::to_string(id));
    }
    return text;
}

CShopDatabaseBuilder Shop() {
    CShopDatabaseBuilder shop;
    shop.AddGroup(1, "Бакалея");
    shop.SetSetting("DATABASE ID", "").SetSetting("SYNCRO FOLDER", "");
    for (int id = 1; id <= kCatalogue; ++id) {
        shop.AddGood(id, "Товар " + std::to_string(id), 1).Replicated();
        shop.AddRemainders(id, 1).AddCrossCodes(id, 1).AddSynonyms(id, 1);
    }
    return shop;
}

// Every other good of the catalogue.
std::vector<int> ChosenGoods() {
    std::vector<int> ids;
    for (int id = 1; id <= kCatalogue && static_cast<int>(ids.size()) < kChosen; id += 2) {
        ids.push_back(id);
    }
    return ids;
}

class Bench {
public:
    bool Start(std::string& error) {
        if (!m_server.Start(error)) {
            return false;
        }
        if (!WriteFileBytes(m_folder.File("shop.ini"),
                            "[General]\r\nNETWORK MODE=1\r\nFIREBIRD SERVER ADDRESS=" +
                                m_server.Address() + "\r\n")) {
            error = "cannot write shop.ini";
            return false;
        }
        setenv("ZOLVAND_FIREBIRD_USER", m_server.User().c_str(), 1);
        setenv("ZOLVAND_FIREBIRD_PASSWORD", m_server.Password().c_str(), 1);
        return WriteIsqlScript(error);
    }

    bool FreshShop(std::string& error) {
        CFireBirdDatabase database;
        if (!database.Open(m_server.ConnectionText(), m_server.User(), m_server.Password(),
                           error) ||
            !DropUserTables(database, error) ||
            !m_shop.ApplyTo(database, CShopDatabaseBuilder::Dialect::Firebird, error)) {
            return false;
        }
        database.Close();
        return true;
    }

    // The main window, connected and with the goods chosen; only the run is timed.
    bool ToolRun(double& seconds, std::string& error) {
        CMemoryDialogHost host;
        CZolvandDlg window(host, m_folder.Path());
        host.Open(window);
        if (window.Database() == nullptr || !host.MessageTexts().empty()) {
            error = host.MessageTexts().empty() ? "no connection" : host.MessageTexts()[0];
            return false;
        }
        for (int id : ChosenGoods()) {
            const std::vector<CListControl::Entry>& goods = host.List(IDC_GOODS_LIST).Entries();
            for (std::size_t i = 0; i < goods.size(); ++i) {
                if (goods[i].data == id) {
                    host.Select(IDC_GOODS_LIST, static_cast<int>(i));
                    host.Press(IDC_MOVE_TO_CHOSEN);
                    break;
                }
            }
        }
        if (host.List(IDC_CHOSEN_LIST).Entries().size() != static_cast<std::size_t>(kChosen)) {
            error = "not every good could be chosen";
            return false;
        }
        bool ok = false;
        seconds = SecondsOf([&] { ok = window.ConvertChosenGoods(error); });
        return ok && Converted(error);
    }

    bool IsqlRun(double& seconds, std::string& error) {
        std::string output;
        bool ok = false;
        seconds = SecondsOf([&] { ok = m_server.RunIsqlScript(m_script, output, error); });
        return ok && Converted(error);
    }

private:
    bool WriteIsqlScript(std::string& error) {
        m_script = m_folder.File("convert.sql");
        std::ofstream script(m_script, std::ios::binary);
        script << "SET SQL DIALECT 1;\n";
        for (const char* query : kSettingsQueries) {
            script << query << ";\n";
        }
        for (int id : ChosenGoods()) {
            for (const char* check : kChecks) {
                script << WithGood(check, id) << ";\n";
            }
        }
        for (int id : ChosenGoods()) {
            for (const char* statement : kConversion) {
                script << WithGood(statement, id) << ";\n";
            }
        }
        script << "COMMIT;\n";
        script.close();
        if (!script) {
            error = "cannot write " + m_script;
            return false;
        }
        return true;
    }

    bool Converted(std::string& error) {
        CFireBirdDatabase database;
        std::unique_ptr<CAbstractRecordset> recordset;
        if (!database.Open(m_server.ConnectionText(), m_server.User(), m_server.Password(),
                           error) ||
            !database.OpenRecordset("SELECT COUNT(*) FROM goods WHERE good_type=1", error,
                                    recordset)) {
            return false;
        }
        const int converted = recordset->MoveNext() ? recordset->GetInt(0) : -1;
        recordset->Close();
        recordset.reset();
        database.Close();
        if (converted != kChosen) {
            error = "the run converted " + std::to_string(converted) + " goods";
            return false;
        }
        return true;
    }

    CFireBirdTestServer m_server;
    CShopDatabaseBuilder m_shop = Shop();
    CTempFolder m_folder;
    std::string m_script;
};

}  // namespace

int main() {
    Bench bench;
    std::string error;
    if (!bench.Start(error)) {
        std::fprintf(stderr, "bench_firebird: %s\n", error.c_str());
        return 1;
    }
    std::vector<double> tool;
    std::vector<double> isql;
    for (int repeat = 0; repeat < kRepeats; ++repeat) {
        double seconds = 0;
        if (!bench.FreshShop(error) || !bench.ToolRun(seconds, error)) {
            std::fprintf(stderr, "bench_firebird: tool run: %s\n", error.c_str());
            return 1;
        }
        tool.push_back(seconds);
        if (!bench.FreshShop(error) || !bench.IsqlRun(seconds, error)) {
            std::fprintf(stderr, "bench_firebird: isql run: %s\n", error.c_str());
            return 1;
        }
        isql.push_back(seconds);
        std::printf("run %d: tool %.3f s, isql %.3f s\n", repeat + 1, tool.back(), isql.back());
    }
    const double ratio = Median(tool) / Median(isql);
    std::printf("conversion of %d goods over loopback: tool %.3f s, isql %.3f s (medians of %d)\n",
                kChosen, Median(tool), Median(isql), kRepeats);
    std::printf("figure firebird_convert_1000 = %.2f (goal <= 1.0)\n", ratio);
    return 0;
}
