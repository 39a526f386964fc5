#pragma once
/// \class hop::Rigidbody
/// Rigidbody: puts its object under the physics simulation. Colliders on the object and on its
/// children attach to it; without a Rigidbody a collider is static (see physics.h for the model).
///
/// Box2D works in the x/y plane: the body moves in x and y and turns about z. The object's z
/// position and its rotation about x and y are left as they are.
#include <cstdint>
#include <vector>

#include "hop/platform/core/component.h"
#include "hop/platform/core/flags.h"
#include "hop/platform/math/matrix.h"
#include "hop/platform/math/vector.h"

class b2Body;

namespace hop {

class PhysicsWorld;
class Collider;

/// Flags; combine with |. FreezePositionZ and FreezeRotationX/Y hold trivially in the plane.
enum class RigidbodyConstraints : int32_t {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
template <>
inline constexpr bool kFlagEnum<RigidbodyConstraints> = true;
/// Only the defined flags: the complement of FreezeAll is None.
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<int32_t>(a) & 126);
}
/// True when every flag of `flags` is set in `c`.
constexpr bool HasConstraints(RigidbodyConstraints c, RigidbodyConstraints flags) {
    return (c & flags) == flags;
}

enum class ForceMode {
    Force,           ///< mass * distance / time^2, applied over the next step
    Acceleration,    ///< distance / time^2, applied over the next step whatever the mass
    Impulse,         ///< mass * distance / time, applied at once
    VelocityChange,  ///< distance / time, applied at once whatever the mass
};

class Rigidbody : public Component {
  public:
    /// Settings, read again before every step.
    float mass = 1.0f;
    float drag = 0.0f;          ///< linear damping
    float angularDrag = 0.05f;  ///< angular damping
    float gravityScale = 1.0f;  ///< multiplies gravity for this body
    bool useGravity = true;     ///< false: gravity does not act on it
    bool isKinematic = false;   ///< moved only by its transform; pushes dynamic bodies

    /// Linear velocity in units per second (z is always 0). Setting it wakes the body.
    Vector3 velocity() const;
    /// Sets the linear velocity (z ignored) and wakes the body.
    void SetVelocity(Vector3 v);
    /// Angular velocity in radians per second; only z is simulated.
    Vector3 angularVelocity() const;
    /// Sets the angular velocity (radians per second; only z is simulated).
    void SetAngularVelocity(Vector3 w);

    /// The frozen axes.
    RigidbodyConstraints constraints() const { return constraints_; }
    /// Frozen axes lose their velocity at once and keep their position from then on.
    void SetConstraints(RigidbodyConstraints c);

    /// Applies a force (or impulse, see ForceMode) at the centre of mass; z ignored.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);

    /// The simulated position (x, y, and the transform's z).
    Vector3 position() const;
    /// Whether the simulation has put the body to sleep (at rest).
    bool IsSleeping() const;
    /// Wakes the body.
    void WakeUp();

    /// Where drawing shows the body, as a shift from its transform's position: between the poses
    /// of the last two physics steps, by the share of a step the frame clock has run past the
    /// last one, so motion looks smooth at any frame rate while the game logic keeps the fixed
    /// step. Used only for drawing (DrawMatrix); zero until the body has stepped, and while it is
    /// not simulated.
    Vector3 drawOffset() const;
    /// The matrix `t` is drawn with: its own, shifted by the draw offset of the nearest body on
    /// it or above it.
    static Matrix4x4 DrawMatrix(const Transform& t);

    void Reflect(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // --- used by the physics world ---------------------------------------------------------
    /// Its Box2D body while simulated, else null.
    b2Body* body() const { return body_; }

  private:
    friend class PhysicsWorld;
    friend class Collider;
    void ApplySettings();
    void ApplyMass();
    void PushPose(bool force);
    void PinFrozenAxes();
    /// Writes the stepped pose back to the transform and notes where the step took the body;
    /// returns whether the step moved it in the plane.
    bool PullPose();
    /// Notes where the coming step starts from (after PushPose and PinFrozenAxes).
    void MarkStepStart();
    void ReattachColliders();
    /// The colliders whose fixtures are on this body (or on a trigger carrier riding it).
    void Attach(Collider* c);
    void Detach(Collider* c);

    PhysicsWorld* world_ = nullptr;
    b2Body* body_ = nullptr;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    Vector3 velocity_;  ///< the serialised velocity; the body's own once it exists
    Vector3 angularVelocity_;
    /// What the body was last given, to notice changes made by code.
    float appliedMass_ = -1, appliedDrag_ = -1, appliedAngularDrag_ = -1, appliedGravity_ = -1;
    int appliedKinematic_ = -1;
    Vector3 syncedPosition_;
    float syncedRotation_[4] = {0, 0, 0, 0};
    float syncedAngle_ = 0;
    /// The last rotation PushPose gave the body, and its angle in the plane.
    float pushedRotation_[4] = {0, 0, 0, 0};
    float pushedAngle_ = 0;
    float bodyX_ = 0, bodyY_ = 0;  ///< the body position last pushed or written back
    float pinnedX_ = 0, pinnedY_ = 0;
    /// The body's position before and after the latest step.
    Vector3 stepFrom_, stepTo_;
    uint32_t syncedVersion_ = 0;  ///< the transform's version() when last pushed or written back
    bool movedSincePull_ = true;  ///< whether code moved the body since the last write-back
    uint32_t worldSlot_ = 0;      ///< index in the world's body list
    std::vector<Collider*> colliders_;
};

}  // namespace hop
