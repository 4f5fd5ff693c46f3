#include <cctype>
#include <climits>

#include "app/CZolvandDlg.h"
#include "app/IntToString.h"
#include "app/SetItemCheckStatement.h"

namespace {

// One eligibility check: its query, with "%d" standing for the good's
// identifier, and the texts around the good's name in its two messages.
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
    {"SELECT is_sized FROM goods WHERE id=%d", "Не удалось выяснить, является ли товар \"",
     "\" размерным товаром: ",
     "\" является размерным товаром. К сожалению, размерные товары не могут быть превращены в "
     "услуги",
     false},
    {"SELECT is_set FROM goods WHERE id=%d", "Не удалось выяснить, является ли товар \"",
     "\" набором или изделием: ",
     "\" является комплектом. К сожалению, такие товары не могут быть превращены в услуги", false},
    {"SELECT COUNT(*) FROM print_scale_goods WHERE good_id=%d",
     "Не удалось выяснить, назначен ли товар \"",
     "\" для загрузки в весы с функцией печати этикеток: ",
     "\" назначен для загрузки в весы с функцией печати этикеток. К сожалению, такие товары не "
     "могут быть превращены в услуги",
     false},
    {kSetItemCheckStatement, "Не удалось выяснить, является ли товар \"",
     "\" комплектующей для изделия: ",
     "\" является комплектующей для изделия. К сожалению, такие товары не могут быть превращены "
     "в услуги",
     false},
    {" SELECT COUNT(*) FROM production_items WHERE is_deleted=0 AND good_id=%d",
     "Не удалось выяснить, был ли когда-либо ли товар \"", "\" комплектующей для изделия: ",
     "\" когда-то был комплектующей для изделия. К сожалению, такие товары не могут быть "
     "превращены в услуги",
     false},
    {"SELECT good_id FROM inventory WHERE good_id=%d", "Не удалось выяснить, включен ли товар \"",
     "\" в незавершенный процесс инвентаризации: ",
     "\" включен в незавершенный процесс инвентаризации. К сожалению, такие товары не могут "
     "быть превращены в услуги",
     true},
};

// Asked before the six checks: the statements of a good whose identifier
// more than one row holds would change every one of those rows.
const GoodCheck kSingleRowCheck = {
    "SELECT COUNT(*) FROM goods WHERE id=%d", "Не удалось выяснить, записан ли товар \"",
    "\" в базе данных только один раз: ",
    "\" записан в базе данных несколько раз. К сожалению, такие товары не могут быть превращены "
    "в услуги",
    false};

const char kConversionStatements[] =
    " UPDATE goods SET good_type=1, is_replicated=0 WHERE id=%d; DELETE FROM remainders WHERE "
    "good_id=%d; DELETE FROM cross_codes WHERE good_id=%d; DELETE FROM good_synonyms WHERE "
    "good_id=%d;";

// `pattern` with each "%d" replaced by the identifier in signed decimal.
std::string WithIdentifier(const std::string& pattern, int id) {
    const std::string identifier = IntToString(id);
    std::string result;
    std::size_t start = 0;
    for (std::size_t found = pattern.find("%d"); found != std::string::npos;
         found = pattern.find("%d", start)) {
        result.append(pattern, start, found - start);
        result += identifier;
        start = found + 2;
    }
    result.append(pattern, start, std::string::npos);
    return result;
}

}  // namespace

int CZolvandDlg::LeadingInteger(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long magnitude = 0;
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (text[i] - '0');
        if (magnitude > limit) {
            magnitude = limit;
        }
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}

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
