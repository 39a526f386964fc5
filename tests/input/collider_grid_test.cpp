// The grid's point test finds what a scan of every box in order finds: the first box (by number)
// that holds the point and is accepted, with boxes moved, boxes over the whole plane, empty or
// NaN boxes, and points off the grid.
#include "hop/input/collider_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace hop::test {
namespace {

bool Holds(const GridBox& b, float x, float y) {
    return b.minX <= x && x < b.maxX && b.minY <= y && y < b.maxY;
}
int Scan(const std::vector<GridBox>& boxes, float x, float y, int skip) {
    for (int i = 0; i < static_cast<int>(boxes.size()); ++i)
        if (i % 5 != skip && Holds(boxes[static_cast<std::size_t>(i)], x, y)) return i;
    return -1;
}

TEST(ColliderGridTest, FirstHitIsTheScansBeforeAndAfterMoves) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-10, 10), size(0.05f, 2);
    auto randomBox = [&] {
        const float x = pos(rng), y = pos(rng);
        return GridBox{x, y, x + size(rng), y + size(rng)};
    };
    const float nan = std::numeric_limits<float>::quiet_NaN(),
                inf = std::numeric_limits<float>::infinity();
    std::vector<GridBox> boxes;
    for (int i = 0; i < 600; ++i) boxes.push_back(randomBox());
    boxes[3] = {-20, -20, 20, 20};                         // over everything
    boxes[40] = {-inf, 0, inf, 1};                         // a band across the plane
    boxes[41] = {nan, 0, 1, 1};                            // holds nothing
    boxes[42] = {2, 2, 2, 3};                              // empty
    boxes[43] = {0.5f, 0.5f, 0.5f + 1e-6f, 0.5f + 1e-6f};  // tiny
    ColliderGrid grid;
    grid.Build(boxes.data(), static_cast<int>(boxes.size()));
    // The grid gives candidates; the caller tests the point. Every fifth box (number % 5 ==
    // skip) is refused as well, as an inactive or masked-out collider is.
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        std::uniform_real_distribution<float> anywhere(-25, 25);
        for (int k = 0; k < 3000; ++k) {
            const float x = k == 0 ? 0.5f : anywhere(rng), y = k == 0 ? 0.5f : anywhere(rng);
            const int skip = k % 6;  // 5: none refused
            const int got = grid.First(x, y, [&](int id) {
                return id % 5 != skip && Holds(boxes[static_cast<std::size_t>(id)], x, y);
            });
            ASSERT_EQ(got, Scan(boxes, x, y, skip)) << "at " << x << "," << y;
        }
    };
    check("built");
    for (int i = 0; i < 600; i += 3) {
        GridBox to = randomBox();
        if (i % 60 == 0) to = {100, 100, 101, 101};  // far off the grid
        if (i % 90 == 0) to = {-30, -30, 30, 30};    // grown over everything
        if (i == 3) to = randomBox();                // the big one shrinks
        grid.Move(i, boxes[static_cast<std::size_t>(i)], to);
        boxes[static_cast<std::size_t>(i)] = to;
    }
    check("moved");
    grid.Build(boxes.data(), static_cast<int>(boxes.size()));
    check("rebuilt");
    // Nothing to test against.
    grid.Build(nullptr, 0);
    EXPECT_EQ(grid.First(0, 0, [](int) { return true; }), -1);
}

}  // namespace
}  // namespace hop::test
