/*
 * Sorts boxes into the cells of a uniform grid so that a point lookup reads one cell's list and
 * the list of big boxes. Build chooses the extent and cell size, then files the boxes through Add;
 * Move is a Remove and an Add unless the cells stay the same. Filing and removal both derive the
 * cells from the box, so Remove must be given the box that was filed, under the same grid, to find
 * its entries.
 */
#include "hop/input/collider_grid.h"

#include <algorithm>
#include <cmath>

namespace hop {
namespace {
// A box over more cells than this is listed apart (checked for every point) rather than in each.
constexpr int kMaxCellsPerBox = 16;

void InsertSorted(std::vector<int>& list, int id) {
    list.insert(std::lower_bound(list.begin(), list.end(), id), id);
}
void EraseSorted(std::vector<int>& list, int id) {
    auto it = std::lower_bound(list.begin(), list.end(), id);
    // A number that is not in the list is left alone.
    if (it != list.end() && *it == id) list.erase(it);
}
bool Finite(const GridBox& b) {
    return std::isfinite(b.minX) && std::isfinite(b.minY) && std::isfinite(b.maxX) &&
           std::isfinite(b.maxY);
}
}  // namespace

int ColliderGrid::Column(float x) const {
    const float f = (x - originX_) * invCell_;
    // The negated test also sends NaN to column 0, before the cast to int, which is undefined for
    // it.
    if (!(f > 0)) return 0;
    // Large and infinite values are caught while still floats, so the cast only sees values that
    // fit.
    return f >= static_cast<float>(cols_ - 1) ? cols_ - 1 : static_cast<int>(f);
}

int ColliderGrid::Row(float y) const {
    const float f = (y - originY_) * invCell_;
    if (!(f > 0)) return 0;
    return f >= static_cast<float>(rows_ - 1) ? rows_ - 1 : static_cast<int>(f);
}

bool ColliderGrid::CellsOf(const GridBox& b, Range& r) const {
    // Comparisons with NaN fail: such a box (or an empty one) holds no point.
    if (!(b.minX < b.maxX) || !(b.minY < b.maxY)) return false;
    r = {Column(b.minX), Row(b.minY), Column(b.maxX), Row(b.maxY)};
    return true;
}

bool ColliderGrid::IsBig(const Range& r) const {
    // A range of 4 by 4 cells counts 16 and is listed per cell; 5 by 4 counts 20 and goes to the
    // big list.
    return (r.x1 - r.x0 + 1) * (r.y1 - r.y0 + 1) > kMaxCellsPerBox;
}

void ColliderGrid::Build(const GridBox* boxes, int count) {
    for (auto& c : cells_) c.clear();
    big_.clear();
    // The grid spans the finite boxes; its cells are about as large as a box, and about as many
    // as there are boxes.
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0, sizes = 0;
    int finite = 0;
    for (int i = 0; i < count; ++i) {
        const GridBox& b = boxes[i];
        if (!Finite(b) || !(b.minX < b.maxX) || !(b.minY < b.maxY)) continue;
        if (finite == 0) x0 = b.minX, y0 = b.minY, x1 = b.maxX, y1 = b.maxY;
        x0 = std::min(x0, b.minX), y0 = std::min(y0, b.minY);
        x1 = std::max(x1, b.maxX), y1 = std::max(y1, b.maxY);
        sizes += std::max(b.maxX - b.minX, b.maxY - b.minY);
        ++finite;
    }
    float cell = 1;
    if (finite > 0) {
        const float area = std::max((x1 - x0) * (y1 - y0), 1e-12f);
        // Four unit boxes spread over a 10 by 10 area give sqrt(100 / 4) = 5 against a mean side
        // of 1, so the cell is 5.
        cell = std::max(std::sqrt(area / static_cast<float>(finite)),
                        sizes / static_cast<float>(finite));
        if (!(cell > 0) || !std::isfinite(cell)) cell = 1;
    }
    originX_ = x0, originY_ = y0, invCell_ = 1 / cell;
    auto cellsAlong = [&](float extent) {
        // The extra cell takes the far edge: an extent of 10 with cells of 5 gives 3.
        const float n = std::floor(extent / cell) + 1;
        return n > 4096 ? 4096 : static_cast<int>(n);
    };
    cols_ = cellsAlong(x1 - x0), rows_ = cellsAlong(y1 - y0);
    cells_.resize(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_));
    // Boxes with an infinite edge did not shape the extent but are still filed, in cells clamped
    // to the border.
    for (int i = 0; i < count; ++i) Add(i, boxes[i]);
}

void ColliderGrid::Add(int id, const GridBox& b) {
    Range r;
    if (cells_.empty() || !CellsOf(b, r)) return;
    if (IsBig(r)) {
        InsertSorted(big_, id);
        return;
    }
    for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x) InsertSorted(cells_[y * cols_ + x], id);
}

void ColliderGrid::Remove(int id, const GridBox& b) {
    Range r;
    if (cells_.empty() || !CellsOf(b, r)) return;
    if (IsBig(r)) {
        EraseSorted(big_, id);
        return;
    }
    for (int y = r.y0; y <= r.y1; ++y)
        for (int x = r.x0; x <= r.x1; ++x) EraseSorted(cells_[y * cols_ + x], id);
}

void ColliderGrid::Move(int id, const GridBox& from, const GridBox& to) {
    if (cells_.empty()) return;
    Range a{}, b{};
    const bool hadCells = CellsOf(from, a), hasCells = CellsOf(to, b);
    if (hadCells && hasCells && !IsBig(a) && !IsBig(b) && a.x0 == b.x0 && a.y0 == b.y0 &&
        a.x1 == b.x1 && a.y1 == b.y1)
        return;  // the same cells
    Remove(id, from);
    Add(id, to);
}

}  // namespace hop
