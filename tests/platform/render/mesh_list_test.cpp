// MeshList: a mesh's list that keeps a quad's values inside itself and reads like std::vector.
#include "hop/platform/render/mesh_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/alloc_counter.h"
#include "hop/platform/render/mesh.h"

namespace hop::test {
namespace {

using Ints = MeshList<int, 4>;

TEST(MeshListTest, KeepsItsValuesWhileGrowingPastItsOwnRoomAndBack) {
    Ints a;
    std::vector<int> want;
    for (int i = 0; i < 11; ++i) {
        a.push_back(a.empty() ? i : a.back() + i);  // the value read from the list itself
        want.push_back(want.empty() ? i : want.back() + i);
        ASSERT_EQ(a, want) << "after " << i + 1;
    }
    Ints copy = a, moved = std::move(copy);
    EXPECT_EQ(moved, want);
    EXPECT_TRUE(copy.empty());
    moved.assign(moved.begin() + 7, moved.end());  // a range of the list itself
    EXPECT_EQ(moved, (std::vector<int>(want.begin() + 7, want.end())));
    moved.insert(moved.begin() + 1, {-1, -2});
    moved.insert(moved.end(), moved.begin(), moved.begin() + 2);
    EXPECT_EQ(moved, (std::vector<int>{want[7], -1, -2, want[8], want[9], want[10], want[7], -1}));
    moved.resize(2);
    moved.resize(3, 5);
    const std::vector<int> asVector = moved;
    EXPECT_EQ(asVector, (std::vector<int>{want[7], -1, 5}));
    moved = {1, 2};
    EXPECT_EQ(moved, (std::vector<int>{1, 2}));
    EXPECT_NE(moved, (std::vector<int>{1, 2, 3}));
}

TEST(MeshListTest, AQuadMeshHoldsItsListsInItsOwnBytes) {
    const auto m = Mesh::Quad();
    const auto* lo = reinterpret_cast<const char*>(m.get());
    const auto* hi = lo + sizeof(Mesh);
    auto inside = [&](const void* p) {
        return static_cast<const char*>(p) >= lo && static_cast<const char*>(p) < hi;
    };
    EXPECT_TRUE(inside(m->vertices.data()));
    EXPECT_TRUE(inside(m->uv.data()));
    EXPECT_TRUE(inside(m->triangles.data()));
    EXPECT_TRUE(inside(m->colors.data()));
    // Rewriting a quad in place, and copying one mesh's quad into another, allocate nothing.
    Mesh other;
    AllocCounter count;
    other.vertices = m->vertices;
    other.uv = m->uv;
    other.SetTriangles(m->triangles.data(), m->triangles.size());
    EXPECT_EQ(count.allocations(), 0u);
    EXPECT_EQ(other.vertices, m->vertices);
}

}  // namespace
}  // namespace hop::test
