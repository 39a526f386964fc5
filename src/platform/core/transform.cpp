/*
 * Computes world poses lazily up the parent chain and turns world values written by callers into
 * local ones. Setters end in Changed(), which clears the cached values of the object and of
 * descendants holding any; getters refill what was asked for, recursing into the parent. A root's
 * position, rotation and scale are its local ones and bypass the cache. Re-parenting also
 * refreshes the active state.
 */
#include "hop/platform/core/transform.h"

#include <algorithm>

#include "hop/platform/core/game_object.h"
#include "hop/platform/core/lifecycle.h"
#include "hop/platform/core/scene.h"
#include "hop/platform/core/transform_watch.h"

namespace hop {

Transform::~Transform() {
    // A watch may outlive its transform, so each is unlinked and left with a null target; the next
    // one is saved first because the loop clears next_.
    for (TransformWatch* w = watches_; w;) {
        TransformWatch* next = w->next_;
        w->transform_ = nullptr;
        w->next_ = nullptr;
        w = next;
    }
}

void Transform::Changed() {
    ++version_;
    valid_ = 0;
    if (watched_)
        for (TransformWatch* w = watches_; w; w = w->next_) w->TransformChanged();
    // A child with no valid bit is skipped with its subtree, since a read further down would have
    // set a bit on it too. A second move before any read therefore stops here, leaving the
    // children's versions and watches untouched.
    for (Transform* c : children_)
        if (c->valid_) c->Changed();
}

const Matrix4x4& Transform::WorldMatrix() const {
    if (!(valid_ & kMatrix)) {
        const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        world_ = parent_ ? parent_->WorldMatrix() * local : local;
        valid_ |= kMatrix;
    }
    return world_;
}

const Matrix4x4& Transform::InverseWorldMatrix() const {
    if (!(valid_ & kInverse)) {
        inverseWorld_ = WorldMatrix().inverse();
        valid_ |= kInverse;
    }
    return inverseWorld_;
}

Vector3 Transform::position() const {
    if (!parent_) return localPosition_;
    if (!(valid_ & kPosition)) {
        worldPosition_ = parent_->WorldMatrix().MultiplyPoint3x4(localPosition_);
        valid_ |= kPosition;
    }
    return worldPosition_;
}

void Transform::SetPosition(Vector3 p) {
    // Under an unrotated parent at x = 10 with scale 2, world x = 14 becomes local x = 2.
    localPosition_ = parent_ ? parent_->InverseWorldMatrix().MultiplyPoint3x4(p) : p;
    Changed();
}

Quaternion Transform::rotation() const {
    if (!parent_) return localRotation_;
    if (!(valid_ & kRotation)) {
        worldRotation_ = parent_->rotation() * localRotation_;
        valid_ |= kRotation;
    }
    return worldRotation_;
}

void Transform::SetRotation(Quaternion q) {
    q = Quaternion::Normalize(q);
    localRotation_ =
        parent_ ? Quaternion::Normalize(Quaternion::Inverse(parent_->rotation()) * q) : q;
    Changed();
}

Vector3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    if (!(valid_ & kScale)) {
        worldScale_ = Vector3::Scale(parent_->lossyScale(), localScale_);
        valid_ |= kScale;
    }
    return worldScale_;
}

void Transform::Translate(Vector3 delta, Space relativeTo) {
    if (relativeTo == Space::World)
        SetPosition(position() + delta);
    else
        SetPosition(position() + TransformDirection(delta));
}

void Transform::Rotate(Vector3 eulers, Space relativeTo) {
    Quaternion q = Quaternion::Euler(eulers);
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(Vector3 axis, float degrees, Space relativeTo) {
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * Quaternion::AngleAxis(degrees, axis));
    else
        SetRotation(Quaternion::AngleAxis(degrees, axis) * rotation());
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    // Half a turn about y through x = 1 takes an object at x = 3 to x = -1: the offset 2 becomes
    // -2.
    SetPosition(point + q * (position() - point));
    SetRotation(q * rotation());
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
    Changed();
    gameObject()->RefreshActiveInHierarchy();
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    if (p == parent_ || p == this || (p && p->IsChildOf(this))) return;
    // Read before detaching, because these values depend on the old parent.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    bool wasActive = gameObject()->activeInHierarchy();
    DetachFromParent();
    parent_ = p;
    if (p) p->children_.push_back(this);
    Changed();
    gameObject()->RefreshActiveInHierarchy();
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = p ? p->lossyScale() : Vector3::one();
        // World scale 6 under a parent of scale 2 gives local 3; where the parent's scale is 0 the
        // world value is stored undivided.
        localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                       ps.z != 0 ? ws.z / ps.z : ws.z};
        Changed();
    }
    GameObject* go = gameObject();
    bool nowActive = go->activeInHierarchy();
    // Detaching may already have changed the active state, so the state from before it is compared
    // with the final one, and an unchanged result sends no notice from here.
    if (wasActive != nowActive && go->scene())
        Lifecycle::OnActiveChanged(*go->scene(), *go, nowActive);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view seg = path.substr(0, slash);
        const Transform* next = nullptr;
        // The first live child of that name is taken without backtracking: with two children "A",
        // "A/B" is sought under the first only.
        for (Transform* c : t->children_)
            if (!c->gameObject()->destroyed() && c->gameObject()->name == seg) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t == this ? nullptr : t);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& sib = parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void TransformWatch::Watch(Transform* t) {
    if (t == transform_) return;
    if (Transform* old = transform_) {
        // Walks the address of each link, so the head and a middle entry are unlinked alike; this
        // relies on the watch being in its old target's list.
        TransformWatch** link = &old->watches_;
        while (*link != this) link = &(*link)->next_;
        *link = next_;
        old->watched_ = old->watches_ != nullptr;
    }
    transform_ = t;
    next_ = nullptr;
    if (t) {
        next_ = t->watches_;
        t->watches_ = this;
        t->watched_ = true;
    }
}

void Transform::Reflect(FieldVisitor&) {
    // Position, rotation and scale are object-level keys of scene files, not component fields.
}

}  // namespace hop
