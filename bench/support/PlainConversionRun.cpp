#include "bench/support/PlainConversionRun.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

#include "app/ShopStatements.h"
#include "bench/BenchTiming.h"

namespace {

std::string WithGood(const std::string& pattern, const std::string& good) {
    std::string text = pattern;
    return text.replace(text.find("%d"), 2, good);
}

std::string ConversionStatements(int id) {
    const std::string good = std::to_string(id);
    return " UPDATE goods SET good_type=1, is_replicated=0 WHERE id=" + good +
           "; DELETE FROM remainders WHERE good_id=" + good +
           "; DELETE FROM cross_codes WHERE good_id=" + good +
           "; DELETE FROM good_synonyms WHERE good_id=" + good + ";";
}

// The first column of the first row, as text, like the window's single-value query.
bool QueryFirstValue(sqlite3* database, const std::string& sql, std::string& value) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        return false;
    }
    value.clear();
    if (sqlite3_step(statement) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        value = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(statement);
    return true;
}

bool Exec(sqlite3* database, const std::string& sql) {
    char* message = nullptr;
    int result = sqlite3_exec(database, sql.c_str(), nullptr, nullptr, &message);
    if (result != SQLITE_OK) {
        std::fprintf(stderr, "plain run: %s\n", message != nullptr ? message : "");
        sqlite3_free(message);
        return false;
    }
    return true;
}

}  // namespace

double PlainConversionRun(const std::string& path, const std::vector<int>& ids) {
    sqlite3* database = nullptr;
    if (sqlite3_open_v2(path.c_str(), &database, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        sqlite3_close(database);
        return -1;
    }
    const double seconds = PlainConversionRunOn(database, ids);
    sqlite3_close(database);
    return seconds;
}

double PlainConversionRunOn(sqlite3* database, const std::vector<int>& ids) {
    bool done = true;
    double seconds = SecondsOf([&] {
        std::string value;
        done = QueryFirstValue(database,
                               "SELECT settings_value FROM settings WHERE "
                               "settings_name='DATABASE ID'",
                               value) &&
               QueryFirstValue(database,
                               "SELECT settings_value FROM settings WHERE "
                               "settings_name='SYNCRO FOLDER'",
                               value) &&
               Exec(database, "begin immediate transaction;");
        std::string script;
        for (std::size_t i = 0; done && i < ids.size(); ++i) {
            const std::string good = std::to_string(ids[i]);
            // Held by one row only, as the window asks first.
            if (!QueryFirstValue(database, "SELECT COUNT(*) FROM goods WHERE id=" + good, value) ||
                std::atoi(value.c_str()) > 1) {
                done = false;
                break;
            }
            const std::string queries[] = {
                "SELECT is_sized FROM goods WHERE id=" + good,
                "SELECT is_set FROM goods WHERE id=" + good,
                "SELECT COUNT(*) FROM print_scale_goods WHERE good_id=" + good,
                WithGood(kSetItemCheckStatement, good),
                " SELECT COUNT(*) FROM production_items WHERE is_deleted=0 AND good_id=" + good,
                "SELECT good_id FROM inventory WHERE good_id=" + good,
            };
            for (const std::string& query : queries) {
                // A good barred here, or a failing query, ends the run as the window's would.
                if (!QueryFirstValue(database, query, value) || std::atoi(value.c_str()) != 0) {
                    done = false;
                    break;
                }
            }
            script += ConversionStatements(ids[i]);
        }
        done = done && Exec(database, script) && Exec(database, "commit;");
    });
    return done ? seconds : -1;
}
