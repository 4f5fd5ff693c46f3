/*
 * Measures work on the monotonic clock, takes medians of the times, and makes and removes the
 * temporary folders for a benchmark's files.
 */
#include "bench/logic/BenchTiming.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

double SecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(end - start).count();
}

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0.0;
    }
    // Sorting leaves the middle value, or the two whose mean is taken, at the centre.
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

std::string MakeTemporaryFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp overwrites the six X characters in place, so it needs the string's own writable
    // buffer.
    return ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

void RemoveFolder(const std::string& folder) {
    std::error_code ignored;
    // The error code overload reports a failed removal there instead of throwing.
    std::filesystem::remove_all(folder, ignored);
}
