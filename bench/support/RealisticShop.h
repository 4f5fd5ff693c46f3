#pragma once

#include "tools/demoshop/CShopDatabaseBuilder.h"

// `goods` goods in two groups, each with stock in three stores, two cross
// codes and two synonyms; every tenth one barred somehow (scales, production,
// inventory, a set's item), none of which the conversion benchmarks choose.
CShopDatabaseBuilder RealisticShop(int goods);
