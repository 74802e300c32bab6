#include <gtest/gtest.h>

#include "ravok/math/box.h"
#include "ravok/math/vector.h"

namespace ravok {
namespace {

TEST(Box, MaximaAreExclusive) {
    const Box box = Box::rectangle(2, 3, 4, 5);
    EXPECT_TRUE(box.contains(2, 3));
    EXPECT_FALSE(box.contains(6, 3));
    EXPECT_FALSE(box.contains(2, 8));
    EXPECT_FALSE(box.intersects(box.translate(4, 0)));
    EXPECT_EQ(box.intersection(box.translate(3, -4)), (Box{5, 3, 6, 4}));
}

TEST(Box, EmptyBoxesHoldNoPixels) {
    const Box box{10, 10, 20, 20};
    const Box apart = box.intersection({30, 0, 40, 5});
    EXPECT_EQ(apart.width(), 0);
    EXPECT_EQ(apart.height(), 0);
    EXPECT_EQ(box.expand(apart), box);
    EXPECT_EQ(Box{}.expand(box), box);
    EXPECT_EQ(box.expand({0, 15, 12, 30}), (Box{0, 10, 20, 30}));
}

TEST(Vector, NormalizesToUnitLength) {
    const Vector3 direction = (Vector3(1, 2, 4) + 2 * Vector3(0.5F, 0.5F, 1)).normalized();
    EXPECT_EQ(direction, Vector3(2.0F / 7, 3.0F / 7, 6.0F / 7));
}

}  // namespace
}  // namespace ravok
