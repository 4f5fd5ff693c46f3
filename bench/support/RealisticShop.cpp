/*
 * Builds a two-group catalogue, deriving each good's group and bar from its identifier: odd goods
 * go to group 2, even ones to group 1.
 */
#include "bench/support/RealisticShop.h"

#include <string>

CShopDatabaseBuilder RealisticShop(int goods) {
    CShopDatabaseBuilder shop;
    shop.AddGroup(1, "Бакалея").AddGroup(2, "Напитки");
    shop.SetSetting("DATABASE ID", "").SetSetting("SYNCRO FOLDER", "");
    for (int id = 1; id <= goods; ++id) {
        shop.AddGood(id, "Товар " + std::to_string(id), 1 + id % 2);
        shop.AddRemainders(id, 3).AddCrossCodes(id, 2).AddSynonyms(id, 2);
        if (id % 10 == 0) {
            // The kinds take turns: 10 production, 20 inventory, 30 an item of set 29, 40 scales,
            // then 50 production again.
            switch (id / 10 % 4) {
                case 0:
                    shop.AddScaleGood(id);
                    break;
                case 1:
                    shop.AddProductionItem(id);
                    break;
                case 2:
                    shop.AddInventory(id);
                    break;
                default:
                    shop.AddSetItem(id - 1, id);
                    break;
            }
        }
    }
    return shop;
}
