#include "app/CIdentifierSet.h"

#include <algorithm>
#include <utility>

void CIdentifierSet::Assign(std::vector<int> identifiers) {
    m_sorted = std::move(identifiers);
    std::sort(m_sorted.begin(), m_sorted.end());
    m_usedBuckets.reset();
    for (int identifier : m_sorted) {
        m_usedBuckets.set(BucketOf(identifier));
    }
}

bool CIdentifierSet::Contains(int identifier) const {
    if (!m_usedBuckets.test(BucketOf(identifier))) {
        return false;
    }
    // The identifiers of a fill come in the order of the names, that is in
    // no order at all: a search that branched on each comparison would guess
    // wrong at about every other step, so this one only moves a pointer.
    const int* lastNotAbove = m_sorted.data();
    for (std::size_t count = m_sorted.size(); count > 1;) {
        const std::size_t half = count / 2;
        lastNotAbove = lastNotAbove[half] <= identifier ? lastNotAbove + half : lastNotAbove;
        count -= half;
    }
    return *lastNotAbove == identifier;
}

std::size_t CIdentifierSet::BucketOf(int identifier) {
    return static_cast<unsigned>(identifier) % kBuckets;
}
