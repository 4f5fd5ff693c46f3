/*
 * Fills a builder with fixed goods in three id ranges: services from 101, goods that a check bars
 * from 201, and plain goods from 301. The result is only a description; the caller turns it into a
 * database.
 */
#include "tools/demoshop/DemoShop.h"

CShopDatabaseBuilder DemoShop() {
    CShopDatabaseBuilder shop;
    shop.AddGroup(1, "Напитки")
        .AddGroup(2, "Бакалея")
        .AddGroup(3, "Услуги мастерской")
        .AddGroup(4, "<Акция>")
        .AddGroup(5, "Старая группа", true);

    // Really services, and free to convert.
    shop.AddGood(101, "Доставка на дом", 3)
        .AddGood(102, "Ремонт обуви", 3)
        .AddGood(103, "Упаковка подарка \"Люкс\"", 3)
        .AddGood(104, "Заточка; ножи и ножницы", 3)
        .AddGood(105, "", 3)
        .AddGood(106, "Установка программ")
        .AddGood(107, "Консультация", 5);
    // Gives each service two remainders, one cross code and one synonym, so there are rows in
    // other tables that refer to it.
    for (int id = 101; id <= 107; ++id) {
        shop.AddRemainders(id, 2).AddCrossCodes(id, 1).AddSynonyms(id, 1);
    }

    // Real goods, each barred by one of the checks.
    shop.AddGood(201, "Футболка", 2).Sized();
    // A flag changes the good added last, so it must follow its own AddGood before another is
    // added.
    shop.AddGood(202, "Подарочный набор", 2).Set();
    shop.AddGood(203, "Сыр весовой", 2);
    shop.AddScaleGood(203);
    shop.AddGood(204, "Кружка из набора", 2);
    shop.AddSetItem(202, 204);
    shop.AddGood(205, "Мука для выпечки", 2);
    shop.AddProductionItem(205);
    shop.AddGood(206, "Батарейка", 2);
    shop.AddInventory(206);

    // Plain goods, some free to convert by mistake.
    shop.AddGood(301, "Чай чёрный", 1)
        .AddGood(302, "Кофе \"Арабика\"", 1)
        .AddGood(303, "Сок яблочный", 1)
        .AddGood(304, "Сахар", 2)
        .AddGood(305, "Товар по акции", 4)
        .AddGood(306, "Пакет")
        .AddGood(307, "Списанный товар", 2)
        .Deleted()
        .AddGood(308, "Доставка (уже услуга)", 3)
        .GoodType(1);
    // Stops at 306: the deleted good 307 and good 308, whose type is 1, get no remainders.
    for (int id = 301; id <= 306; ++id) {
        shop.AddRemainders(id, 3);
    }
    return shop;
}
