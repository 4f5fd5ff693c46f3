#include "app/SetItemCheckStatement.h"

// COUNT(DISTINCT) keeps a set that holds the good in several live rows counted once.
const char kSetItemCheckStatement[] =
    " SELECT COUNT(DISTINCT goods.id) FROM good_set_items JOIN goods ON goods.id = "
    "good_set_items.parent_id WHERE good_set_items.is_deleted=0 AND good_set_items.good_id=%d "
    "AND goods.is_deleted=0 AND goods.is_set=1";
