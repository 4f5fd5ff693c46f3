// Check 4 counts the live sets that hold a good as a live item. Its statement
// is driven from good_set_items so that its cost does not follow the size of
// goods; this table shows that it answers as the older statement did, which
// filtered goods by a subquery, on both backends.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/ShopStatements.h"
#include "db/CSQLiteDatabase.h"
#include "tests/firebird/FireBirdTestFixture.h"
#include "tests/support/CTempFolder.h"
#include "tools/demoshop/CShopDatabaseBuilder.h"

namespace {

// The statement the check sent before, the reference for every case.
const char kSubqueryForm[] =
    " SELECT COUNT(*) FROM goods WHERE goods.is_deleted=0 AND goods.is_set=1 AND goods.id IN "
    "(SELECT DISTINCT parent_id FROM good_set_items WHERE is_deleted=0 AND good_id=%d)";

// Goods of every case: 10 an ordinary good, 20 and 21 live sets, 22 a set
// whose row is deleted, 23 a good that is no set; 24 and 25 sets whose
// deleted or set flag is NULL; 26 a set whose flag is 2; 30 a set that holds itself.
CShopDatabaseBuilder Goods() {
    CShopDatabaseBuilder shop;
    shop.AddGood(10, "Изделие");
    shop.AddGood(11, "Другое изделие");
    shop.AddGood(20, "Набор").Set();
    shop.AddGood(21, "Второй набор").Set();
    shop.AddGood(22, "Удалённый набор").Set().Deleted();
    shop.AddGood(23, "Не набор");
    shop.AddGood(24, "Набор без отметки удаления").Set().Deleted(std::nullopt);
    shop.AddGood(25, "Набор без отметки набора").Set(std::nullopt);
    shop.AddGood(26, "Набор с отметкой 2").Set(2);
    shop.AddGood(30, "Сам в себе").Set();
    return shop;
}

struct SetItemCase {
    const char* title;
    // Rows of good_set_items as (parent_id, good_id, is_deleted), NULL allowed.
    std::vector<const char*> rows;
    int good;
    int expectedCount;
};

void PrintTo(const SetItemCase& c, std::ostream* out) {
    *out << c.title;
}

const SetItemCase kCases[] = {
    {"no_rows", {}, 10, 0},
    {"one_live_set", {"(20, 10, 0)"}, 10, 1},
    {"duplicate_set_rows", {"(20, 10, 0)", "(20, 10, 0)", "(20, 10, 0)"}, 10, 1},
    {"two_sets", {"(20, 10, 0)", "(21, 10, 0)"}, 10, 2},
    {"deleted_set_row", {"(20, 10, 1)"}, 10, 0},
    {"set_row_deleted_minus_one", {"(20, 10, -1)"}, 10, 0},
    {"deleted_and_live_row_of_one_set", {"(20, 10, 1)", "(20, 10, 0)"}, 10, 1},
    {"deleted_parent", {"(22, 10, 0)"}, 10, 0},
    {"parent_not_a_set", {"(23, 10, 0)"}, 10, 0},
    {"parent_set_flag_two", {"(26, 10, 0)"}, 10, 0},
    {"good_its_own_parent", {"(30, 30, 0)"}, 30, 1},
    {"parent_without_a_good", {"(99, 10, 0)"}, 10, 0},
    {"rows_of_another_good", {"(20, 11, 0)", "(21, 11, 0)"}, 10, 0},
    {"null_parent_id", {"(NULL, 10, 0)"}, 10, 0},
    {"null_parent_id_beside_a_live_set", {"(NULL, 10, 0)", "(21, 10, 0)"}, 10, 1},
    {"null_good_id", {"(20, NULL, 0)"}, 10, 0},
    {"null_row_deleted_flag", {"(20, 10, NULL)"}, 10, 0},
    {"null_parent_deleted_flag", {"(24, 10, 0)"}, 10, 0},
    {"null_parent_set_flag", {"(25, 10, 0)"}, 10, 0},
    {"all_null_row", {"(NULL, NULL, NULL)", "(20, 10, 0)"}, 10, 1},
};

std::string ForGood(const std::string& pattern, int id) {
    std::string text = pattern;
    const std::size_t at = text.find("%d");
    return text.replace(at, 2, std::to_string(id));
}

// The case's goods and set rows, written through `database`.
bool WriteCase(CAbstractDatabase& database, CShopDatabaseBuilder::Dialect dialect,
               const SetItemCase& c, std::string& error) {
    if (!Goods().ApplyTo(database, dialect, error)) {
        return false;
    }
    for (const char* row : c.rows) {
        if (!database.Execute(std::string("INSERT INTO good_set_items VALUES ") + row, error)) {
            return false;
        }
    }
    return true;
}

// The count as the check reads it: the first column of the first row, as text.
std::string Count(CAbstractDatabase& database, const std::string& sql) {
    std::string error;
    std::unique_ptr<CAbstractRecordset> recordset;
    if (!database.OpenRecordset(sql, error, recordset)) {
        return "failed: " + error;
    }
    std::string value = recordset->MoveNext() ? recordset->GetString(0) : "no row";
    recordset->Close();
    return value;
}

void ExpectBothFormsAgree(CAbstractDatabase& database, const SetItemCase& c) {
    const std::string expected = std::to_string(c.expectedCount);
    EXPECT_EQ(Count(database, ForGood(kSubqueryForm, c.good)), expected) << "subquery form";
    EXPECT_EQ(Count(database, ForGood(kSetItemCheckStatement, c.good)), expected) << "join form";
}

class SetItemCheckEquivalenceTest : public FireBirdTest,
                                    public ::testing::WithParamInterface<SetItemCase> {};

TEST_P(SetItemCheckEquivalenceTest, JoinFormCountsAsTheSubqueryFormOnBothBackends) {
    std::string error;
    {
        SCOPED_TRACE("SQLite");
        CTempFolder folder;
        CSQLiteDatabase sqlite;
        ASSERT_TRUE(sqlite.Open(folder.File("shop.db"), "", "", error)) << error;
        ASSERT_TRUE(WriteCase(sqlite, CShopDatabaseBuilder::Dialect::SQLite, GetParam(), error))
            << error;
        ExpectBothFormsAgree(sqlite, GetParam());
        sqlite.Close();
    }
    {
        SCOPED_TRACE("Firebird");
        ASSERT_TRUE(
            WriteCase(m_database, CShopDatabaseBuilder::Dialect::Firebird, GetParam(), error))
            << error;
        ExpectBothFormsAgree(m_database, GetParam());
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SetItemCheckEquivalenceTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SetItemCase>& info) {
                             return info.param.title;
                         });

}  // namespace
