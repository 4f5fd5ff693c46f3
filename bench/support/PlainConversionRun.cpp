/*
 * Times a whole conversion with bare SQLite calls. The settings are read first, then the write
 * lock is taken and each good goes through its checks while its statements are gathered into one
 * script. The script and the commit run only once the whole list has passed, so a barred good
 * leaves the rows unchanged. A flag shared with the timed lambda stops the work at the first
 * failure and turns the result into -1.
 */
#include "bench/support/PlainConversionRun.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

#include "app/ShopStatements.h"
#include "bench/BenchTiming.h"

namespace {

// The first column of the first row, as text, like the window's single-value query.
bool QueryFirstValue(sqlite3* database, const std::string& sql, std::string& value) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(database, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        return false;
    }
    value.clear();
    // One step is enough for the first row; no row or a NULL gives an empty value, which atoi
    // later reads as 0, so such a check passes.
    const int stepped = sqlite3_step(statement);
    if (stepped == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        value = text != nullptr ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(statement);
    // A failed step is no empty answer.
    return stepped == SQLITE_ROW || stepped == SQLITE_DONE;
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
        // A failed open can still leave a handle, which has to be closed.
        sqlite3_close(database);
        return -1;
    }
    const double seconds = PlainConversionRunOn(database, ids);
    // Closing also rolls back a transaction that a failed run left open.
    sqlite3_close(database);
    return seconds;
}

double PlainConversionRunOn(sqlite3* database, const std::vector<int>& ids) {
    bool done = true;
    double seconds = SecondsOf([&] {
        std::string value;
        // The immediate transaction takes the write lock before the checks, so no other connection
        // can change a row between its check and the conversion.
        done = QueryFirstValue(database, kDatabaseIdStatement, value) &&
               QueryFirstValue(database, kSyncroFolderStatement, value) &&
               Exec(database, "begin immediate transaction;");
        std::string script;
        for (std::size_t i = 0; done && i < ids.size(); ++i) {
            const int id = ids[i];
            // Held by one row only, as the window asks first.
            if (!QueryFirstValue(database, WithIdentifier(kSingleRowCheckStatement, id), value) ||
                std::atoi(value.c_str()) > 1) {
                done = false;
                break;
            }
            const char* const checks[] = {
                kSizedCheckStatement,   kSetCheckStatement,        kScaleCheckStatement,
                kSetItemCheckStatement, kProductionCheckStatement, kInventoryCheckStatement,
            };
            for (const char* check : checks) {
                // A good barred here, or a failing query, ends the run as the window's would.
                if (!QueryFirstValue(database, WithIdentifier(check, id), value) ||
                    std::atoi(value.c_str()) != 0) {
                    // This leaves the inner loop only: the good's statements are still appended,
                    // but the outer loop then ends and the script is not run.
                    done = false;
                    break;
                }
            }
            script += WithIdentifier(kConversionStatements, id);
        }
        done = done && Exec(database, script) && Exec(database, "commit;");
    });
    return done ? seconds : -1;
}
