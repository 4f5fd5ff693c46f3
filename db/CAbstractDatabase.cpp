#include "db/CAbstractDatabase.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "db/AppendTextToFile.h"
#include "db/ExportField.h"

namespace {

// Only a file is deleted; a folder of that name is left alone and the first
// write then fails on it.
void DeleteFileIfPresent(const std::string& path) {
    std::error_code ignored;
    if (!std::filesystem::is_directory(std::filesystem::path(path), ignored)) {
        std::remove(path.c_str());
    }
}

std::string FormatExportLine(CAbstractRecordset& recordset, const std::string& separator) {
    std::string line;
    for (int i = 0; i < recordset.GetColumnCount(); ++i) {
        if (i > 0) {
            line += separator;
        }
        line += FormatExportField(recordset.GetString(i));
    }
    return line;
}

}  // namespace

bool CAbstractDatabase::EndTransaction(int commit, std::string& error) {
    return commit != 0 ? CommitTransaction(error) : RollbackTransaction(error);
}

bool CAbstractDatabase::ExportQueryToFile(const std::string& sql, std::string& error,
                                          const std::string& path, const std::string& separator) {
    std::unique_ptr<CAbstractRecordset> recordset;
    if (!OpenRecordset(sql, error, recordset)) {
        return false;
    }
    DeleteFileIfPresent(path);
    while (recordset && recordset->MoveNext()) {
        if (!AppendTextToFile(path, FormatExportLine(*recordset, separator))) {
            error = "Failed to write test string to the file: \"" + path + "\"";
            recordset->Close();
            return false;
        }
    }
    if (!recordset) {
        return true;
    }
    // A file cut short by a failed read is no export of the query; the lines
    // written stay, as after a failed write.
    const bool readFailed = recordset->IsReadFailed(error);
    recordset->Close();
    return !readFailed;
}
