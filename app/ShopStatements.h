#pragma once

#include <string>
#include <string_view>

// Everything the tool reads from the shop program's settings file and sends
// to the shop database, in one place. "%d" stands for an identifier, which
// WithIdentifier writes in.

// shop.ini, section kSettingsSection: the key and the value taken when the
// key is missing.
extern const char kSettingsSection[];
extern const char kNetworkModeKey[];
extern const char kNetworkModeDefault[];
extern const char kServerAddressKey[];
extern const char kServerAddressDefault[];

// Catalogue lists: the live groups, the live goods of every group, and those
// of one group ("%d"). Each row is (id, name), ordered by name.
extern const char kGroupStatement[];
extern const char kAllGoodsStatement[];
extern const char kGoodsOfGroupStatement[];

// The shop's synchronisation settings, read before a run.
extern const char kDatabaseIdStatement[];
extern const char kSyncroFolderStatement[];

// Eligibility of the good "%d": first how many goods rows hold it, then the
// six conditions that bar it.
extern const char kSingleRowCheckStatement[];
extern const char kSizedCheckStatement[];
extern const char kSetCheckStatement[];
extern const char kScaleCheckStatement[];
extern const char kSetItemCheckStatement[];
extern const char kProductionCheckStatement[];
extern const char kInventoryCheckStatement[];

// The conversion of the good "%d" into a service.
extern const char kConversionStatements[];

// `pattern` with each "%d" replaced by the identifier in signed decimal.
std::string WithIdentifier(std::string_view pattern, int id);
