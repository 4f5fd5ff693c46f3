/*
 * Packs the login into the tagged binary form that a Firebird attachment takes: user "ab" and
 * password "xyz" give 1, 28, 2, a, b, 29, 3, x, y, z, which is 5 + 2 + 3 = 10 bytes.
 */
#include "db/firebird/BuildDatabaseParameterBuffer.h"

namespace {

const std::size_t kBufferSize = 256;
const std::size_t kClusterOverhead = 5;  // version byte, two tags, two lengths
const char kVersion1 = 1;                // isc_dpb_version1
const char kUserName = 28;               // isc_dpb_user_name
const char kPassword = 29;               // isc_dpb_password

void AppendCluster(std::string& buffer, char tag, const std::string& value) {
    buffer += tag;
    // The length is a single byte, so the value must not exceed 255 bytes; the caller checks that.
    buffer += static_cast<char>(static_cast<unsigned char>(value.size()));
    buffer += value;
}

}  // namespace

bool BuildDatabaseParameterBuffer(const std::string& user, const std::string& password,
                                  std::string& buffer, std::string& error) {
    // Together the two may take 256 - 5 = 251 bytes.
    if (user.size() > 255 || password.size() > 255 ||
        user.size() + password.size() > kBufferSize - kClusterOverhead) {
        error = "User name and password are too long";
        return false;
    }
    buffer.clear();
    buffer += kVersion1;
    AppendCluster(buffer, kUserName, user);
    AppendCluster(buffer, kPassword, password);
    return true;
}
