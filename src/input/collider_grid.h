#pragma once
/// \class hop::ColliderGrid
/// A uniform grid over world boxes (x and y) for point tests: each cell lists, in ascending
/// order, the numbers of the boxes that overlap it, so a point's candidates are its cell's list.
/// The caller numbers the boxes; the touch tracker numbers them in its hit-test order, so the
/// first box of a cell that holds the point is the first in that order. Build sets the grid up
/// over all boxes; Move updates only the cells of one box, Add and Remove file one box under a
/// number or take it out (to renumber a few boxes after a change of order). A box over many cells
/// (a full-screen blocker) is kept in a list of its own, merged into every cell's. Lists keep their
/// storage between builds, so steady use allocates nothing.
#include <vector>

namespace hop {

/// A world box in x and y: a point is inside when min <= p < max on both axes.
struct GridBox {
    float minX;  ///< left edge (inside)
    float minY;  ///< bottom edge (inside)
    float maxX;  ///< right edge (outside)
    float maxY;  ///< top edge (outside)
};

class ColliderGrid {
  public:
    /// Sets the grid up over `boxes[0..count)`, numbered by position.
    void Build(const GridBox* boxes, int count);
    /// Box `id` (of the last Build) moved from `from` to `to`.
    void Move(int id, const GridBox& from, const GridBox& to);
    /// Files box `b` under number `id`, which must not be filed already; the grid keeps the
    /// extent of its last Build (boxes beyond it go to the border cells).
    void Add(int id, const GridBox& b);
    /// Takes number `id`, filed with box `b`, out of the grid.
    void Remove(int id, const GridBox& b);
    /// The boxes listed under (x, y), ascending, until `accept(id)` returns true: that id, else
    /// -1. Only for finite x and y.
    template <class Accept>
    int First(float x, float y, Accept&& accept) const {
        if (cells_.empty()) return -1;
        const std::vector<int>& cell = cells_[CellOf(x, y)];
        auto a = cell.begin(), ae = cell.end();
        auto b = big_.begin(), be = big_.end();
        while (a != ae || b != be) {
            const int id = (b == be || (a != ae && *a < *b)) ? *a++ : *b++;
            if (accept(id)) return id;
        }
        return -1;
    }

  private:
    struct Range {
        int x0, y0, x1, y1;
    };
    /// False for a box that holds no point (NaN, or empty); else its cells, clamped to the grid.
    bool CellsOf(const GridBox& b, Range& r) const;
    int Column(float x) const;
    int Row(float y) const;
    int CellOf(float x, float y) const { return Row(y) * cols_ + Column(x); }
    bool IsBig(const Range& r) const;

    float originX_ = 0, originY_ = 0, invCell_ = 1;
    int cols_ = 0, rows_ = 0;
    std::vector<std::vector<int>> cells_;
    std::vector<int> big_;
};

}  // namespace hop
