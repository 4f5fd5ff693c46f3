#include "app/CZolvandDlg.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "app/IntToString.h"
#include "app/ShopStatements.h"

namespace {

constexpr int kAllGoodsGroup = -2;
constexpr int kGoodsWithoutGroup = -1;

void AppendEntry(CListControl& list, std::string text, int data) {
    int index = list.InsertString(-1, std::move(text));
    list.SetItemData(index, data);
}

// The row's identifier (column 0) when the value is a whole number in the
// range of int. Anything else (4294967297, 2147483648, '12abc', 3.7, NULL)
// reads as some other int, and the statements built from it would change
// another good, so such a row is not offered at all.
bool ReadIdentifier(CAbstractRecordset& row, int& id) {
    // The common row, an integer value in the range of int, needs no text.
    // 0 always goes the long way, since a NULL reads as 0 where the backend
    // tells the column's type rather than the value's.
    if (row.IsInteger(0)) {
        const double value = row.GetDouble(0);
        if (value != 0 && value >= INT_MIN && value <= INT_MAX) {
            id = static_cast<int>(value);
            return static_cast<double>(id) == value;
        }
    }
    id = row.GetInt(0);
    return row.GetString(0) == IntToString(id);
}

}  // namespace

bool CZolvandDlg::FillGroupList(std::string& error) {
    CListControl& groups = GroupList();
    groups.ResetContent();
    if (!m_database) {
        error = "База данных не открыта";
        return false;
    }
    std::unique_ptr<CAbstractRecordset> recordset;
    if (!m_database->OpenRecordset(kGroupStatement, error, recordset)) {
        return false;
    }
    groups.InsertString(0, "<все товары>");
    groups.SetItemData(0, kAllGoodsGroup);
    groups.InsertString(1, "<товары без группы>");
    groups.SetItemData(1, kGoodsWithoutGroup);
    groups.SetCurSel(0);
    int id = 0;
    while (recordset->MoveNext()) {
        if (ReadIdentifier(*recordset, id)) {
            AppendEntry(groups, recordset->GetString(1), id);
        }
    }
    if (recordset->IsReadFailed(error)) {
        // A list cut short would pass for the whole catalogue.
        recordset->Close();
        groups.ResetContent();
        return false;
    }
    recordset->Close();
    return true;
}

int CZolvandDlg::SelectedGroupValue() {
    int selected = GroupList().GetCurSel();
    return selected < 0 ? kGoodsWithoutGroup : GroupList().GetItemData(selected);
}

void CZolvandDlg::FillGoodsList() {
    CListControl& goods = GoodsList();
    goods.ResetContent();
    if (!m_database) {
        MessageBox("Нет соединения с базой данных");
        return;
    }
    const int group = SelectedGroupValue();
    const std::string statement = group == kAllGoodsGroup
                                      ? std::string(kAllGoodsStatement)
                                      : WithIdentifier(kGoodsOfGroupStatement, group);
    std::string error;
    std::unique_ptr<CAbstractRecordset> recordset;
    if (!m_database->OpenRecordset(statement, error, recordset)) {
        MessageBox("Не удалось получить список товаров из базы данных: " + error);
        return;
    }
    int id = 0;
    while (recordset->MoveNext()) {
        if (!ReadIdentifier(*recordset, id) || IsGoodChosen(id)) {
            continue;
        }
        AppendEntry(goods, recordset->GetString(1), id);
    }
    if (recordset->IsReadFailed(error)) {
        // A list cut short would pass for the whole group.
        recordset->Close();
        goods.ResetContent();
        MessageBox("Не удалось получить список товаров из базы данных: " + error);
        return;
    }
    recordset->Close();
    goods.SetCurSel(0);
}

bool CZolvandDlg::IsGoodChosen(int id) {
    // A fill asks once for every good of the catalogue; a copy of the chosen
    // identifiers, taken again after any change of the list, answers exactly
    // as a scan of the list would, without n x k comparisons.
    CListControl& chosen = ChosenList();
    if (m_chosenIdsRevision != chosen.Revision()) {
        std::vector<int> ids;
        ids.reserve(static_cast<std::size_t>(chosen.GetCount()));
        for (int i = 0; i < chosen.GetCount(); ++i) {
            ids.push_back(chosen.GetItemData(i));
        }
        m_chosenIds.Assign(std::move(ids));
        m_chosenIdsRevision = chosen.Revision();
    }
    return m_chosenIds.Contains(id);
}

bool CZolvandDlg::MoveSelectedGood(CListControl& source, CListControl& target, std::string& error) {
    const int index = source.GetCurSel();
    if (index < 0) {
        error = "Пожалуйста, выберите товар для переноса";
        return false;
    }
    const int data = source.GetItemData(index);
    const std::string text = source.GetText(index);
    source.DeleteString(index);
    // The entry that followed the moved one, or the new last entry.
    source.SetCurSel(index < source.GetCount() ? index : source.GetCount() - 1);

    int moved = target.InsertString(-1, text);
    target.SetItemData(moved, data);
    target.SetCurSel(moved);
    return true;
}

void CZolvandDlg::OnMoveToChosen() {
    std::string error;
    if (!MoveSelectedGood(GoodsList(), ChosenList(), error)) {
        MessageBox(error);
    }
}

void CZolvandDlg::OnMoveToGoods() {
    std::string error;
    if (!MoveSelectedGood(ChosenList(), GoodsList(), error)) {
        MessageBox(error);
    }
}
