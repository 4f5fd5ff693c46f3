#pragma once

#include <string>

// The account for the shop database on a Firebird server. Read from the
// environment variables ZOLVAND_FIREBIRD_USER and ZOLVAND_FIREBIRD_PASSWORD;
// an unset variable gives the shop program's standard account, a variable
// set to empty text gives empty text.
std::string GetFirebirdUser();
std::string GetFirebirdPassword();
