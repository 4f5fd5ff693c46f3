#pragma once

// Check 4: the live sets that hold the good ("%d") as a live item. Driven
// from good_set_items and joined to goods on its key, so that its cost
// follows the good's set rows and not the size of the catalogue.
extern const char kSetItemCheckStatement[];
