// What each statement of the fill and the run costs on a catalogue of
// 100,000 goods (300,000 remainders, 200,000 cross codes and as many synonyms,
// 1,000 sets, a few thousand production, inventory and scale rows), on SQLite
// and on a private Firebird server over loopback, once with the primary keys
// alone and once with indexes on the good_id columns. Prints one markdown
// table: time per run of a fill or settings statement, time per chosen good
// of a check or conversion statement, the backend's own count of work, and
// the plan. Check 4 is measured in its present form and in the subquery form
// it replaced. Writing statements run inside a transaction that is rolled
// back. Not part of bench/run (it takes a few minutes): run it on its own.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/ShopStatements.h"
#include "bench/statements/CFireBirdStatementProbe.h"
#include "bench/statements/CSQLiteStatementProbe.h"
#include "bench/support/CScaleShop.h"
#include "db/firebird/CFireBirdDatabase.h"
#include "tests/firebird/server/CFireBirdTestServer.h"
#include "tests/firebird/server/DropUserTables.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/FileBytes.h"

namespace {

constexpr int kGoods = 100000;
// A per-good statement runs for this many chosen goods, or fewer once it has
// taken this long.
constexpr int kMostGoods = 200;
constexpr int kFewestGoods = 3;
constexpr double kEnoughSeconds = 2.0;
constexpr int kOnceRepeats = 3;

struct Statement {
    const char* name;
    // "%d" is the chosen good; without it the statement runs once a fill or run.
    const char* text;
    bool writes;
};

const Statement kStatements[] = {
    {"1 group list", kGroupStatement, false},
    {"2 all goods", kAllGoodsStatement, false},
    {"3 goods of a group",
     "SELECT id, name FROM goods WHERE is_deleted=0 AND good_type=0 AND group_id=1 ORDER BY name",
     false},
    {"4 check 1 (sized)", kSizedCheckStatement, false},
    {"5 check 2 (set)", kSetCheckStatement, false},
    {"6 check 3 (scales)", kScaleCheckStatement, false},
    {"7 check 4 (set item), as sent now", kSetItemCheckStatement, false},
    {"7' check 4, the subquery form it replaced",
     " SELECT COUNT(*) FROM goods WHERE goods.is_deleted=0 AND goods.is_set=1 AND goods.id IN "
     "(SELECT DISTINCT parent_id FROM good_set_items WHERE is_deleted=0 AND good_id=%d)",
     false},
    {"8 check 5 (production)", kProductionCheckStatement, false},
    {"9 check 6 (inventory)", kInventoryCheckStatement, false},
    {"10a conversion: goods", "UPDATE goods SET good_type=1, is_replicated=0 WHERE id=%d", true},
    {"10b conversion: remainders", "DELETE FROM remainders WHERE good_id=%d", true},
    {"10c conversion: cross codes", "DELETE FROM cross_codes WHERE good_id=%d", true},
    {"10d conversion: synonyms", "DELETE FROM good_synonyms WHERE good_id=%d", true},
    {"11 setting DATABASE ID", kDatabaseIdStatement, false},
    {"12 setting SYNCRO FOLDER", kSyncroFolderStatement, false},
};

bool IsPerGood(const Statement& statement) {
    return std::string(statement.text).find("%d") != std::string::npos;
}

struct Measured {
    StatementCost cost;
    std::string plan;
    std::string error;
};

// One statement on one configuration: for the chosen goods in turn, or a few
// times when it does not name a good; in a transaction rolled back afterwards.
Measured Measure(CStatementProbe& probe, const Statement& statement, const std::vector<int>& ids) {
    Measured measured;
    if (!probe.Begin(measured.error)) {
        return measured;
    }
    measured.plan = probe.Plan(WithIdentifier(statement.text, ids.front()));
    const int most = IsPerGood(statement) ? kMostGoods : kOnceRepeats;
    for (int i = 0; i < most && i < static_cast<int>(ids.size()); ++i) {
        if (!probe.Run(WithIdentifier(statement.text, ids[i]), measured.cost, measured.error)) {
            break;
        }
        if (IsPerGood(statement) && i + 1 >= kFewestGoods &&
            measured.cost.seconds > kEnoughSeconds) {
            break;
        }
    }
    std::string ignored;
    probe.Rollback(ignored);
    return measured;
}

std::string Cell(const Measured& measured, const char* workName) {
    if (!measured.error.empty()) {
        return "failed: " + measured.error;
    }
    const StatementCost& cost = measured.cost;
    char text[160];
    std::snprintf(text, sizeof text, "%.3f ms, %.0f %s", cost.seconds * 1e3 / cost.runs,
                  cost.work / cost.runs, workName);
    return text;
}

struct Configuration {
    std::string title;
    std::vector<Measured> results;
    const char* workName;
};

Configuration MeasureAll(const std::string& title, CStatementProbe& probe,
                         const std::vector<int>& ids) {
    Configuration configuration{title, {}, probe.WorkName()};
    for (const Statement& statement : kStatements) {
        configuration.results.push_back(Measure(probe, statement, ids));
        std::fprintf(stderr, "%s: %s: %s\n", title.c_str(), statement.name,
                     Cell(configuration.results.back(), probe.WorkName()).c_str());
    }
    return configuration;
}

bool MeasureSQLite(bool indexes, const std::vector<int>& ids, std::vector<Configuration>& all) {
    CTempFolder folder;
    std::string error;
    if (!CScaleShop(kGoods).Builder(indexes).WriteSQLiteFile(folder.File("shop.db"), error)) {
        std::fprintf(stderr, "SQLite shop: %s\n", error.c_str());
        return false;
    }
    CSQLiteStatementProbe probe;
    if (!probe.Open(folder.File("shop.db"), error)) {
        std::fprintf(stderr, "SQLite: %s\n", error.c_str());
        return false;
    }
    all.push_back(
        MeasureAll(indexes ? "SQLite, good_id indexes" : "SQLite, primary keys only", probe, ids));
    return true;
}

bool MeasureFirebird(CFireBirdTestServer& server, const CTempFolder& folder, bool indexes,
                     const std::vector<int>& ids, std::vector<Configuration>& all) {
    std::string error;
    std::string output;
    {
        CFireBirdDatabase database;
        if (!database.Open(server.ConnectionText(), server.User(), server.Password(), error) ||
            !DropUserTables(database, error)) {
            std::fprintf(stderr, "Firebird: %s\n", error.c_str());
            return false;
        }
        database.Close();
    }
    const std::string script = folder.File("shop.sql");
    if (!WriteFileBytes(script, CScaleShop(kGoods).FirebirdScript(indexes)) ||
        !server.RunIsqlScript(script, output, error)) {
        std::fprintf(stderr, "Firebird shop: %s %s\n", error.c_str(), output.c_str());
        return false;
    }
    CFireBirdStatementProbe probe;
    if (!probe.Open(server.ConnectionText(), server.User(), server.Password(), error)) {
        std::fprintf(stderr, "Firebird: %s\n", error.c_str());
        return false;
    }
    all.push_back(MeasureAll(indexes ? "Firebird, good_id indexes" : "Firebird, primary keys only",
                             probe, ids));
    return true;
}

void PrintTable(const std::vector<Configuration>& all) {
    std::printf("| statement |");
    for (const Configuration& configuration : all) {
        std::printf(" %s |", configuration.title.c_str());
    }
    std::printf("\n|---|");
    for (std::size_t i = 0; i < all.size(); ++i) {
        std::printf("---|");
    }
    std::printf("\n");
    for (std::size_t s = 0; s < sizeof kStatements / sizeof kStatements[0]; ++s) {
        std::printf("| %s%s |", kStatements[s].name,
                    IsPerGood(kStatements[s]) ? " (per good)" : " (per run)");
        for (const Configuration& configuration : all) {
            std::printf(" %s |", Cell(configuration.results[s], configuration.workName).c_str());
        }
        std::printf("\n");
    }
    std::printf("\nPlans:\n\n| statement | configuration | plan |\n|---|---|---|\n");
    for (std::size_t s = 0; s < sizeof kStatements / sizeof kStatements[0]; ++s) {
        for (const Configuration& configuration : all) {
            std::printf("| %s | %s | %s |\n", kStatements[s].name, configuration.title.c_str(),
                        configuration.results[s].plan.c_str());
        }
    }
}

}  // namespace

int main() {
    const std::vector<int> ids = CScaleShop(kGoods).ChosenGoods(kMostGoods);
    std::vector<Configuration> all;
    CFireBirdTestServer server;
    CTempFolder folder;
    std::string error;
    if (!server.Start(error)) {
        std::fprintf(stderr, "Firebird server: %s\n", error.c_str());
        return 1;
    }
    for (bool indexes : {false, true}) {
        if (!MeasureSQLite(indexes, ids, all) ||
            !MeasureFirebird(server, folder, indexes, ids, all)) {
            return 1;
        }
    }
    PrintTable(all);
    return 0;
}
