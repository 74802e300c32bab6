#include "ravok/gui/box_list.h"

#include <random>

#include "support/allocation_counter.h"
#include "test_elements.h"

namespace ravok {
namespace {

using Boxes = std::vector<Box>;

constexpr int kSide = 32;

/// For each pixel, the number of boxes that hold it.
std::vector<int> coverage(std::span<const Box> boxes) {
    std::vector<int> counts(kSide * kSide);
    for (const Box& box : boxes) {
        for (int y = box.minY; y < box.maxY; ++y) {
            for (int x = box.minX; x < box.maxX; ++x) ++counts[y * kSide + x];
        }
    }
    return counts;
}

Vec<Box> pulled(DirtyRectList& list) {
    Vec<Box> boxes;
    list.pullAllRectangles(boxes);
    return boxes;
}

TEST(DirtyRectList, CutsOlderBoxesAroundTheNewest) {
    DirtyRectList list;
    list.addRect({2, 2, 4, 4});  // swallowed by the next
    list.addRect({0, 0, 10, 10});
    list.addRect({1, 1, 9, 9});      // already covered
    list.addRect({20, 20, 20, 30});  // empty
    list.addRect({5, 5, 15, 15});
    EXPECT_EQ(listOf(pulled(list)), (Boxes{{0, 0, 10, 5}, {0, 5, 5, 10}, {5, 5, 15, 15}}));
    EXPECT_TRUE(pulled(list).empty());
}

TEST(DirtyRectList, NeitherGrowsNorLosesAMarkWhenNobodyEmptiesIt) {
    // Single pixels fill the list, and the lines across them cut its boxes.
    Boxes marks;
    for (int i = 0; i < kSide * kSide; i += 3) {
        marks.push_back(Box::rectangle(i % kSide, i / kSide, 1, 1));
        if (i % 50 == 0) marks.push_back(Box::rectangle(i % kSide, 0, 1, kSide));
    }
    DirtyRectList list;
    const support::AllocationCounter allocations;
    for (const Box& mark : marks) list.addRect(mark);
    EXPECT_EQ(allocations.onThisThread(), 0U);

    const std::vector<int> wanted = coverage(marks);
    const std::vector<int> got = coverage(pulled(list).span());
    for (size_t i = 0; i < got.size(); ++i) {
        ASSERT_TRUE(got[i] == 1 || (got[i] == 0 && wanted[i] == 0)) << i;
    }
}

TEST(BoxList, DisjointFormsCoverEachMarkedPixelOnce) {
    std::mt19937 random(1);
    const auto coordinate = [&] { return static_cast<int>(random() % (kSide + 1)); };
    for (int round = 0; round < 300; ++round) {
        Vec<Box> boxes;
        DirtyRectList list;
        for (int i = 0; i <= round % 24; ++i) {
            list.addRect(boxes.pushBack({coordinate(), coordinate(), coordinate(), coordinate()}));
        }
        std::vector<int> expected = coverage(boxes.span());
        for (int& count : expected) count = std::min(count, 1);

        Vec<Box> disjoint;
        removeOverlappingAreas(boxes, disjoint);
        ASSERT_EQ(coverage(disjoint.span()), expected);
        ASSERT_EQ(coverage(pulled(list).span()), expected);
        for (const Box& box : disjoint) ASSERT_FALSE(box.empty());
    }
}

TEST(BoxList, RemovingOverlapsKeepsTheLaterBoxWhole) {
    Vec<Box> boxes;
    boxes.append(Boxes{{0, 0, 10, 10}, {5, 5, 15, 15}});
    Vec<Box> out;
    removeOverlappingAreas(boxes, out);
    EXPECT_EQ(listOf(out), (Boxes{{5, 5, 15, 15}, {0, 0, 10, 5}, {0, 5, 5, 10}}));
}

TEST(BoxList, TilesRowByRowAndCutsTheLastOnes) {
    Vec<Box> tiles;
    tileAreas(Boxes{{0, 0, 130, 70}, {7, 7, 7, 99}, {3, 80, 9, 90}}, 64, 64, tiles);
    EXPECT_EQ(listOf(tiles), (Boxes{{0, 0, 64, 64},
                                    {64, 0, 128, 64},
                                    {128, 0, 130, 64},
                                    {0, 64, 64, 70},
                                    {64, 64, 128, 70},
                                    {128, 64, 130, 70},
                                    {3, 80, 9, 90}}));
}

}  // namespace
}  // namespace ravok
