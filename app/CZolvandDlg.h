#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CIdentifierSet.h"
#include "db/CAbstractDatabase.h"
#include "platform/Dialog.h"

class CTransaction;

// The main window: the group list, the goods list, the chosen list, and the
// conversion of the chosen goods into services. It owns the one connection
// to the shop database.
class CZolvandDlg : public CDialog {
public:
    // `programFolder` is where shop.ini and shop.db are looked for.
    explicit CZolvandDlg(IDialogHost& host, const std::string& programFolder);
    ~CZolvandDlg() override;

    bool OnInitDialog() override;
    void OnCommand(int id, int notification) override;
    void OnSysCommand(int command) override;

    // Start-up
    bool ConnectToShopDatabase(std::string& error);

    // Catalogue lists
    bool FillGroupList(std::string& error);
    void FillGoodsList();
    bool IsGoodChosen(int id);
    bool MoveSelectedGood(CListControl& source, CListControl& target, std::string& error);
    void OnMoveToChosen();
    void OnMoveToGoods();

    // Eligibility checks
    bool QueryScalar(const std::string& sql, std::string& error, std::string& value);
    bool PrepareGoodConversion(int id, const std::string& name, std::string& output);

    // Conversion run
    void OnConvert();
    bool ConvertChosenGoods(std::string& error);
    bool CheckConversionPreconditions(std::string& error);
    bool BeginRunTransaction(CTransaction& transaction, std::string& error);
    // The statements of every chosen good, in the list's order; false with
    // the first refusal or failure in `error`.
    bool PrepareConversionScript(std::string& script, std::string& error);

    // Null while no connection is held.
    CAbstractDatabase* Database() { return m_database.get(); }

private:
    void AddAboutEntryToSystemMenu();
    int SelectedGroupValue();

    CListControl& GroupList();
    CListControl& GoodsList();
    CListControl& ChosenList();

    std::string m_programFolder;
    std::unique_ptr<CAbstractDatabase> m_database;
    // The chosen list's identifiers as of the list's revision in
    // m_chosenIdsRevision; taken again whenever the list has changed since.
    CIdentifierSet m_chosenIds;
    std::optional<std::uint64_t> m_chosenIdsRevision;
};
