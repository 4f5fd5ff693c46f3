#include "app/CZolvandDlg.h"
#include "app/LeadingInteger.h"
#include "app/ShopStatements.h"

namespace {

// One eligibility check: its query ("%d" for the good's identifier) and
// the texts around the good's name in its two messages.
struct GoodCheck {
    const char* statement;
    const char* failureOpening;
    const char* failureClosing;
    const char* refusal;
    // Judged by whether a row was found rather than by the value read, so
    // that a good with identifier 0 is barred as any other.
    bool barredByAnyRow;
};

const GoodCheck kGoodChecks[] = {
    {kSizedCheckStatement, "Не удалось выяснить, является ли товар \"", "\" размерным товаром: ",
     "\" является размерным товаром. К сожалению, размерные товары не могут быть превращены в "
     "услуги",
     false},
    {kSetCheckStatement, "Не удалось выяснить, является ли товар \"", "\" набором или изделием: ",
     "\" является комплектом. К сожалению, такие товары не могут быть превращены в услуги", false},
    {kScaleCheckStatement, "Не удалось выяснить, назначен ли товар \"",
     "\" для загрузки в весы с функцией печати этикеток: ",
     "\" назначен для загрузки в весы с функцией печати этикеток. К сожалению, такие товары не "
     "могут быть превращены в услуги",
     false},
    {kSetItemCheckStatement, "Не удалось выяснить, является ли товар \"",
     "\" комплектующей для изделия: ",
     "\" является комплектующей для изделия. К сожалению, такие товары не могут быть превращены "
     "в услуги",
     false},
    {kProductionCheckStatement, "Не удалось выяснить, был ли когда-либо ли товар \"",
     "\" комплектующей для изделия: ",
     "\" когда-то был комплектующей для изделия. К сожалению, такие товары не могут быть "
     "превращены в услуги",
     false},
    {kInventoryCheckStatement, "Не удалось выяснить, включен ли товар \"",
     "\" в незавершенный процесс инвентаризации: ",
     "\" включен в незавершенный процесс инвентаризации. К сожалению, такие товары не могут "
     "быть превращены в услуги",
     true},
};

// Asked before the six checks: the statements of a good whose identifier
// more than one row holds would change every one of those rows.
const GoodCheck kSingleRowCheck = {
    kSingleRowCheckStatement, "Не удалось выяснить, записан ли товар \"",
    "\" в базе данных только один раз: ",
    "\" записан в базе данных несколько раз. К сожалению, такие товары не могут быть превращены "
    "в услуги",
    false};

}  // namespace

bool CZolvandDlg::QueryScalar(const std::string& sql, std::string& error, std::string& value) {
    value.clear();
    if (!m_database) {
        error = "Нет соединения с базой данных";
        return false;
    }
    std::unique_ptr<CAbstractRecordset> recordset;
    if (!m_database->OpenRecordset(sql, error, recordset)) {
        return false;
    }
    if (recordset->MoveNext()) {
        value = recordset->GetString(0);
    } else if (recordset->IsReadFailed(error)) {
        // A failed read is no answer: taken for "no row" it would pass the good.
        recordset->Close();
        return false;
    }
    recordset->Close();
    return true;
}

bool CZolvandDlg::PrepareGoodConversion(int id, const std::string& name, std::string& output) {
    std::string error;
    std::string value;
    // Runs the check's query into `value`; false with the check's failure
    // message in `output` when it cannot.
    auto ask = [&](const GoodCheck& check) {
        if (QueryScalar(WithIdentifier(check.statement, id), error, value)) {
            return true;
        }
        output = check.failureOpening + name + check.failureClosing + error;
        return false;
    };
    auto refuse = [&](const GoodCheck& check) {
        output = "Товар \"" + name + check.refusal;
        return false;
    };
    if (!ask(kSingleRowCheck)) {
        return false;
    }
    if (LeadingInteger(value) > 1) {
        return refuse(kSingleRowCheck);
    }
    for (const GoodCheck& check : kGoodChecks) {
        if (!ask(check)) {
            return false;
        }
        const bool barred = check.barredByAnyRow ? !value.empty() : LeadingInteger(value) != 0;
        if (barred) {
            return refuse(check);
        }
    }
    output = WithIdentifier(kConversionStatements, id);
    return true;
}
