#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

#include "ravok/core/btree.h"
#include "ravok/core/tim_sort.h"
#include "ravok/core/vec.h"
#include "support/allocation_counter.h"

namespace ravok {
namespace {

TEST(Vec, TriplesWhileSmallThenGrowsSlowerAndNeverShrinks) {
    Vec<int64_t, 64> vec;
    std::vector<size_t> capacities;
    for (int64_t i = 0; i < 1100; ++i) {
        vec.pushBack(i);
        if (capacities.empty() || capacities.back() != vec.capacity()) {
            capacities.push_back(vec.capacity());
            EXPECT_EQ(reinterpret_cast<uintptr_t>(vec.data()) % 64, 0U);
        }
    }
    EXPECT_EQ(capacities, (std::vector<size_t>{3, 12, 39, 120, 363, 1092, 1775}));
    for (int64_t i = 0; i < 1100; ++i) ASSERT_EQ(vec[i], i);

    const support::AllocationCounter allocations;
    vec.clear();
    vec.resize(1775);
    EXPECT_EQ(vec[7], 0);
    EXPECT_EQ(allocations.onThisThread(), 0U);
    vec.pushBack(0);
    EXPECT_EQ(allocations.onThisThread(), 1U);
}

/// The capacity after one append to a full array of `length` elements.
template <class T>
size_t capacityAfterAppendingTo(size_t length) {
    Vec<T> vec;
    vec.reserve(length);
    vec.resize(length);
    vec.pushBack(T{});
    return vec.capacity();
}

struct TwelveBytes {
    uint32_t words[3];
};

// The new length's size in bytes decides: below 4097 the capacity becomes three times the new
// length, from there on length + length / 2 + length / 8.
TEST(Vec, StopsTriplingOnceTheNewLengthTakesMoreThan4096Bytes) {
    const struct {
        size_t elementSize;
        size_t length;  // before the append
        size_t capacity;
    } cases[] = {
        {1, 4095, 12288}, {1, 4096, 4097 + 2048 + 512},  //
        {8, 511, 1536},   {8, 512, 513 + 256 + 64},      //
        {12, 340, 1023},  {12, 341, 342 + 171 + 42},
    };
    for (const auto& c : cases) {
        const size_t capacity = c.elementSize == 1 ? capacityAfterAppendingTo<uint8_t>(c.length)
                                : c.elementSize == 8
                                    ? capacityAfterAppendingTo<uint64_t>(c.length)
                                    : capacityAfterAppendingTo<TwelveBytes>(c.length);
        EXPECT_EQ(capacity, c.capacity) << c.elementSize << " x " << c.length;
    }
}

TEST(Vec, MovesAndRemovesOwningElements) {
    Vec<Owned<int>> vec;
    for (int i = 0; i < 6; ++i) vec.pushBack(mallocNew<int>(i));
    vec.removeAt(1);
    vec.removeUnordered(0);
    vec.removeUnordered(3);
    const Vec<Owned<int>> moved = std::move(vec);
    std::vector<int> values;
    for (const Owned<int>& element : moved) values.push_back(*element);
    EXPECT_EQ(values, (std::vector<int>{5, 2, 3}));
}

using Keyed = std::pair<int, size_t>;  // the key, and where the element stood

/// Rising, falling and random stretches of random lengths, with many equal keys.
std::vector<Keyed> mixedRuns(size_t size, std::mt19937& random) {
    std::vector<Keyed> elements;
    while (elements.size() < size) {
        const int step = static_cast<int>(random() % 3) - 1;
        int key = static_cast<int>(random() % 50);
        for (size_t left = 1 + random() % 200; left > 0 && elements.size() < size; --left) {
            key = step == 0 ? static_cast<int>(random() % 50) : key + (random() % 40 ? step : 0);
            elements.emplace_back(key, elements.size());
        }
    }
    return elements;
}

TEST(TimSort, EqualsTheStandardStableSort) {
    std::mt19937 random(1);
    Vec<Keyed> temporary;
    for (const size_t size : {0, 1, 2, 3, 63, 64, 65, 127, 500, 4096, 30001}) {
        for (int round = 0; round < 8; ++round) {
            std::vector<Keyed> actual = mixedRuns(size, random);
            std::vector<Keyed> expected = actual;
            std::stable_sort(expected.begin(), expected.end(),
                             [](Keyed a, Keyed b) { return a.first < b.first; });
            timSort(std::span(actual), temporary,
                    [](Keyed a, Keyed b) { return a.first - b.first; });
            ASSERT_EQ(actual, expected) << size;
        }
    }
}

TEST(TimSort, TakesOnePassOverASingleRun) {
    std::vector<int> values(1000);
    std::generate(values.begin(), values.end(), [next = 1000]() mutable { return next--; });
    Vec<int> temporary;
    int comparisons = 0;
    timSort(std::span(values), temporary, [&](int a, int b) { return ++comparisons, a - b; });
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    EXPECT_EQ(comparisons, 999);
}

TEST(BTree, AgreesWithTheStandardMap) {
    constexpr int kKeys = 20000;
    std::mt19937 random(2);
    BTree<int, Owned<int>> tree;
    std::map<int, int> expected;
    for (int i = 0; i < kKeys; ++i) {
        const int key = static_cast<int>(random() % kKeys);
        ASSERT_EQ(tree.insert(key, mallocNew<int>(i)), expected.emplace(key, i).second);
    }
    EXPECT_EQ(tree.size(), expected.size());
    for (int key = -1; key <= kKeys; ++key) {
        const Owned<int>* found = tree.find(key);
        ASSERT_EQ(found ? **found : -1, expected.contains(key) ? expected[key] : -1);
    }
    tree.reclaimMemory();
    EXPECT_EQ(tree.find(expected.begin()->first), nullptr);
}

}  // namespace
}  // namespace ravok
