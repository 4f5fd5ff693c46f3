#include "app/CZolvandDlg.h"
#include "app/ShopStatements.h"
#include "db/CTransaction.h"
#include "platform/NamedObject.h"

namespace {

// Exists while the shop program Кельвора-Магазин runs on this computer.
const char kShopProgramMarker[] = "Local\\{08D810C7-0AA9-402f-A776-E898EB940470}";

// A database that takes part in synchronisation has an identifier and a folder
// to exchange changes through; an identifier of the single letter "я" counts
// as none.
bool IsSetUpForSynchronisation(const std::string& databaseId, const std::string& syncroFolder) {
    if (databaseId.empty() || databaseId == "я") {
        return false;
    }
    return !syncroFolder.empty();
}

}  // namespace

void CZolvandDlg::OnConvert() {
    std::string error;
    if (ConvertChosenGoods(error)) {
        MessageBox("Выбранные вами товары превращены в услуги");
        ChosenList().ResetContent();
    } else {
        MessageBox(error);
    }
}

bool CZolvandDlg::ConvertChosenGoods(std::string& error) {
    if (!CheckConversionPreconditions(error)) {
        return false;
    }
    // Any way out before the commit rolls back, a failed commit included: a
    // transaction left open would keep the shop locked against the shop
    // program and make every later run fail to begin.
    CTransaction transaction(*m_database);
    if (!BeginRunTransaction(transaction, error)) {
        return false;
    }
    std::string script;
    if (!PrepareConversionScript(script, error)) {
        return false;
    }
    return m_database->Execute(script, error) && transaction.Commit(error);
}

bool CZolvandDlg::PrepareConversionScript(std::string& script, std::string& error) {
    CListControl& chosen = ChosenList();
    std::string goodText;
    for (int i = 0; i < chosen.GetCount(); ++i) {
        if (!PrepareGoodConversion(chosen.GetItemData(i), chosen.GetText(i), goodText)) {
            error = goodText;
            return false;
        }
        script += goodText;
    }
    return true;
}

bool CZolvandDlg::CheckConversionPreconditions(std::string& error) {
    if (!m_database) {
        error = "Нет связи с базой данных";
        return false;
    }
    if (ChosenList().GetCount() == 0) {
        error = "Вы не выбрали ни одного товара для перевода в услуги, операция невозможна";
        return false;
    }
    if (!m_database->IsNetwork() && NamedObjectExists(kShopProgramMarker)) {
        error =
            "Пожалуйста, закройте программу Кельвора-Магазин. Одновременная работа этой программы "
            "и программы Кельвора на одном компьютере невозможна";
        return false;
    }
    std::string databaseId;
    if (!QueryScalar(kDatabaseIdStatement, error, databaseId)) {
        error = "Не удалось определить настройки синхронизации (1) в текущей базе данных: " + error;
        return false;
    }
    std::string syncroFolder;
    if (!QueryScalar(kSyncroFolderStatement, error, syncroFolder)) {
        error = "Не удалось определить настройки синхронизации (2) в текущей базе данных: " + error;
        return false;
    }
    if (IsSetUpForSynchronisation(databaseId, syncroFolder)) {
        const char question[] =
            "На этом компьютере настроена синхронизация базы данных. При таких настройках "
            "превращать товары в услуги нужно на том компьютере, где вы обычно изменяете "
            "справочники, и откуда эти изменения потом будут переданы на другие компьютеры "
            "предприятия.\r\n\r\nПревратить товары в услуги?";
        if (MessageBox(question, kMessageBoxYesNo) != kIdYes) {
            error = "Прервано пользователем";
            return false;
        }
    }
    return true;
}

bool CZolvandDlg::BeginRunTransaction(CTransaction& transaction, std::string& error) {
    // On the local file the run takes the write lock before its first check
    // and keeps it to its commit, so nothing can change between the checks
    // and the script, and a database locked by another program is refused at
    // once. The server's own write transaction reads committed rows without
    // waiting for locks; its default transaction reads one snapshot and waits
    // a bounded time for a locked row, which suits the run better there.
    if (m_database->IsNetwork()) {
        return transaction.Begin(error);
    }
    return transaction.BeginWrite(nullptr, error);
}
