#pragma once

#include "tools/demoshop/CShopDatabaseBuilder.h"

// A small shop for trying the tool by hand: Cyrillic names, a name with double
// quotes, one with a semicolon, an empty one; live and deleted groups, a group
// whose name begins with "<", goods without a group, and goods that each of
// the six checks bars.
CShopDatabaseBuilder DemoShop();
