#pragma once
/// \class hop::Transform
/// Transform: position, rotation and scale of a GameObject relative to its parent, and the
/// hierarchy. World values (position, rotation, scale, the matrices) are cached: a change of the
/// local values, or of the parent, marks the object and its children stale, and the next read
/// recomputes from the parent's cached values, so a read of an unchanged object is a load.
/// version() changes whenever the world pose may have changed (physics uses it to skip objects
/// that did not move); a TransformWatch (transform_watch.h) is told of the same changes as they
/// happen.
#include <cstdint>
#include <string_view>
#include <vector>

#include "hop/platform/core/component.h"
#include "hop/platform/math/matrix.h"
#include "hop/platform/math/quaternion.h"
#include "hop/platform/math/vector.h"

namespace hop {

/// Self: the object's own axes or its parent's space (Local names the same); World: world axes.
enum class Space { Self, World, Local = Self };

/// Position, rotation and scale of a GameObject, relative to its parent, and its place in the
/// hierarchy. Every object has exactly one; it cannot be disabled.
class TransformWatch;

class Transform : public Component {
  public:
    /// Position relative to the parent.
    Vector3 localPosition() const { return localPosition_; }
    /// Sets the position relative to the parent.
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        Changed();
    }
    /// Rotation relative to the parent.
    Quaternion localRotation() const { return localRotation_; }
    /// Sets the rotation relative to the parent (normalised).
    void SetLocalRotation(Quaternion q) {
        localRotation_ = Quaternion::Normalize(q);
        Changed();
    }
    /// Scale relative to the parent.
    Vector3 localScale() const { return localScale_; }
    /// Sets the scale relative to the parent.
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        Changed();
    }
    /// localRotation as Euler angles in degrees.
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    /// Sets localRotation from Euler angles in degrees.
    void SetLocalEulerAngles(Vector3 e) {
        localRotation_ = Quaternion::Euler(e);
        Changed();
    }

    /// World position.
    Vector3 position() const;
    /// Moves to a world position.
    void SetPosition(Vector3 p);
    /// World rotation.
    Quaternion rotation() const;
    /// Sets the world rotation.
    void SetRotation(Quaternion q);
    /// World rotation as Euler angles in degrees.
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    /// Sets the world rotation from Euler angles in degrees.
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    /// World scale, ignoring skew from rotated parents.
    Vector3 lossyScale() const;

    /// The object's x, y and z axes in world space.
    ///@{
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 forward() const { return rotation() * Vector3::forward(); }
    ///@}

    /// Local to world space.
    Matrix4x4 localToWorldMatrix() const { return WorldMatrix(); }
    /// World to local space.
    Matrix4x4 worldToLocalMatrix() const { return InverseWorldMatrix(); }

    /// Moves by `delta`, along the object's own axes (Self) or the world axes (World).
    void Translate(Vector3 delta, Space relativeTo = Space::Self);
    /// Translate({x, y, z}, relativeTo).
    void Translate(float x, float y, float z, Space relativeTo = Space::Self) {
        Translate({x, y, z}, relativeTo);
    }
    /// Rotates by Euler angles in degrees, about the object's own axes (Self) or the world's.
    void Rotate(Vector3 eulers, Space relativeTo = Space::Self);
    /// Rotates by `degrees` about `axis`, an axis of the object's own space (Self) or the world's.
    void Rotate(Vector3 axis, float degrees, Space relativeTo = Space::Self);
    /// Rotates about the world-space `axis` through `point`, changing position and rotation.
    void RotateAround(Vector3 point, Vector3 axis, float degrees);

    /// A point from local to world space.
    Vector3 TransformPoint(Vector3 p) const { return WorldMatrix().MultiplyPoint3x4(p); }
    /// A point from world to local space.
    Vector3 InverseTransformPoint(Vector3 p) const {
        return InverseWorldMatrix().MultiplyPoint3x4(p);
    }
    /// A direction from local to world space (rotation only).
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    /// A direction from world to local space (rotation only).
    Vector3 InverseTransformDirection(Vector3 d) const {
        return Quaternion::Inverse(rotation()) * d;
    }
    /// A vector from local to world space (rotation and scale).
    Vector3 TransformVector(Vector3 v) const { return WorldMatrix().MultiplyVector(v); }

    /// The parent, or null for a root object.
    Transform* parent() const { return parent_; }
    /// Re-parents; with worldPositionStays the world pose is kept, otherwise the local one.
    void SetParent(Transform* p, bool worldPositionStays = true);
    /// The topmost ancestor (itself for a root object).
    Transform* root();
    /// Number of children.
    int childCount() const { return static_cast<int>(children_.size()); }
    /// Child `i` (0 to childCount() - 1), in sibling order.
    Transform* GetChild(int i) const { return children_[static_cast<std::size_t>(i)]; }
    /// Finds a descendant by relative path ("Panel/Button"), active or not.
    Transform* Find(std::string_view path) const;
    /// Whether `other` is this transform or one of its ancestors.
    bool IsChildOf(const Transform* other) const;
    /// Its index among its parent's children.
    int GetSiblingIndex() const;

    /// Changes whenever the world pose may have changed since it was last read.
    uint32_t version() const { return version_; }

    /// Asks for the cache line(s) a move of the local position touches, for passes that will move
    /// this transform shortly.
    void PrefetchLocalState() const {
        __builtin_prefetch(&valid_, 1);
        __builtin_prefetch(&children_, 1);
    }

    /// Asks for the cache lines a read of the world matrix touches (its valid bits and the
    /// cached matrix), for passes that will read it shortly.
    void PrefetchWorldMatrix() const {
        __builtin_prefetch(&valid_);
        __builtin_prefetch(&world_.m[0][0]);
        __builtin_prefetch(&world_.m[3][3]);
    }

    Transform() { kind_ = Kind::Transform; }
    ~Transform() override;
    void Reflect(FieldVisitor& v) override;

  protected:
    bool CanDisable() const override { return false; }

  private:
    friend class Scene;
    friend class GameObject;
    friend class TransformWatch;
    void DetachFromParent();
    /// Marks the cached world values of this object and its children stale.
    void Changed();
    const Matrix4x4& WorldMatrix() const;
    const Matrix4x4& InverseWorldMatrix() const;

    enum : uint8_t { kMatrix = 1, kInverse = 2, kPosition = 4, kRotation = 8, kScale = 16 };

    /// Cached world values; a bit of valid_ per value. Invariant: when an object has no valid
    /// bit, neither has any object below it, so Changed() stops there.
    /// parent_ fills the component's first cache line; a move of the local position then touches
    /// only the next four members, which share the second with the local rotation.
    Transform* parent_ = nullptr;
    mutable uint8_t valid_ = 0;
    bool watched_ = false;  ///< watches_ is not empty (kept beside valid_, read at every change)
    uint32_t version_ = 0;
    Vector3 localPosition_;
    std::vector<Transform*> children_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    mutable Vector3 worldPosition_;
    mutable Quaternion worldRotation_;
    mutable Vector3 worldScale_;
    mutable Matrix4x4 world_;
    mutable Matrix4x4 inverseWorld_;
    /// The links watching this transform, chained through TransformWatch::next_.
    TransformWatch* watches_ = nullptr;
};

}  // namespace hop
