#pragma once

#include <bitset>
#include <cstddef>
#include <vector>

// A set of item identifiers that answers membership for every row of a fill:
// one bit per bucket says at once that most identifiers are not in it, and
// a sorted copy decides the rest.
class CIdentifierSet {
public:
    void Assign(std::vector<int> identifiers);
    bool Contains(int identifier) const;

private:
    static constexpr std::size_t kBuckets = 4096;
    static std::size_t BucketOf(int identifier);

    std::vector<int> m_sorted;
    std::bitset<kBuckets> m_usedBuckets;
};
