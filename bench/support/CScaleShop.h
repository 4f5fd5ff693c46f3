#pragma once

#include <string>
#include <vector>

#include "tools/demoshop/CShopDatabaseBuilder.h"

// A shop catalogue of a given size with the side rows of a real shop: three
// remainders, two cross codes and two synonyms a good; every hundredth good
// a set of three live items and one deleted one; production, inventory and
// scale rows for a few thousand goods in 100,000. Only goods whose identifier
// is not a multiple of ten are free of every bar; the runs choose those.
// The same shape renders as builder rows (SQLite) or as an isql script that
// makes the rows on the server (Firebird, where one INSERT a row over the
// network would take minutes).
class CScaleShop {
public:
    explicit CScaleShop(int goods) : m_goods(goods) {}

    int Goods() const { return m_goods; }
    // `sideRows` false gives the goods alone, for fills.
    CShopDatabaseBuilder Builder(bool goodIdIndexes = true, bool sideRows = true) const;
    // For isql -i: the tables, then every row made by one EXECUTE BLOCK, committed.
    std::string FirebirdScript(bool goodIdIndexes = true) const;
    // `count` goods free of every bar, spread evenly over the catalogue.
    std::vector<int> ChosenGoods(int count) const;
    // The name the SQLite rendering gives; Firebird's is the same in Latin letters.
    static std::string GoodName(int id);

private:
    int m_goods;
};
