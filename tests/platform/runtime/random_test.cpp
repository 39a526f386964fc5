// The random source maps its draws onto ranges by its own arithmetic, so every build (the desktop
// and the browser, with different standard libraries) makes the same worlds from a seed.
#include "hop/platform/runtime/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

namespace hop {
namespace {

struct IntRange {
    int lo, hi;
};
struct FloatRange {
    float lo, hi;
};
const IntRange kIntRanges[] = {{0, 1},
                               {0, 2},
                               {0, 10},
                               {-5, 5},
                               {3, 1000003},
                               {-(1 << 30), (1 << 30) + 7},
                               {INT_MIN, INT_MAX}};
const FloatRange kFloatRanges[] = {{0.0f, 1.0f}, {-3.5f, 2.25f}, {0.0f, 1e-6f}, {1e6f, 1e6f + 1}};

// The same numbers on every build: a few draws of seed 7, written down.
TEST(Random, ASeedGivesTheSameNumbersOnEveryBuild) {
    Random::InitState(7);
    std::vector<int> ints;
    for (int i = 0; i < 6; ++i) ints.push_back(Random::Range(0, 100));
    ints.push_back(Random::Range(INT_MIN, INT_MAX));
    std::vector<float> floats;
    for (int i = 0; i < 3; ++i) floats.push_back(Random::Range(-3.5f, 2.25f));
    EXPECT_EQ(ints, (std::vector<int>{7, 22, 77, 31, 43, 97, 959775638}));
    EXPECT_EQ(floats, (std::vector<float>{-0x1.c2c21p-1f, 0x1.0fccep+1f, -0x1.ba9afp+0f}));
}

#ifdef __GLIBCXX__
// The desktop build's worlds are those its standard library's distributions made before.
TEST(Random, MatchesTheDistributionsTheDesktopBuildUsedBefore) {
    for (uint32_t seed : {1u, 12345u, 4000000000u}) {
        Random::InitState(seed);
        std::mt19937 before(seed);
        for (int round = 0; round < 200; ++round) {
            for (const auto& r : kIntRanges)
                ASSERT_EQ(Random::Range(r.lo, r.hi),
                          std::uniform_int_distribution<int>(r.lo, r.hi - 1)(before))
                    << "seed " << seed << " range " << r.lo << ".." << r.hi;
            for (const auto& r : kFloatRanges)
                ASSERT_EQ(Random::Range(r.lo, r.hi),
                          std::uniform_real_distribution<float>(r.lo, r.hi)(before))
                    << "seed " << seed << " range " << r.lo << ".." << r.hi;
        }
    }
}
#endif

TEST(Random, StaysInItsRanges) {
    Random::InitState(99);
    for (int round = 0; round < 2000; ++round) {
        for (const auto& r : kIntRanges) {
            const int v = Random::Range(r.lo, r.hi);
            ASSERT_GE(v, r.lo);
            ASSERT_LT(v, r.hi);
        }
        for (const auto& r : kFloatRanges) {
            const float v = Random::Range(r.lo, r.hi);
            ASSERT_GE(v, r.lo);
            ASSERT_LE(v, r.hi);
        }
    }
    EXPECT_EQ(Random::Range(4, 4), 4);
    EXPECT_EQ(Random::Range(4, 2), 4);
    EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

}  // namespace
}  // namespace hop
