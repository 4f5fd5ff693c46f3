#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

class CAbstractDatabase;

// Builds a shop database with the tables and columns the conversion tool
// relies on, for tests, benchmarks and the demonstration. Rows are collected
// by fluent calls and rendered as SQL; ApplyTo sends them through any
// connection. Names are Windows-1251 and are written as string literals; these
// are shops of our own, never the tool's statements.
//
//   CShopDatabaseBuilder shop;
//   shop.AddGroup(1, "Напитки").AddGood(10, "Чай", 1).Sized();
class CShopDatabaseBuilder {
public:
    // SQLite takes many rows in one INSERT; Firebird takes one row a statement,
    // and its script splitter must meet no semicolon or double quote.
    enum class Dialect { SQLite, Firebird };
    // An absent flag is stored as NULL.
    using Flag = std::optional<int>;

    CShopDatabaseBuilder& AddGroup(int id, const std::string& name, bool deleted = false);
    // A live good (good_type 0) with every flag 0; -1 is "no group".
    CShopDatabaseBuilder& AddGood(int id, const std::string& name, int groupId = -1);
    // The same with its identifier written as this SQL value (4294967297,
    // '12abc', 3.7, NULL), for a goods table whose id column takes it.
    CShopDatabaseBuilder& AddGoodWithIdValue(const std::string& idValue, const std::string& name,
                                             int groupId = -1);
    // Declares the id column of goods so (default "id INTEGER NOT NULL PRIMARY
    // KEY"); "id INTEGER" lets two rows share an identifier.
    CShopDatabaseBuilder& DeclareGoodsId(const std::string& declaration);
    // These change the good added last.
    CShopDatabaseBuilder& Sized(Flag value = 1);
    CShopDatabaseBuilder& Set(Flag value = 1);
    CShopDatabaseBuilder& Deleted(Flag value = 1);
    CShopDatabaseBuilder& Replicated(Flag value = 1);
    CShopDatabaseBuilder& GoodType(int goodType);

    CShopDatabaseBuilder& AddSetItem(int parentId, int goodId, bool deleted = false);
    CShopDatabaseBuilder& AddScaleGood(int goodId);
    CShopDatabaseBuilder& AddProductionItem(int goodId, bool deleted = false);
    CShopDatabaseBuilder& AddInventory(int goodId);
    CShopDatabaseBuilder& AddRemainders(int goodId, int count);
    CShopDatabaseBuilder& AddCrossCodes(int goodId, int count);
    CShopDatabaseBuilder& AddSynonyms(int goodId, int count);
    CShopDatabaseBuilder& SetSetting(const std::string& name, const std::string& value);
    // Leaves the table out of the database altogether.
    CShopDatabaseBuilder& OmitTable(const std::string& table);
    // Tables with their primary keys only, without the indexes on good_id.
    CShopDatabaseBuilder& WithoutGoodIdIndexes();

    // Table creation (with indexes on good_id, as a shop database has them).
    std::vector<std::string> SchemaStatements(Dialect dialect) const;
    std::vector<std::string> RowStatements(Dialect dialect) const;

    // Creates the tables, then writes every row in one transaction.
    bool ApplyTo(CAbstractDatabase& database, Dialect dialect, std::string& error) const;
    // Creates (or adds to) an SQLite file at `path`.
    bool WriteSQLiteFile(const std::string& path, std::string& error) const;

    // The name as an SQL string literal.
    static std::string Literal(const std::string& text, Dialect dialect);

private:
    struct Good {
        int id;
        // The id as SQL, in place of `id` when not empty.
        std::string idValue;
        std::string name;
        Flag isDeleted;
        int goodType;
        int groupId;
        Flag isSized;
        Flag isSet;
        Flag isReplicated;
    };
    struct Group {
        int id;
        std::string name;
        bool deleted;
    };
    struct Table {
        std::string name;
        // Each row's values, already rendered as SQL.
        std::vector<std::string> rows;
    };

    Good& LastGood();
    Table& SideTable(const std::string& name);
    bool IsOmitted(const std::string& table) const;
    std::vector<Table> Tables(Dialect dialect) const;

    std::vector<Group> m_groups;
    std::vector<Good> m_goods;
    std::vector<Table> m_sideTables;
    std::vector<std::pair<std::string, std::string>> m_settings;
    std::set<std::string> m_omitted;
    std::string m_goodsIdDeclaration = "id INTEGER NOT NULL PRIMARY KEY";
    bool m_goodIdIndexes = true;
};
