#include <gtest/gtest.h>

#include <random>

#include "support/resize_case.h"

namespace {

class RandomResizes : public testing::TestWithParam<int> {};

TEST_P(RandomResizes, AgreeWithThePlainResampler) {
    std::mt19937 random(GetParam());
    const auto choose = [&](int low, int high) {
        return low + static_cast<int>(random() % (high - low + 1));
    };
    for (int i = 0; i < 500; ++i) {
        support::ResizeCase resize(choose);
        ASSERT_TRUE(resize.run()) << resize.describe();
        ASSERT_EQ(resize.fault(), "") << resize.describe();
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomResizes, testing::Range(0, 8));

}  // namespace
