#include "ravok/gui/size_constraints.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace ravok {
namespace {

const SizeConstraints kSixScales =
    SizeConstraints::discreteScales({759, 689}, {0.65F, 0.75F, 0.85F, 1.0F, 1.25F, 1.5F});
const SizeConstraints kUnsorted = SizeConstraints::discreteScales({100, 100}, {2, 1, 3});
const SizeConstraints kRange = SizeConstraints::continuousScale({200, 100}, 0.5F, 2);
const SizeConstraints kUnlimited = SizeConstraints::continuousScale({200, 100}, NAN, NAN);
const SizeConstraints kBounds = SizeConstraints::rectangularBounds({150, 60}, {100, 50}, {200, 80});
const SizeConstraints kCrossed = SizeConstraints::rectangularBounds({9, 9}, {50, 9}, {40, 9});
const SizeConstraints kPerAxis =
    SizeConstraints::discreteScalesXY({101, 100}, {1, 1.5F}, {1, 2, 3});

TEST(SizeConstraints, SnapsToTheNearestAndToTheLargestThatFits) {
    const struct {
        const SizeConstraints& constraints;
        GUISize given, nearest, fitting;
    } cases[] = {
        {kSixScales, {493, 448}, {493, 448}, {493, 448}},
        {kSixScales, {569, 517}, {569, 517}, {569, 517}},
        {kSixScales, {700, 700}, {759, 689}, {645, 586}},
        {kSixScales, {800, 700}, {759, 689}, {759, 689}},
        {kSixScales, {1138, 1033}, {1139, 1034}, {949, 861}},
        {kSixScales, {1139, 1034}, {1139, 1034}, {1139, 1034}},
        {kSixScales, {400, 400}, {493, 448}, {493, 448}},
        {kSixScales, {-5, -5}, {493, 448}, {493, 448}},
        {kSixScales, {INT_MAX, INT_MAX}, {1139, 1034}, {1139, 1034}},
        {kUnsorted, {150, 150}, {200, 200}, {100, 100}},  // the first of two equally near
        {kUnsorted, {50, 50}, {100, 100}, {200, 200}},    // none fits: the first in the list
        {kRange, {300, 100}, {250, 125}, {200, 100}},
        {kRange, {10, 10}, {100, 50}, {100, 50}},
        {kRange, {900, 900}, {400, 200}, {400, 200}},
        {kUnlimited, {2000, 2000}, {3000, 1500}, {2000, 1000}},
        {kBounds, {90, 90}, {100, 80}, {100, 80}},
        {kBounds, {123, 55}, {123, 55}, {123, 55}},
        {kCrossed, {45, 1}, {40, 9}, {40, 9}},
        {kPerAxis, {150, 290}, {152, 300}, {101, 200}},
        {kPerAxis, {152, 20}, {152, 100}, {152, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.given.width << " x " << c.given.height);
        EXPECT_EQ(c.constraints.getNearestValidSize(c.given), c.nearest);
        EXPECT_EQ(c.constraints.getMaxSmallerValidSize(c.given), c.fitting);
    }
}

TEST(SizeConstraints, TellsHowItResizes) {
    const struct {
        SizeConstraints constraints;
        bool atAll, horizontally, vertically, keepsAspect;
    } cases[] = {
        {kRange, true, true, true, true},
        {kSixScales, true, true, true, true},
        {SizeConstraints::discreteScales({9, 9}, {1}), false, true, true, false},
        {kBounds, true, true, true, false},
        {kCrossed, true, true, false, false},
        {SizeConstraints::discreteScalesXY({9, 9}, {1}, {1, 2}), true, false, true, false},
        {SizeConstraints::discreteScalesXY({9, 9}, {1}, {1}), false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        EXPECT_EQ(c.constraints.isResizable(), c.atAll);
        EXPECT_EQ(c.constraints.isResizableHorizontally(), c.horizontally);
        EXPECT_EQ(c.constraints.isResizableVertically(), c.vertically);
        EXPECT_EQ(c.constraints.isAspectRatioPreserved(), c.keepsAspect);
    }
}

}  // namespace
}  // namespace ravok
