/*
 * Generates a synthetic catalogue whose groups, flags and side rows follow from the good's
 * identifier by modulus. The rules exist twice: as small predicates that Builder applies good by
 * good, and as PSQL arithmetic that FirebirdScript hands to the server; a change to one needs the
 * same change in the other. ChosenGoods depends on them as well, since it picks goods by
 * identifier without looking at any rows.
 */
#include "bench/support/CScaleShop.h"

namespace {

constexpr int kGroups = 10;
constexpr int kRemainders = 3;
constexpr int kCrossCodes = 2;
constexpr int kSynonyms = 2;

// Names in an order other than the identifiers', so that ORDER BY has work;
// small factors keep the product inside 32 bits for a million goods.
int Scrambled(int id) {
    // Good 2702 gives 99974 and good 2703 gives 100011, which wraps to 8.
    return id * 37 % 100003;
}

int GroupOf(int id) {
    return 1 + id % kGroups;
}

// Here and in the four predicates below both modulus and remainder are multiples of ten, so an
// identifier such as 501 matches none of them.
bool IsSet(int id) {
    return id % 100 == 0;
}

bool IsSized(int id) {
    return id % 100 == 50;
}

bool HasProductionRow(int id) {
    return id % 20 == 10;
}

bool HasInventoryRow(int id) {
    return id % 50 == 20;
}

bool HasScaleRow(int id) {
    return id % 50 == 40;
}

CShopDatabaseBuilder WithGroupsAndSettings(bool goodIdIndexes) {
    CShopDatabaseBuilder shop;
    for (int group = 1; group <= kGroups; ++group) {
        shop.AddGroup(group, "Группа " + std::to_string(group));
    }
    shop.SetSetting("DATABASE ID", "").SetSetting("SYNCRO FOLDER", "");
    if (!goodIdIndexes) {
        shop.WithoutGoodIdIndexes();
    }
    return shop;
}

// The same rules as Builder's, in PSQL; `i` is the good.
const char kFirebirdRows[] =
    "EXECUTE BLOCK AS\n"
    "DECLARE i INTEGER = 1;\n"
    "DECLARE k INTEGER;\n"
    "BEGIN\n"
    "  WHILE (i <= %GOODS%) DO\n"
    "  BEGIN\n"
    "    INSERT INTO goods VALUES (:i, 'Tovar ' || MOD(:i * 37, 100003) || ' art. ' || :i, 0, 0,\n"
    "      1 + MOD(:i, 10), IIF(MOD(:i, 100) = 50, 1, 0), IIF(MOD(:i, 100) = 0, 1, 0), 1);\n"
    "    k = 1;\n"
    "    WHILE (k <= 3) DO BEGIN\n"
    "      INSERT INTO remainders VALUES (:i, :k, 10 * :k);\n"
    "      k = k + 1;\n"
    "    END\n"
    "    k = 1;\n"
    "    WHILE (k <= 2) DO BEGIN\n"
    "      INSERT INTO cross_codes VALUES (:i, :i || '-' || :k);\n"
    "      INSERT INTO good_synonyms VALUES (:i, 'synonym ' || :i || '-' || :k);\n"
    "      k = k + 1;\n"
    "    END\n"
    "    IF (MOD(:i, 100) = 0) THEN BEGIN\n"
    "      INSERT INTO good_set_items VALUES (:i, :i - 10, 0);\n"
    "      INSERT INTO good_set_items VALUES (:i, :i - 20, 0);\n"
    "      INSERT INTO good_set_items VALUES (:i, :i - 30, 0);\n"
    "      INSERT INTO good_set_items VALUES (:i, :i - 40, 1);\n"
    "    END\n"
    "    IF (MOD(:i, 20) = 10) THEN INSERT INTO production_items VALUES (:i, 0);\n"
    "    IF (MOD(:i, 50) = 20) THEN INSERT INTO inventory VALUES (:i);\n"
    "    IF (MOD(:i, 50) = 40) THEN INSERT INTO print_scale_goods VALUES (:i);\n"
    "    i = i + 1;\n"
    "  END\n"
    "END^\n";

}  // namespace

CShopDatabaseBuilder CScaleShop::Builder(bool goodIdIndexes, bool sideRows) const {
    CShopDatabaseBuilder shop = WithGroupsAndSettings(goodIdIndexes);
    for (int id = 1; id <= m_goods; ++id) {
        shop.AddGood(id, GoodName(id), GroupOf(id)).Replicated();
        shop.Sized(IsSized(id) ? 1 : 0).Set(IsSet(id) ? 1 : 0);
        // The sized and set flags above are written even so; only the side rows are dropped.
        if (!sideRows) {
            continue;
        }
        shop.AddRemainders(id, kRemainders)
            .AddCrossCodes(id, kCrossCodes)
            .AddSynonyms(id, kSynonyms);
        if (IsSet(id)) {
            // Set 100 gets items 90, 80 and 70 live and 60 deleted; no set is below 100, so the
            // item identifiers stay positive.
            shop.AddSetItem(id, id - 10).AddSetItem(id, id - 20).AddSetItem(id, id - 30);
            shop.AddSetItem(id, id - 40, true);
        }
        if (HasProductionRow(id)) {
            shop.AddProductionItem(id);
        }
        if (HasInventoryRow(id)) {
            shop.AddInventory(id);
        }
        if (HasScaleRow(id)) {
            shop.AddScaleGood(id);
        }
    }
    return shop;
}

std::string CScaleShop::FirebirdScript(bool goodIdIndexes) const {
    const CShopDatabaseBuilder shop = WithGroupsAndSettings(goodIdIndexes);
    const CShopDatabaseBuilder::Dialect dialect = CShopDatabaseBuilder::Dialect::Firebird;
    std::string script = "SET SQL DIALECT 1;\n";
    for (const std::string& statement : shop.SchemaStatements(dialect)) {
        script += statement + ";\n";
    }
    // The tables have to be committed before the statements that fill them can use them.
    script += "COMMIT;\n";
    // No goods were added to this shop, so these rows are its groups and settings; the goods come
    // from the block.
    for (const std::string& statement : shop.RowStatements(dialect)) {
        script += statement + ";\n";
    }
    std::string rows = kFirebirdRows;
    const std::string marker = "%GOODS%";
    rows.replace(rows.find(marker), marker.size(), std::to_string(m_goods));
    // The block has semicolons inside, so isql is switched to ^ as terminator and back again;
    // otherwise it would cut the block at the first one.
    script += "SET TERM ^ ;\n" + rows + "SET TERM ; ^\nCOMMIT;\n";
    return script;
}

std::vector<int> CScaleShop::ChosenGoods(int count) const {
    std::vector<int> free;
    for (int id = 1; id <= m_goods; ++id) {
        if (id % 10 != 0) {
            free.push_back(id);
        }
    }
    std::vector<int> chosen;
    if (count <= 0 || free.empty()) {
        return chosen;
    }
    // Of 100,000 goods 90,000 are free, so a count of 200 gives a step of 450 and the goods 1,
    // 501, 1001 up to 99501. A count above the number of free goods makes the step less than one
    // and repeats goods.
    const double step = static_cast<double>(free.size()) / count;
    for (int i = 0; i < count && static_cast<std::size_t>(i * step) < free.size(); ++i) {
        chosen.push_back(free[static_cast<std::size_t>(i * step)]);
    }
    return chosen;
}

std::string CScaleShop::GoodName(int id) {
    return "Товар " + std::to_string(Scrambled(id)) + " арт. " + std::to_string(id);
}
