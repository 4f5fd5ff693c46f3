#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <vector>

#include "app/CIdentifierSet.h"

namespace {

bool InList(const std::vector<int>& list, int id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Every member, its neighbours, the ends of int and the identifiers that
// share a member's bucket, answered as a scan of the list would.
void ExpectAnswersAsAScan(const std::vector<int>& list) {
    CIdentifierSet set;
    set.Assign(list);
    std::vector<int> probes = {0, 1, -1, INT_MIN, INT_MAX, 4096, -4096};
    for (int id : list) {
        for (long long probe : {id - 4096LL, id - 1LL, id + 0LL, id + 1LL, id + 4096LL}) {
            if (probe >= INT_MIN && probe <= INT_MAX) {
                probes.push_back(static_cast<int>(probe));
            }
        }
    }
    for (int probe : probes) {
        EXPECT_EQ(set.Contains(probe), InList(list, probe)) << "identifier " << probe;
    }
}

}  // namespace

TEST(IdentifierSetTest, AnswersAsAScanOfTheList) {
    const std::vector<std::vector<int>> lists = {
        {},
        {0},
        {7},
        {INT_MIN},
        {INT_MAX},
        {INT_MIN, INT_MAX},
        {5, 5, 5},
        {3, 1, 2},
        {-1, 4095, 4096, 8191, -4097},
        {10, 4106, 8202, 12298},
    };
    for (const std::vector<int>& list : lists) {
        ExpectAnswersAsAScan(list);
    }
}

TEST(IdentifierSetTest, AnswersAsAScanForSeededRandomLists) {
    std::mt19937 random(20261218);
    for (int round = 0; round < 200; ++round) {
        std::uniform_int_distribution<int> size(0, 300);
        std::uniform_int_distribution<int> id(round % 2 == 0 ? -5000 : INT_MIN,
                                              round % 2 == 0 ? 5000 : INT_MAX);
        std::vector<int> list(static_cast<std::size_t>(size(random)));
        for (int& value : list) {
            value = id(random);
        }
        ExpectAnswersAsAScan(list);
    }
}

TEST(IdentifierSetTest, AssignReplacesTheWholeSet) {
    CIdentifierSet set;
    set.Assign({1, 2, 3});
    set.Assign({4});
    EXPECT_FALSE(set.Contains(1));
    EXPECT_TRUE(set.Contains(4));
    set.Assign({});
    EXPECT_FALSE(set.Contains(4));
}
