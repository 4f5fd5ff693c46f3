/*
 * Runs single statements through the Firebird client library and measures their time and page
 * fetches, or asks for their access plan. Open attaches, and Begin must follow before Run or Plan,
 * since both prepare inside the one transaction the object holds. Both go through Prepare and hand
 * its statement and descriptor to Release, whether or not it succeeded. Rollback undoes what the
 * statements changed, and the destructor does the same for a transaction still open.
 */
#include "bench/statements/CFireBirdStatementProbe.h"

#include <ibase.h>

#include <cstdlib>

#include "bench/BenchTiming.h"

namespace {

const unsigned short kDialect = 1;
const int kPreparedColumns = 8;

// The memory is zeroed, so the buffer pointers of unused columns stay null and Release can free
// every column alike.
XSQLDA* NewDescriptor(int columns) {
    auto* descriptor = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(columns)));
    descriptor->version = SQLDA_VERSION1;
    descriptor->sqln = static_cast<short>(columns);
    return descriptor;
}

// Room for every column's value and null indicator, as the library writes them.
void GiveBuffers(XSQLDA* descriptor) {
    // sqld is the number of columns the statement returns and sqln the room in the descriptor; a
    // statement without a result has sqld 0 and gets no buffers.
    for (int i = 0; i < descriptor->sqld && i < descriptor->sqln; ++i) {
        XSQLVAR& column = descriptor->sqlvar[i];
        // sqllen leaves out the two-byte length in front of a varying value, so that is added,
        // with 8 bytes to spare: a sqllen of 100 gets 110 bytes.
        column.sqldata = static_cast<char*>(std::calloc(1, column.sqllen + sizeof(short) + 8));
        column.sqlind = static_cast<short*>(std::calloc(1, sizeof(short)));
    }
}

}  // namespace

CFireBirdStatementProbe::~CFireBirdStatementProbe() {
    ISC_STATUS_ARRAY status = {0};
    // The transaction must end first, because the library refuses to detach while one is active.
    // Errors are dropped, as a destructor has no caller to tell.
    if (m_transaction != 0) {
        isc_rollback_transaction(status, &m_transaction);
    }
    if (m_database != 0) {
        isc_detach_database(status, &m_database);
    }
}

std::string CFireBirdStatementProbe::Messages(const long* status) {
    std::string text;
    char buffer[512];
    const ISC_STATUS* vector = status;
    // fb_interpret moves the vector on to the next message itself and returns 0 when none is left.
    // Two messages are joined as "first; second".
    while (fb_interpret(buffer, sizeof buffer, &vector) != 0) {
        text += (text.empty() ? "" : "; ") + std::string(buffer);
    }
    return text;
}

bool CFireBirdStatementProbe::Open(const std::string& connection, const std::string& user,
                                   const std::string& password, std::string& error) {
    // A version byte, then tag, one-byte length and text for the user and the password.
    std::string dpb(1, static_cast<char>(isc_dpb_version1));
    for (const auto& [tag, value] :
         {std::pair<char, std::string>{isc_dpb_user_name, user}, {isc_dpb_password, password}}) {
        dpb += tag;
        dpb += static_cast<char>(value.size());
        dpb += value;
    }
    ISC_STATUS_ARRAY status = {0};
    if (isc_attach_database(status, 0, connection.c_str(), &m_database,
                            static_cast<short>(dpb.size()), dpb.data()) != 0) {
        error = Messages(status);
        return false;
    }
    return true;
}

bool CFireBirdStatementProbe::Begin(std::string& error) {
    ISC_STATUS_ARRAY status = {0};
    if (isc_start_transaction(status, &m_transaction, 1, &m_database, 0, nullptr) != 0) {
        error = Messages(status);
        return false;
    }
    return true;
}

bool CFireBirdStatementProbe::Rollback(std::string& error) {
    ISC_STATUS_ARRAY status = {0};
    if (isc_rollback_transaction(status, &m_transaction) != 0) {
        error = Messages(status);
        return false;
    }
    return true;
}

// Reads the server's running count of page fetches from its cache, or gives -1 if it cannot be
// had. Only the difference between two readings tells the cost of a statement.
long CFireBirdStatementProbe::Fetches() {
    ISC_STATUS_ARRAY status = {0};
    const char items[] = {isc_info_fetches, isc_info_end};
    char answer[64] = {0};
    if (isc_database_info(status, &m_database, sizeof items, items, sizeof answer, answer) != 0 ||
        answer[0] != isc_info_fetches) {
        return -1;
    }
    // The answer holds the item code, a two-byte length and then the value, low byte first. A
    // length of 4 and the bytes 10 27 00 00 in hexadecimal mean 10,000.
    const short length = static_cast<short>(isc_vax_integer(answer + 1, 2));
    return isc_vax_integer(answer + 3, length);
}

bool CFireBirdStatementProbe::Prepare(const std::string& sql, unsigned int& statement,
                                      void*& descriptor, std::string& error) {
    ISC_STATUS_ARRAY status = {0};
    XSQLDA* columns = NewDescriptor(kPreparedColumns);
    // Handed out before anything can fail, so the caller's Release also frees it after an error.
    descriptor = columns;
    if (isc_dsql_allocate_statement(status, &m_database, &statement) != 0 ||
        isc_dsql_prepare(status, &m_transaction, &statement, 0, sql.c_str(), kDialect, columns) !=
            0) {
        error = sql + ": " + Messages(status);
        return false;
    }
    GiveBuffers(columns);
    return true;
}

void CFireBirdStatementProbe::Release(unsigned int& statement, void*& descriptor) {
    ISC_STATUS_ARRAY status = {0};
    if (statement != 0) {
        isc_dsql_free_statement(status, &statement, DSQL_drop);
    }
    auto* columns = static_cast<XSQLDA*>(descriptor);
    // Runs to sqln and not sqld: columns that never got buffers hold null pointers, which free
    // accepts.
    for (int i = 0; columns != nullptr && i < columns->sqln; ++i) {
        std::free(columns->sqlvar[i].sqldata);
        std::free(columns->sqlvar[i].sqlind);
    }
    std::free(columns);
    descriptor = nullptr;
}

// Adds one execution to the cost; after a failure the cost stays as it was. The time covers
// preparing, executing and fetching every row, but not Release or the two counter readings.
bool CFireBirdStatementProbe::Run(const std::string& sql, StatementCost& cost, std::string& error) {
    const long before = Fetches();
    unsigned int statement = 0;
    void* descriptor = nullptr;
    bool ran = false;
    const double seconds = SecondsOf([&] {
        if (!Prepare(sql, statement, descriptor, error)) {
            return;
        }
        ISC_STATUS_ARRAY status = {0};
        auto* columns = static_cast<XSQLDA*>(descriptor);
        if (isc_dsql_execute(status, &m_transaction, &statement, SQLDA_VERSION1, nullptr) != 0) {
            error = sql + ": " + Messages(status);
            return;
        }
        if (columns->sqld > 0) {
            ISC_STATUS result = 0;
            // Rows are fetched only for their cost; each overwrites the one before in the same
            // buffers.
            while ((result = isc_dsql_fetch(status, &statement, SQLDA_VERSION1, columns)) == 0) {
            }
            // 100 is the library's code for end of data; any other value that ends the loop is an
            // error.
            if (result != 100) {
                error = sql + ": " + Messages(status);
                return;
            }
        }
        ran = true;
    });
    Release(statement, descriptor);
    const long after = Fetches();
    if (!ran) {
        return false;
    }
    ++cost.runs;
    cost.seconds += seconds;
    // If either reading failed, the run still counts with its time but adds no fetches.
    cost.work += (before >= 0 && after >= 0) ? after - before : 0;
    return true;
}

// Prepares the statement without executing it, so nothing is changed. If preparing fails, the
// error text is returned in place of the plan.
std::string CFireBirdStatementProbe::Plan(const std::string& sql) {
    unsigned int statement = 0;
    void* descriptor = nullptr;
    std::string error;
    if (!Prepare(sql, statement, descriptor, error)) {
        Release(statement, descriptor);
        return error;
    }
    ISC_STATUS_ARRAY status = {0};
    const char items[] = {isc_info_sql_get_plan};
    char answer[2048] = {0};
    std::string plan;
    if (isc_dsql_sql_info(status, &statement, sizeof items, items, sizeof answer, answer) == 0 &&
        answer[0] == isc_info_sql_get_plan) {
        const short length = static_cast<short>(isc_vax_integer(answer + 1, 2));
        plan.assign(answer + 3, static_cast<std::size_t>(length));
    }
    Release(statement, descriptor);
    // Puts the plan on one line: a line break followed by "PLAN (G NATURAL)" becomes a space,
    // which the search for the first other character then cuts off.
    for (char& c : plan) {
        if (c == '\n') {
            c = ' ';
        }
    }
    const std::size_t start = plan.find_first_not_of(' ');
    return start == std::string::npos ? "(no table read)" : plan.substr(start);
}
