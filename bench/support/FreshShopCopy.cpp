/*
 * Replaces the target with a copy of the source and syncs it to disk, returning false as soon as a
 * step fails.
 */
#include "bench/support/FreshShopCopy.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

bool FreshShopCopy(const std::string& from, const std::string& to) {
    std::error_code error;
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
        return false;
    }
    const int file = ::open(to.c_str(), O_RDWR);
    if (file < 0) {
        return false;
    }
    const bool flushed = ::fsync(file) == 0;
    // Closing comes first, so a failed fsync still releases the descriptor.
    return ::close(file) == 0 && flushed;
}
