/*
 * Collects a shop's rows in memory and renders them as CREATE TABLE, CREATE INDEX and INSERT
 * statements for the chosen dialect. Goods, groups and settings stay as plain values until Tables
 * renders them, because the escaping of their text depends on the dialect. Side-table rows hold
 * only numbers and generated codes, so they are rendered as soon as they are added. Nothing
 * reaches a database until ApplyTo, which runs the schema first and then the rows in a
 * transaction.
 */
#include "tools/demoshop/CShopDatabaseBuilder.h"

#include "db/CAbstractDatabase.h"
#include "db/CSQLiteDatabase.h"

#include <cstdlib>
#include <iostream>

namespace {

// Rows in one INSERT for SQLite: large enough to be fast, well inside the
// library's limits on statement length and terms.
constexpr std::size_t kRowsPerInsert = 400;

struct TableShape {
    const char* name;
    const char* columns;
    // The column given an index, or null.
    const char* indexedColumn;
};

// Tables are created in this order. The INSERT statements name no columns, so the values passed to
// Row for a table must follow its column order here; a column added or moved needs the same change
// where the rows are built.
const TableShape kTableShapes[] = {
    {"good_groups", "id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(100), is_deleted INTEGER",
     nullptr},
    // The goods' id column is declared apart (DeclareGoodsId).
    {"goods",
     "name VARCHAR(100), is_deleted INTEGER, good_type INTEGER, group_id INTEGER, is_sized "
     "INTEGER, is_set INTEGER, is_replicated INTEGER",
     nullptr},
    {"print_scale_goods", "good_id INTEGER", "good_id"},
    {"good_set_items", "parent_id INTEGER, good_id INTEGER, is_deleted INTEGER", "good_id"},
    {"production_items", "good_id INTEGER, is_deleted INTEGER", "good_id"},
    {"inventory", "good_id INTEGER", "good_id"},
    {"remainders", "good_id INTEGER, store_id INTEGER, quantity INTEGER", "good_id"},
    {"cross_codes", "good_id INTEGER, code VARCHAR(100)", "good_id"},
    {"good_synonyms", "good_id INTEGER, synonym VARCHAR(100)", "good_id"},
    {"settings", "settings_name VARCHAR(100), settings_value VARCHAR(100)", nullptr},
};

std::string Number(int value) {
    return std::to_string(value);
}

// Tests whether a value is present, not whether it is nonzero: a flag of 0 is written as 0, and
// only an absent one becomes NULL.
std::string FlagValue(const CShopDatabaseBuilder::Flag& flag) {
    return flag ? Number(*flag) : std::string("NULL");
}

std::string Row(std::initializer_list<std::string> values) {
    std::string row = "(";
    for (const std::string& value : values) {
        // A length above 1 means a value already follows the bracket, so a comma is due: "7" and
        // "1" give "(7, 1)". This relies on the first value not being an empty string.
        if (row.size() > 1) {
            row += ", ";
        }
        row += value;
    }
    return row + ")";
}

}  // namespace

CShopDatabaseBuilder& CShopDatabaseBuilder::AddGroup(int id, const std::string& name,
                                                     bool deleted) {
    m_groups.push_back(Group{id, name, deleted});
    return *this;
}

CShopDatabaseBuilder& CShopDatabaseBuilder::AddGood(int id, const std::string& name, int groupId) {
    // The values fill Good by position: id, idValue, name, isDeleted, goodType, groupId, isSized,
    // isSet, isReplicated. The empty idValue makes Tables use the number.
    m_goods.push_back(Good{id, "", name, 0, 0, groupId, 0, 0, 0});
    return *this;
}

CShopDatabaseBuilder& CShopDatabaseBuilder::AddGoodWithIdValue(const std::string& idValue,
                                                               const std::string& name,
                                                               int groupId) {
    // The 0 is a placeholder that Tables passes over while idValue is not empty. The value goes
    // into the statement unescaped, so text must bring its own quotes.
    m_goods.push_back(Good{0, idValue, name, 0, 0, groupId, 0, 0, 0});
    return *this;
}

CShopDatabaseBuilder& CShopDatabaseBuilder::DeclareGoodsId(const std::string& declaration) {
    m_goodsIdDeclaration = declaration;
    return *this;
}

CShopDatabaseBuilder& CShopDatabaseBuilder::Sized(Flag value) {
    LastGood().isSized = value;
    return *this;
}

CShopDatabaseBuilder& CShopDatabaseBuilder::Set(Flag value) {
    LastGood().isSet = value;
    return *this;
}

CShopDatabaseBuilder& CShopDatabaseBuilder::Deleted(Flag value) {
    LastGood().isDeleted = value;
    return *this;
}

CShopDatabaseBuilder& CShopDatabaseBuilder::Replicated(Flag value) {
    LastGood().isReplicated = value;
    return *this;
}

CShopDatabaseBuilder& CShopDatabaseBuilder::GoodType(int goodType) {
    LastGood().goodType = goodType;
    return *this;
}

CShopDatabaseBuilder& CShopDatabaseBuilder::AddSetItem(int parentId, int goodId, bool deleted) {
    SideTable("good_set_items")
        .rows.push_back(Row({Number(parentId), Number(goodId), deleted ? "1" : "0"}));
    return *this;
}

CShopDatabaseBuilder& CShopDatabaseBuilder::AddScaleGood(int goodId) {
    SideTable("print_scale_goods").rows.push_back(Row({Number(goodId)}));
    return *this;
}

CShopDatabaseBuilder& CShopDatabaseBuilder::AddProductionItem(int goodId, bool deleted) {
    SideTable("production_items").rows.push_back(Row({Number(goodId), deleted ? "1" : "0"}));
    return *this;
}

CShopDatabaseBuilder& CShopDatabaseBuilder::AddInventory(int goodId) {
    SideTable("inventory").rows.push_back(Row({Number(goodId)}));
    return *this;
}

// Writes one row per store, numbered from 1, with ten times the store number as quantity:
// AddRemainders(101, 2) gives (101, 1, 10) and (101, 2, 20). A count of zero or less adds no rows.
CShopDatabaseBuilder& CShopDatabaseBuilder::AddRemainders(int goodId, int count) {
    Table& table = SideTable("remainders");
    for (int store = 1; store <= count; ++store) {
        table.rows.push_back(Row({Number(goodId), Number(store), Number(10 * store)}));
    }
    return *this;
}

// Numbers the codes from 1 on each call, so good 101 with count 2 gets '101-1' and '101-2', and a
// second call for the same good repeats them.
CShopDatabaseBuilder& CShopDatabaseBuilder::AddCrossCodes(int goodId, int count) {
    Table& table = SideTable("cross_codes");
    for (int code = 1; code <= count; ++code) {
        table.rows.push_back(
            Row({Number(goodId), "'" + Number(goodId) + "-" + Number(code) + "'"}));
    }
    return *this;
}

CShopDatabaseBuilder& CShopDatabaseBuilder::AddSynonyms(int goodId, int count) {
    Table& table = SideTable("good_synonyms");
    for (int synonym = 1; synonym <= count; ++synonym) {
        table.rows.push_back(
            Row({Number(goodId), "'synonym " + Number(goodId) + "-" + Number(synonym) + "'"}));
    }
    return *this;
}

CShopDatabaseBuilder& CShopDatabaseBuilder::SetSetting(const std::string& name,
                                                       const std::string& value) {
    m_settings.emplace_back(name, value);
    return *this;
}

CShopDatabaseBuilder& CShopDatabaseBuilder::OmitTable(const std::string& table) {
    // Takes effect when the statements are rendered, so it may come before or after the calls that
    // add rows to that table.
    m_omitted.insert(table);
    return *this;
}

CShopDatabaseBuilder& CShopDatabaseBuilder::WithoutGoodIdIndexes() {
    m_goodIdIndexes = false;
    return *this;
}

// The dialect is unnamed because both get the same schema. Each index directly follows its own
// table, which must exist by then.
std::vector<std::string> CShopDatabaseBuilder::SchemaStatements(Dialect) const {
    std::vector<std::string> statements;
    for (const TableShape& shape : kTableShapes) {
        if (IsOmitted(shape.name)) {
            continue;
        }
        // The goods' id declaration goes in front of the other columns, matching the id as the
        // first value of each goods row.
        const std::string idColumn =
            std::string(shape.name) == "goods" ? m_goodsIdDeclaration + ", " : std::string();
        statements.push_back(std::string("CREATE TABLE ") + shape.name + " (" + idColumn +
                             shape.columns + ")");
        if (m_goodIdIndexes && shape.indexedColumn != nullptr) {
            statements.push_back(std::string("CREATE INDEX idx_") + shape.name + "_" +
                                 shape.indexedColumn + " ON " + shape.name + " (" +
                                 shape.indexedColumn + ")");
        }
    }
    return statements;
}

// Cuts each table's rows into batches: 1000 rows make three SQLite statements of 400, 400 and 200
// rows, but 1000 Firebird statements. A table without rows gives no statement, as the outer loop
// over its rows never starts.
std::vector<std::string> CShopDatabaseBuilder::RowStatements(Dialect dialect) const {
    const std::size_t rowsPerInsert = dialect == Dialect::SQLite ? kRowsPerInsert : 1;
    std::vector<std::string> statements;
    for (const Table& table : Tables(dialect)) {
        for (std::size_t first = 0; first < table.rows.size(); first += rowsPerInsert) {
            std::string statement = "INSERT INTO " + table.name + " VALUES ";
            for (std::size_t i = first; i < table.rows.size() && i < first + rowsPerInsert; ++i) {
                if (i > first) {
                    statement += ", ";
                }
                statement += table.rows[i];
            }
            statements.push_back(std::move(statement));
        }
    }
    return statements;
}

// Stops at the first failing statement. The tables are created before the transaction begins, so
// the rollback is asked for only when writing a row fails.
bool CShopDatabaseBuilder::ApplyTo(CAbstractDatabase& database, Dialect dialect,
                                   std::string& error) const {
    // Firebird wants its tables committed before rows go into them; each of
    // these statements outside a transaction gets one of its own.
    for (const std::string& statement : SchemaStatements(dialect)) {
        if (!database.Execute(statement, error)) {
            return false;
        }
    }
    if (!database.BeginTransaction(error)) {
        return false;
    }
    for (const std::string& statement : RowStatements(dialect)) {
        if (!database.Execute(statement, error)) {
            // The rollback reports into a separate string so that error keeps the message of the
            // statement that failed.
            std::string ignored;
            database.RollbackTransaction(ignored);
            return false;
        }
    }
    return database.CommitTransaction(error);
}

// The CREATE TABLE statements have no IF NOT EXISTS, so a file that already holds one of these
// tables makes the call fail.
bool CShopDatabaseBuilder::WriteSQLiteFile(const std::string& path, std::string& error) const {
    CSQLiteDatabase database;
    if (!database.Open(path, "", "", error)) {
        return false;
    }
    bool written = ApplyTo(database, Dialect::SQLite, error);
    database.Close();
    return written;
}

// Doubles single quotes for both dialects. For Firebird a semicolon or double quote is spliced in
// by its character code, so "a;b" becomes 'a' || ASCII_CHAR(59) || 'b', and the statement text
// contains neither character.
std::string CShopDatabaseBuilder::Literal(const std::string& text, Dialect dialect) {
    std::string literal = "'";
    for (char c : text) {
        if (c == '\'') {
            literal += "''";
        } else if (dialect == Dialect::Firebird && (c == ';' || c == '"')) {
            literal += "' || ASCII_CHAR(" + Number(static_cast<unsigned char>(c)) + ") || '";
        } else {
            literal += c;
        }
    }
    return literal + "'";
}

// The flag setters go through here, so they need an earlier AddGood or AddGoodWithIdValue. With no
// good there is nothing to return a reference to, and the program ends with a message.
CShopDatabaseBuilder::Good& CShopDatabaseBuilder::LastGood() {
    if (m_goods.empty()) {
        std::cerr << "CShopDatabaseBuilder: a good's flag was set before any AddGood\n";
        std::abort();
    }
    return m_goods.back();
}

// Finds the table by name or appends an empty one, so side tables stand in order of first use.
// Adding a new table can move the others in the vector, so a returned reference must not be kept
// across a call with a new name.
CShopDatabaseBuilder::Table& CShopDatabaseBuilder::SideTable(const std::string& name) {
    for (Table& table : m_sideTables) {
        if (table.name == name) {
            return table;
        }
    }
    m_sideTables.push_back(Table{name, {}});
    return m_sideTables.back();
}

bool CShopDatabaseBuilder::IsOmitted(const std::string& table) const {
    return m_omitted.count(table) != 0;
}

// Gathers groups, goods, side tables and settings in that order, rendering the text for the
// dialect, and drops the omitted tables at the end. It works on copies, so the builder can be
// rendered again, for either dialect.
std::vector<CShopDatabaseBuilder::Table> CShopDatabaseBuilder::Tables(Dialect dialect) const {
    std::vector<Table> tables;
    Table groups{"good_groups", {}};
    for (const Group& group : m_groups) {
        groups.rows.push_back(
            Row({Number(group.id), Literal(group.name, dialect), group.deleted ? "1" : "0"}));
    }
    tables.push_back(std::move(groups));
    Table goods{"goods", {}};
    goods.rows.reserve(m_goods.size());
    for (const Good& good : m_goods) {
        // The order is that of the goods columns: id, name, is_deleted, good_type, group_id,
        // is_sized, is_set, is_replicated.
        goods.rows.push_back(
            Row({good.idValue.empty() ? Number(good.id) : good.idValue, Literal(good.name, dialect),
                 FlagValue(good.isDeleted), Number(good.goodType), Number(good.groupId),
                 FlagValue(good.isSized), FlagValue(good.isSet), FlagValue(good.isReplicated)}));
    }
    tables.push_back(std::move(goods));
    for (const Table& side : m_sideTables) {
        tables.push_back(side);
    }
    Table settings{"settings", {}};
    for (const auto& setting : m_settings) {
        settings.rows.push_back(
            Row({Literal(setting.first, dialect), Literal(setting.second, dialect)}));
    }
    tables.push_back(std::move(settings));

    std::vector<Table> present;
    for (Table& table : tables) {
        if (!IsOmitted(table.name)) {
            present.push_back(std::move(table));
        }
    }
    return present;
}
