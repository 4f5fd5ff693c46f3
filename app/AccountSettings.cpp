#include "app/AccountSettings.h"

#include <cstdlib>

namespace {

// The shop program's standard account. The password is only ever handed to
// the Firebird client; it is never logged, shown or written.
constexpr char kDefaultFirebirdUser[] = "sysdba";
constexpr char kDefaultFirebirdPassword[] = "quibzelop";

std::string GetEnvironmentOr(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : fallback;
}

}  // namespace

std::string GetFirebirdUser() {
    return GetEnvironmentOr("ZOLVAND_FIREBIRD_USER", kDefaultFirebirdUser);
}

std::string GetFirebirdPassword() {
    return GetEnvironmentOr("ZOLVAND_FIREBIRD_PASSWORD", kDefaultFirebirdPassword);
}
