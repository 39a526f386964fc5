/*
 * Keeps the recorded GUI draws in one shared list that DrawTexture appends to, SortedCalls sorts
 * on demand and Clear empties.
 */
#include "hop/platform/render/gui.h"

#include <algorithm>
#include <vector>

namespace hop {
namespace {
struct Calls {
    Calls() { list.reserve(1024); }
    std::vector<GUI::DrawCall> list;
    bool sorted = true;
};
Calls& Recorded() {
    static Calls c;
    return c;
}
}  // namespace

void GUI::DrawTexture(Rect position, Texture* texture) {
    if (!texture) return;
    Calls& c = Recorded();
    c.list.push_back(
        DrawCall{position, Ref<Texture>(texture), color, depth, static_cast<int>(c.list.size())});
    c.sorted = false;
}

const GUI::DrawCall* GUI::SortedCalls(std::size_t& count) {
    Calls& c = Recorded();
    if (!c.sorted) {
        // Back to front: higher depths first; equal depths in call order (later on top).
        std::sort(c.list.begin(), c.list.end(), [](const DrawCall& a, const DrawCall& b) {
            // std::sort is not stable, so order breaks ties: depths 0, 5, 0 come out as orders 1,
            // 0, 2.
            return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
        });
        c.sorted = true;
    }
    count = c.list.size();
    // The pointer is into the list itself, so a later DrawTexture or Clear can invalidate it.
    return c.list.data();
}

std::size_t GUI::callCount() { return Recorded().list.size(); }

void GUI::Clear() {
    Recorded().list.clear();
    Recorded().sorted = true;
}

}  // namespace hop
