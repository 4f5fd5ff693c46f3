#pragma once

#include <string>

// Copies the shop file `from` to `to` and flushes the copy to the disk: a
// run's commit syncs the file, and would otherwise write the whole copy too,
// a cost that grows with the catalogue and that no shop's own file carries.
bool FreshShopCopy(const std::string& from, const std::string& to);
