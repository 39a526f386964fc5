#include "hop/input/collider_registry.h"

#include <algorithm>
#include <cmath>

#include "hop/input/observer_collider.h"
#include "hop/platform/core/game_object.h"
#include "hop/platform/core/transform.h"

namespace hop {

ColliderRegistry::~ColliderRegistry() {
    while (!watching_.empty()) Detach(*watching_.back());
}

void ColliderRegistry::Detach(ObserverCollider& c) {
    // Swap-remove, so that a scene's teardown stays linear in its colliders.
    const auto at = static_cast<std::size_t>(c.watchIndex_);
    watching_[at] = watching_.back();
    watching_[at]->watchIndex_ = c.watchIndex_;
    watching_.pop_back();
    c.watchIndex_ = -1;
    c.moveWatch_.Watch(nullptr);
    c.registry_ = nullptr;
    c.view_ = -1;
    c.queued_ = false;
}

void ColliderRegistry::Add(ObserverCollider* collider) {
    if (!collider) return;
    for (const auto& c : clients_)
        if (c.get() == collider) return;
    clients_.emplace_back(collider);
    if (!collider->registry_) {
        collider->watchIndex_ = static_cast<int32_t>(watching_.size());
        watching_.push_back(collider);
        collider->registry_ = this;
        collider->moveWatch_.Watch(collider->Trans());
    }
    valid_ = false;
}

void ColliderRegistry::Remove(ObserverCollider* collider) {
    if (!collider) return;
    auto it = std::find_if(clients_.begin(), clients_.end(),
                           [&](const Ref<ObserverCollider>& c) { return c.get() == collider; });
    const bool listed = it != clients_.end();
    if (listed) clients_.erase(it);
    const bool watched = collider->registry_ == this;
    if (watched) Detach(*collider);
    if (!listed && !watched) return;
    // Every view is read again at the next test; until then no move needs listing.
    for (ObserverCollider* c : moved_) c->queued_ = false;
    moved_.clear();
    valid_ = false;
}

void ColliderRegistry::Moved(ObserverCollider& collider) {
    if (!valid_ || collider.queued_) return;  // a rebuild reads everything anyway
    collider.queued_ = true;
    moved_.push_back(&collider);  // within the capacity reserved at the rebuild
}

bool ColliderRegistry::Read(std::size_t i) {
    View& v = views_[i];
    // The world position is read (not only the version) so that the transform reports its next
    // change, its parents' included.
    const Vector3 pos = v.trans->position();
    const Bounds b = v.collider->BoundsAt(pos, v.trans->localScale());
    const Vector3 mn = b.min(), mx = b.max();
    boxes_[i] = {mn.x, mn.y, mx.x, mx.y};
    const bool zChanged = !(v.z == pos.z);
    v.z = pos.z;
    return zChanged;
}

void ColliderRegistry::Rebuild() {
    // Handles that read null belong to colliders destroyed without leaving: they go.
    std::erase_if(clients_, [](const Ref<ObserverCollider>& c) { return !c; });
    moved_.clear();
    views_.clear();
    boxes_.clear();
    unwatched_ = 0;
    for (const Ref<ObserverCollider>& ref : clients_) {
        ObserverCollider* c = ref.get();
        const bool watched = c->registry_ == this;
        if (watched) c->queued_ = false;
        unwatched_ += watched ? 0 : 1;
        views_.push_back({c, c->Trans(), 0, watched});
        boxes_.push_back({});
    }
    for (std::size_t i = 0; i < views_.size(); ++i) Read(i);
    moved_.reserve(clients_.size());  // each collider is listed at most once
    filed_.resize(clients_.size());
    valid_ = true;
    Order(true);
}

void ColliderRegistry::Update() {
    bool zChanged = false;
    for (ObserverCollider* c : moved_) {
        c->queued_ = false;
        const auto i = static_cast<std::size_t>(c->view_);
        const GridBox from = boxes_[i];
        zChanged = Read(i) || zChanged;
        grid_.Move(static_cast<int>(i), from, boxes_[i]);
    }
    moved_.clear();
    if (unwatched_ > 0)
        for (std::size_t i = 0; i < views_.size(); ++i) {
            if (views_[i].watched) continue;
            if (!clients_[i]) {  // destroyed, and it told only the registry it watches
                valid_ = false;
                Rebuild();
                return;
            }
            const GridBox from = boxes_[i];
            zChanged = Read(i) || zChanged;
            grid_.Move(static_cast<int>(i), from, boxes_[i]);
        }
    if (zChanged) Order(false);
}

void ColliderRegistry::Order(bool rebuild) {
    // Insertion sort on z: stable, allocation-free, safe with NaN (it never moves one), and
    // close to linear, as the order rarely changes between tests. The places whose view changed
    // span [lo, hi]; filed_ keeps the box each of them was filed with in the grid.
    const std::size_t n = views_.size();
    std::size_t lo = n, hi = 0;
    auto keep = [&](std::size_t from, std::size_t to) {
        std::copy(boxes_.begin() + static_cast<std::ptrdiff_t>(from),
                  boxes_.begin() + static_cast<std::ptrdiff_t>(to),
                  filed_.begin() + static_cast<std::ptrdiff_t>(from));
    };
    for (std::size_t i = 1; i < n; ++i) {
        const float z = views_[i].z;
        if (!(z < views_[i - 1].z)) continue;
        std::size_t j = i - 1;
        while (j > 0 && z < views_[j - 1].z) --j;
        if (lo == n) {
            keep(j, i + 1);
        } else {
            if (j < lo) keep(j, lo);
            keep(hi + 1, i + 1);
        }
        auto rotate = [&](auto& v) {
            const auto first = v.begin() + static_cast<std::ptrdiff_t>(j);
            const auto last = v.begin() + static_cast<std::ptrdiff_t>(i);
            std::rotate(first, last, last + 1);
        };
        rotate(views_);
        rotate(clients_);
        rotate(boxes_);
        lo = std::min(lo, j);
        hi = i;
    }
    if (lo == n && !rebuild) return;
    // The grid numbers boxes by their place in the order: the places that changed are filed
    // again, or, when they are many, the grid is built afresh.
    const bool many = rebuild || hi - lo + 1 > n / 4 + 8;
    const std::size_t from = many ? 0 : lo, to = many ? n : hi + 1;
    for (std::size_t i = from; i < to; ++i)
        if (views_[i].watched) views_[i].collider->view_ = static_cast<int32_t>(i);
    if (many) {
        grid_.Build(boxes_.data(), static_cast<int>(n));
        return;
    }
    for (std::size_t i = lo; i <= hi; ++i) grid_.Remove(static_cast<int>(i), filed_[i]);
    for (std::size_t i = lo; i <= hi; ++i) grid_.Add(static_cast<int>(i), boxes_[i]);
}

ObserverCollider* ColliderRegistry::First(const Vector3& worldPos, int32_t mask, float& z) {
    if (!valid_)
        Rebuild();
    else if (!moved_.empty() || unwatched_ > 0)
        Update();
    const auto bits = static_cast<uint32_t>(mask);
    auto accept = [&](std::size_t i) {
        const GridBox& b = boxes_[i];
        if (!(b.minX <= worldPos.x && worldPos.x < b.maxX && b.minY <= worldPos.y &&
              worldPos.y < b.maxY))
            return false;
        const ObserverCollider* c = views_[i].collider;
        const int layer = c->gameObject()->layer;
        if (layer < 0 || layer > 31 || ((bits >> layer) & 1u) == 0) return false;
        return c->isActiveAndEnabled();
    };
    // The grid lists a point's boxes in hit-test order, so its first accepted one is the scan's;
    // a point off the finite plane is scanned for.
    int found = -1;
    if (std::isfinite(worldPos.x) && std::isfinite(worldPos.y)) {
        found = grid_.First(worldPos.x, worldPos.y,
                            [&](int i) { return accept(static_cast<std::size_t>(i)); });
    } else {
        for (std::size_t i = 0; i < views_.size() && found < 0; ++i)
            if (accept(i)) found = static_cast<int>(i);
    }
    if (found < 0) return nullptr;
    z = views_[static_cast<std::size_t>(found)].z;
    return views_[static_cast<std::size_t>(found)].collider;
}

}  // namespace hop
