#include <functional>
#include <ostream>

#include "tests/app/ShopWindowTest.h"
#include "tests/support/CSQLiteLockHolder.h"
#include "tests/support/Messages.h"

namespace {

const char kSetRefusal[] =
    "\" является комплектом. К сожалению, такие товары не могут быть превращены в услуги";
const char kScaleRefusal[] =
    "\" назначен для загрузки в весы с функцией печати этикеток. К сожалению, такие товары не "
    "могут быть превращены в услуги";
const char kSetItemRefusal[] =
    "\" является комплектующей для изделия. К сожалению, такие товары не могут быть превращены "
    "в услуги";
const char kProductionRefusal[] =
    "\" когда-то был комплектующей для изделия. К сожалению, такие товары не могут быть "
    "превращены в услуги";
const char kInventoryRefusal[] =
    "\" включен в незавершенный процесс инвентаризации. К сожалению, такие товары не могут "
    "быть превращены в услуги";

std::string Refusal(const std::string& name, const char* refusal) {
    return "Товар \"" + name + refusal;
}

// The statements that convert good 50, written out as the shop receives them.
const char kConversionOfGood50[] =
    " UPDATE goods SET good_type=1, is_replicated=0 WHERE id=50; DELETE FROM remainders WHERE "
    "good_id=50; DELETE FROM cross_codes WHERE good_id=50; DELETE FROM good_synonyms WHERE "
    "good_id=50;";

constexpr int kGood = 50;
const char kName[] = "Товар";

}  // namespace

// One good, 50, and whatever a case adds to bar it (or not).
class ChecksTest : public ShopWindowTest {
protected:
    bool Prepare(const std::function<void(CShopDatabaseBuilder&)>& shape, std::string& output,
                 int id = kGood, const std::string& name = kName) {
        CShopDatabaseBuilder shop;
        shop.AddGood(60, "Набор").Set();
        shop.AddGood(kGood, kName);
        shape(shop);
        WriteShop(shop);
        OpenWindow();
        return m_window->PrepareGoodConversion(id, name, output);
    }
};

struct CheckCase {
    const char* title;
    std::function<void(CShopDatabaseBuilder&)> shape;
    // Null when the good passes.
    const char* refusal;
};

// Names the case, so the test's name stays the same from build to build.
void PrintTo(const CheckCase& c, std::ostream* out) {
    *out << c.title;
}

class EachCheckTest : public ChecksTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(EachCheckTest, BarsWithItsMessageOrPasses) {
    std::string output = "old output";
    const bool passed = Prepare(GetParam().shape, output);
    if (GetParam().refusal == nullptr) {
        EXPECT_TRUE(passed) << output;
        EXPECT_EQ(output, kConversionOfGood50);
    } else {
        EXPECT_FALSE(passed);
        EXPECT_EQ(output, Refusal(kName, GetParam().refusal));
    }
}

using Shop = CShopDatabaseBuilder;
INSTANTIATE_TEST_SUITE_P(
    Conditions, EachCheckTest,
    ::testing::Values(
        CheckCase{"plain", [](Shop&) {}, nullptr},
        CheckCase{"sized", [](Shop& s) { s.Sized(); }, kSizedRefusal},
        CheckCase{"sized_minus_one", [](Shop& s) { s.Sized(-1); }, kSizedRefusal},
        CheckCase{"sized_null", [](Shop& s) { s.Sized(std::nullopt); }, nullptr},
        CheckCase{"sized_and_set", [](Shop& s) { s.Sized().Set(); }, kSizedRefusal},
        CheckCase{"set", [](Shop& s) { s.Set(); }, kSetRefusal},
        CheckCase{"set_two", [](Shop& s) { s.Set(2); }, kSetRefusal},
        CheckCase{"scale", [](Shop& s) { s.AddScaleGood(kGood); }, kScaleRefusal},
        CheckCase{"scale_twice", [](Shop& s) { s.AddScaleGood(kGood).AddScaleGood(kGood); },
                  kScaleRefusal},
        CheckCase{"scale_and_inventory", [](Shop& s) { s.AddScaleGood(kGood).AddInventory(kGood); },
                  kScaleRefusal},
        CheckCase{"item_of_live_set", [](Shop& s) { s.AddSetItem(60, kGood); }, kSetItemRefusal},
        CheckCase{
            "item_of_two_sets",
            [](Shop& s) {
                s.AddGood(61, "Второй набор").Set().AddSetItem(60, kGood).AddSetItem(61, kGood);
            },
            kSetItemRefusal},
        CheckCase{"deleted_item_row", [](Shop& s) { s.AddSetItem(60, kGood, true); }, nullptr},
        CheckCase{
            "item_of_deleted_set",
            [](Shop& s) { s.AddGood(62, "Удалённый набор").Set().Deleted().AddSetItem(62, kGood); },
            nullptr},
        CheckCase{"item_of_good_that_is_no_set",
                  [](Shop& s) { s.AddGood(63, "Не набор").AddSetItem(63, kGood); }, nullptr},
        CheckCase{"production", [](Shop& s) { s.AddProductionItem(kGood); }, kProductionRefusal},
        CheckCase{"deleted_production_row", [](Shop& s) { s.AddProductionItem(kGood, true); },
                  nullptr},
        CheckCase{"inventory", [](Shop& s) { s.AddInventory(kGood); }, kInventoryRefusal},
        CheckCase{"other_goods_barred",
                  [](Shop& s) {
                      s.AddGood(51, "Другой").Sized().AddScaleGood(51).AddInventory(51);
                      s.AddProductionItem(51).AddSetItem(60, 51);
                  },
                  nullptr}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return info.param.title; });

struct FailingQueryCase {
    const char* title;
    std::function<void(CShopDatabaseBuilder&)> shape;
    // Run on the file after it is written.
    const char* sql;
    const char* expected;
};

// Names the case, so the test's name stays the same from build to build.
void PrintTo(const FailingQueryCase& c, std::ostream* out) {
    *out << c.title;
}

class FailingQueryTest : public ChecksTest,
                         public ::testing::WithParamInterface<FailingQueryCase> {};

TEST_P(FailingQueryTest, NamesTheGoodWithTheChecksFailureText) {
    CShopDatabaseBuilder shop;
    GetParam().shape(shop);
    WriteShop(shop);
    if (GetParam().sql != nullptr) {
        ExecuteOnShop(GetParam().sql);
    }
    OpenWindow();
    std::string output;
    EXPECT_FALSE(m_window->PrepareGoodConversion(kGood, kName, output));
    EXPECT_EQ(output, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, FailingQueryTest,
    ::testing::Values(
        FailingQueryCase{"goods", [](Shop& s) { s.OmitTable("goods"); }, nullptr,
                         "Не удалось выяснить, записан ли товар \"Товар\" в базе данных только "
                         "один раз: no such table: goods"},
        FailingQueryCase{"is_sized", [](Shop& s) { s.OmitTable("goods"); },
                         "CREATE TABLE goods (id INTEGER, is_set INTEGER)",
                         "Не удалось выяснить, является ли товар \"Товар\" размерным товаром: no "
                         "such column: is_sized"},
        FailingQueryCase{"is_set", [](Shop& s) { s.OmitTable("goods"); },
                         "CREATE TABLE goods (id INTEGER, is_sized INTEGER)",
                         "Не удалось выяснить, является ли товар \"Товар\" набором или изделием: "
                         "no such column: is_set"},
        FailingQueryCase{"print_scale_goods", [](Shop& s) { s.OmitTable("print_scale_goods"); },
                         nullptr,
                         "Не удалось выяснить, назначен ли товар \"Товар\" для загрузки в весы с "
                         "функцией печати этикеток: no such table: print_scale_goods"},
        FailingQueryCase{"good_set_items", [](Shop& s) { s.OmitTable("good_set_items"); }, nullptr,
                         "Не удалось выяснить, является ли товар \"Товар\" комплектующей для "
                         "изделия: no such table: good_set_items"},
        FailingQueryCase{"production_items", [](Shop& s) { s.OmitTable("production_items"); },
                         nullptr,
                         "Не удалось выяснить, был ли когда-либо ли товар \"Товар\" комплектующей "
                         "для изделия: no such table: production_items"},
        FailingQueryCase{"inventory", [](Shop& s) { s.OmitTable("inventory"); }, nullptr,
                         "Не удалось выяснить, включен ли товар \"Товар\" в незавершенный процесс "
                         "инвентаризации: no such table: inventory"},
        // The query is prepared, but reading its one row fails: no answer,
        // where "no row" would have passed the good.
        FailingQueryCase{"is_sized_read", [](Shop& s) { s.OmitTable("goods"); },
                         "CREATE TABLE goods_rows (id INTEGER, is_set INTEGER);"
                         "INSERT INTO goods_rows VALUES (50, 0);"
                         "CREATE VIEW goods AS SELECT id, is_set, CASE WHEN id=50 THEN "
                         "abs(-9223372036854775808) END AS is_sized FROM goods_rows",
                         "Не удалось выяснить, является ли товар \"Товар\" размерным товаром: "
                         "integer overflow"},
        FailingQueryCase{"inventory_read", [](Shop& s) { s.OmitTable("inventory"); },
                         "CREATE VIEW inventory AS SELECT abs(-9223372036854775808) AS good_id",
                         "Не удалось выяснить, включен ли товар \"Товар\" в незавершенный процесс "
                         "инвентаризации: integer overflow"}),
    [](const ::testing::TestParamInfo<FailingQueryCase>& info) { return info.param.title; });

TEST_F(ChecksTest, NamesStandUnchangedInTheMessage) {
    for (const std::string name : {"Кофе \"Арабика\"", "Сахар; песок", "", "\"", "'; DROP--"}) {
        std::string output;
        CShopDatabaseBuilder shop;
        shop.AddGood(kGood, name).Sized();
        WriteShop(shop);
        OpenWindow();
        EXPECT_FALSE(m_window->PrepareGoodConversion(kGood, name, output));
        EXPECT_EQ(output, "Товар \"" + name + kSizedRefusal);
        m_window.reset();
        std::remove(DatabasePath().c_str());
    }
}

struct GoodIdentifierCase {
    const char* title;
    // Goods rows the shop has besides the two of the fixture.
    std::function<void(CShopDatabaseBuilder&)> shape;
    int id;
    const char* name;
    // The whole output: a refusal or the conversion statements.
    const char* expected;
    bool passes;
};

void PrintTo(const GoodIdentifierCase& c, std::ostream* out) {
    *out << c.title;
}

class IdentifierInTheStatementsTest : public ChecksTest,
                                      public ::testing::WithParamInterface<GoodIdentifierCase> {};

TEST_P(IdentifierInTheStatementsTest, IsTheGoodsOwnInSignedDecimal) {
    const GoodIdentifierCase& c = GetParam();
    std::string output;
    EXPECT_EQ(Prepare(c.shape, output, c.id, c.name), c.passes) << output;
    EXPECT_EQ(output, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Identifiers, IdentifierInTheStatementsTest,
    ::testing::Values(
        // Judged by the row found: the value read, 0, would pass it.
        GoodIdentifierCase{"zero_in_an_inventory_count",
                           [](Shop& s) { s.AddGood(0, "Нулевой").AddInventory(0); }, 0, "Нулевой",
                           "Товар \"Нулевой\" включен в незавершенный процесс инвентаризации. К "
                           "сожалению, такие товары не могут быть превращены в услуги",
                           false},
        GoodIdentifierCase{"negative_in_an_inventory_count",
                           [](Shop& s) { s.AddGood(-7, "Минус").AddInventory(-7); }, -7, "Минус",
                           "Товар \"Минус\" включен в незавершенный процесс инвентаризации. К "
                           "сожалению, такие товары не могут быть превращены в услуги",
                           false},
        GoodIdentifierCase{
            "negative_passing", [](Shop&) {}, -8, "Нет такого",
            " UPDATE goods SET good_type=1, is_replicated=0 WHERE id=-8; DELETE FROM "
            "remainders WHERE good_id=-8; DELETE FROM cross_codes WHERE good_id=-8; "
            "DELETE FROM good_synonyms WHERE good_id=-8;",
            true},
        GoodIdentifierCase{
            "gone_from_the_catalogue", [](Shop&) {}, 999, "Пропавший",
            " UPDATE goods SET good_type=1, is_replicated=0 WHERE id=999; DELETE FROM "
            "remainders WHERE good_id=999; DELETE FROM cross_codes WHERE good_id=999; "
            "DELETE FROM good_synonyms WHERE good_id=999;",
            true}),
    [](const ::testing::TestParamInfo<GoodIdentifierCase>& info) { return info.param.title; });

TEST_F(ChecksTest, ShopLockedByAnotherProgramFailsTheFirstCheckWithTheReason) {
    CShopDatabaseBuilder shop;
    shop.AddGood(kGood, kName).Sized();
    WriteShop(shop);
    OpenWindow();
    CSQLiteLockHolder otherProgram;
    std::string error;
    ASSERT_TRUE(otherProgram.Take(DatabasePath(), error)) << error;

    std::string output;
    EXPECT_FALSE(m_window->PrepareGoodConversion(kGood, kName, output));
    EXPECT_EQ(output,
              "Не удалось выяснить, записан ли товар \"Товар\" в базе данных только один раз: "
              "database is locked");
}

TEST_F(ChecksTest, GoodWhoseIdentifierTwoRowsHoldIsRefusedBeforeTheOtherChecks) {
    std::string output;
    EXPECT_FALSE(Prepare(
        [](Shop& s) {
            s.DeclareGoodsId("id INTEGER").AddGood(kGood, "Двойник").Sized().AddInventory(kGood);
        },
        output));
    EXPECT_EQ(output, Refusal(kName, kSeveralRowsRefusal));
}

TEST_F(ChecksTest, WithoutConnectionTheFirstCheckFails) {
    CZolvandDlg& window = OpenWindowWithoutConnection();
    std::string output;
    EXPECT_FALSE(window.PrepareGoodConversion(kGood, kName, output));
    EXPECT_EQ(output,
              "Не удалось выяснить, записан ли товар \"Товар\" в базе данных только один раз: Нет "
              "соединения с базой данных");
}

TEST_F(ChecksTest, QueryScalarGivesTheFirstValueAndEmptiesItOnFailure) {
    CShopDatabaseBuilder shop;
    shop.SetSetting("DATABASE ID", "первый").SetSetting("DATABASE ID", "второй");
    WriteShop(shop);
    OpenWindow();

    std::string error = "untouched";
    std::string value = "stale";
    EXPECT_TRUE(m_window->QueryScalar("SELECT settings_value FROM settings", error, value));
    EXPECT_EQ(value, "первый");
    EXPECT_EQ(error, "untouched");

    EXPECT_TRUE(m_window->QueryScalar(
        "SELECT settings_value FROM settings WHERE settings_name='нет'", error, value));
    EXPECT_EQ(value, "");
    EXPECT_EQ(error, "untouched");

    value = "stale";
    EXPECT_FALSE(m_window->QueryScalar("SELECT x FROM nowhere", error, value));
    EXPECT_EQ(value, "");
    EXPECT_EQ(error, "no such table: nowhere");
}
