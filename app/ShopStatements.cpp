/*
 * Keeps the shop.ini keys and the SQL of the program in one place. The window's methods run the
 * fixed statements as they are and pass the others through WithIdentifier, which puts a good's or
 * group's identifier at each "%d". The check statements are asked for a good before its conversion
 * statements join the script.
 */
#include "app/ShopStatements.h"

#include "app/IntToString.h"

const char kSettingsSection[] = "General";
const char kNetworkModeKey[] = "NETWORK MODE";
const char kNetworkModeDefault[] = "0";
const char kServerAddressKey[] = "FIREBIRD SERVER ADDRESS";
const char kServerAddressDefault[] = "localhost";

// The list code reads columns by position, so id must stay first and name second in all three list
// queries.
const char kGroupStatement[] = "SELECT id, name FROM good_groups WHERE is_deleted=0 ORDER BY name";
// Conversion sets good_type to 1, so a converted good no longer appears at the next fill.
const char kAllGoodsStatement[] =
    "SELECT id, name FROM goods WHERE is_deleted=0 AND good_type=0 ORDER BY name";
const char kGoodsOfGroupStatement[] =
    "SELECT id, name FROM goods WHERE is_deleted=0 AND good_type=0 AND group_id=%d ORDER BY name";

// A missing settings row reads as empty text, which counts as no synchronisation.
const char kDatabaseIdStatement[] =
    "SELECT settings_value FROM settings WHERE settings_name='DATABASE ID'";
const char kSyncroFolderStatement[] =
    "SELECT settings_value FROM settings WHERE settings_name='SYNCRO FOLDER'";

const char kSingleRowCheckStatement[] = "SELECT COUNT(*) FROM goods WHERE id=%d";
const char kSizedCheckStatement[] = "SELECT is_sized FROM goods WHERE id=%d";
const char kSetCheckStatement[] = "SELECT is_set FROM goods WHERE id=%d";
const char kScaleCheckStatement[] = "SELECT COUNT(*) FROM print_scale_goods WHERE good_id=%d";
// Driven from good_set_items and joined to goods on its key, so that its cost
// follows the good's set rows and not the size of the catalogue;
// COUNT(DISTINCT) keeps a set that holds the good in several live rows
// counted once.
const char kSetItemCheckStatement[] =
    " SELECT COUNT(DISTINCT goods.id) FROM good_set_items JOIN goods ON goods.id = "
    "good_set_items.parent_id WHERE good_set_items.is_deleted=0 AND good_set_items.good_id=%d "
    "AND goods.is_deleted=0 AND goods.is_set=1";
const char kProductionCheckStatement[] =
    " SELECT COUNT(*) FROM production_items WHERE is_deleted=0 AND good_id=%d";
// Returns the identifier itself, not a count; the check goes by whether a row came back.
const char kInventoryCheckStatement[] = "SELECT good_id FROM inventory WHERE good_id=%d";

// The scripts of several goods are joined end to end, so the closing semicolon must stay.
const char kConversionStatements[] =
    " UPDATE goods SET good_type=1, is_replicated=0 WHERE id=%d; DELETE FROM remainders WHERE "
    "good_id=%d; DELETE FROM cross_codes WHERE good_id=%d; DELETE FROM good_synonyms WHERE "
    "good_id=%d;";

std::string WithIdentifier(std::string_view pattern, int id) {
    const std::string identifier = IntToString(id);
    std::string result;
    // Four is the number of places in the longest user, the conversion script; more would only
    // cost a reallocation.
    result.reserve(pattern.size() + identifier.size() * 4);
    std::size_t start = 0;
    for (std::size_t found = pattern.find("%d"); found != std::string_view::npos;
         found = pattern.find("%d", start)) {
        result.append(pattern, start, found - start);
        result += identifier;
        // Skips both characters of "%d". With "id=%d" and 42, "id=" and "42" are appended and
        // start becomes 5, the pattern's end, where the last append adds nothing.
        start = found + 2;
    }
    result.append(pattern, start, std::string_view::npos);
    return result;
}
