// The Firebird backend built for Windows, driven straight: the first argument
// is the connection text (the account comes from the tool's own settings),
// the others are acted out in order, and each prints one line:
//   execute=SQL        Execute                 -> "ok" or "error TEXT"
//   blob=N=SQL         ExecuteWithBlob, N bytes of BlobBytes(N) -> the same
//   query=SQL          OpenRecordset, each row -> "row V|V|..." (GetString), then "end"
//   other=SQL          Execute on a second connection of its own -> the same
//   begin, write, commit, rollback: the transaction operations -> "ok" or "error TEXT"
// Opening prints "open ok" or "open error TEXT".
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/AccountSettings.h"
#include "db/firebird/CFireBirdDatabase.h"

namespace {

void PrintLine(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::string Outcome(bool done, const std::string& error) {
    return done ? "ok" : "error " + error;
}

// Letters cycling a to z, so every segment of a long BLOB differs from the last.
std::string BlobBytes(int size) {
    std::string bytes;
    for (int i = 0; i < size; ++i) {
        bytes += static_cast<char>('a' + i % 26);
    }
    return bytes;
}

void PrintRows(CFireBirdDatabase& database, const std::string& sql) {
    std::string error;
    std::unique_ptr<CAbstractRecordset> recordset;
    if (!database.OpenRecordset(sql, error, recordset)) {
        PrintLine("error " + error);
        return;
    }
    while (recordset->MoveNext()) {
        std::string line = "row ";
        for (int i = 0; i < recordset->GetColumnCount(); ++i) {
            line += (i == 0 ? "" : "|") + recordset->GetString(i);
        }
        PrintLine(line);
    }
    recordset->Close();
    PrintLine("end");
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// A second attachment, as another user of the shop would hold, made on first use.
bool ExecuteOnOtherConnection(const std::string& connection, const std::string& sql,
                              std::string& error) {
    static CFireBirdDatabase other;
    if (!other.IsConnected() &&
        !other.Open(connection, GetFirebirdUser(), GetFirebirdPassword(), error)) {
        return false;
    }
    return other.Execute(sql, error);
}

bool Act(CFireBirdDatabase& database, const std::string& connection, const std::string& argument) {
    std::string error;
    if (StartsWith(argument, "other=")) {
        PrintLine(Outcome(ExecuteOnOtherConnection(connection, argument.substr(6), error), error));
    } else if (StartsWith(argument, "execute=")) {
        PrintLine(Outcome(database.Execute(argument.substr(8), error), error));
    } else if (StartsWith(argument, "blob=")) {
        const std::size_t separator = argument.find('=', 5);
        if (separator == std::string::npos) {
            return false;
        }
        const std::string bytes = BlobBytes(std::atoi(argument.c_str() + 5));
        PrintLine(Outcome(database.ExecuteWithBlob(argument.substr(separator + 1), bytes.data(),
                                                   static_cast<int>(bytes.size()), error),
                          error));
    } else if (StartsWith(argument, "query=")) {
        PrintRows(database, argument.substr(6));
    } else if (argument == "begin") {
        PrintLine(Outcome(database.BeginTransaction(error), error));
    } else if (argument == "write") {
        PrintLine(Outcome(database.BeginWriteTransaction(nullptr, error), error));
    } else if (argument == "commit") {
        PrintLine(Outcome(database.CommitTransaction(error), error));
    } else if (argument == "rollback") {
        PrintLine(Outcome(database.RollbackTransaction(error), error));
    } else {
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Line ends stay "\n", as the Linux side reads them.
    _setmode(_fileno(stdout), _O_BINARY);
    if (argc < 2) {
        std::fprintf(stderr, "usage: zolvand_backend_script.exe CONNECTION [ACTION...]\n");
        return 2;
    }
    CFireBirdDatabase database;
    std::string error;
    const bool opened = database.Open(argv[1], GetFirebirdUser(), GetFirebirdPassword(), error);
    PrintLine("open " + Outcome(opened, error));
    for (int i = 2; opened && i < argc; ++i) {
        if (!Act(database, argv[1], argv[i])) {
            PrintLine(std::string("cannot act out ") + argv[i]);
            return 2;
        }
    }
    return 0;
}
