/*
 * Loads the whole database file, notes the pages in which a match of the marker starts, fills them
 * with 0xFF and writes the file back. The pages are gathered before a byte changes, so the search
 * sees the original content.
 */
#include "tests/support/DamagePagesHolding.h"

#include <set>

#include "tests/support/FileBytes.h"

namespace {

const std::size_t kHeaderSize = 100;
const std::size_t kPageSizeOffset = 16;

// The page size of the database header: two bytes, big-endian, 1 for 65536.
std::size_t PageSize(const std::string& bytes) {
    // Bytes 0x10 0x00 give 16 * 256 + 0 = 4096.
    const std::size_t value = static_cast<unsigned char>(bytes[kPageSizeOffset]) * 256u +
                              static_cast<unsigned char>(bytes[kPageSizeOffset + 1]);
    return value == 1 ? 65536 : value;
}

}  // namespace

int DamagePagesHolding(const std::string& path, const std::string& marker) {
    std::string bytes = ReadFileBytes(path);
    if (bytes.size() < kHeaderSize || marker.empty()) {
        return -1;
    }
    const std::size_t pageSize = PageSize(bytes);
    // With whole pages only, each replace below stays inside the file.
    if (pageSize < 512 || bytes.size() % pageSize != 0) {
        return -1;
    }
    // A set, so that a page with several matches counts once.
    std::set<std::size_t> pages;
    for (std::size_t found = bytes.find(marker); found != std::string::npos;
         found = bytes.find(marker, found + 1)) {
        // With 4096-byte pages a match at 9000 lies in page 2, counted from 0.
        if (found >= pageSize) {
            pages.insert(found / pageSize);
        }
    }
    // 0xFF is no page type, so the library reports the page as malformed.
    for (std::size_t page : pages) {
        bytes.replace(page * pageSize, pageSize, pageSize, '\xFF');
    }
    if (!pages.empty() && !WriteFileBytes(path, bytes)) {
        return -1;
    }
    return static_cast<int>(pages.size());
}
