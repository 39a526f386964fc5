#pragma once
/// \class hop::ColliderRegistry
/// ColliderRegistry: the touch tracker's registry of touchable colliders and its hit test over
/// them. It keeps, for each registered collider, its object's world z and world box (a "view"),
/// the views in hit-test order (by world z, smallest first; equal z keep their order) and a
/// uniform grid over the boxes (ColliderGrid), so that a point test looks only at the colliders
/// whose boxes cover the point's cell.
///
/// Nothing is re-read on a guess: a registered collider tells the registry when its transform
/// moves (a TransformWatch) and when its box settings change, and the registry keeps a list of
/// those. A hit test re-reads the listed views, moves their boxes in the grid and restores the
/// order; a change to the registry itself (a collider added or removed) rebuilds every view at
/// the next test. A collider watches one registry: one added to a second registry is re-read
/// at every test of that one.
///
/// Allocation: the lists grow with the registry and keep their storage; a hit test that finds
/// no change to the registry allocates nothing. Not re-entrant: a hit test runs no handlers.
#include <cstdint>
#include <vector>

#include "hop/input/collider_grid.h"
#include "hop/platform/core/ref.h"

namespace hop {

class ObserverCollider;
class Transform;
struct Vector3;

class ColliderRegistry {
  public:
    ColliderRegistry() = default;
    ColliderRegistry(const ColliderRegistry&) = delete;
    ColliderRegistry& operator=(const ColliderRegistry&) = delete;
    /// Stops watching every collider still registered.
    ~ColliderRegistry();

    /// The registered colliders, in hit-test order as of the latest test.
    const std::vector<Ref<ObserverCollider>>& Clients() const { return clients_; }
    /// Registers a collider (again: nothing happens; null: nothing happens).
    void Add(ObserverCollider* collider);
    /// Unregisters a collider (also one whose handle already reads null, being destroyed).
    void Remove(ObserverCollider* collider);
    /// A watched collider's box may have moved: it is re-read at the next test.
    void Moved(ObserverCollider& collider);

    /// The first collider in hit-test order whose box holds `worldPos` (left and bottom edges
    /// inside), on a layer of `mask`, enabled and active; null when none. `z` receives the
    /// world z of its object.
    ObserverCollider* First(const Vector3& worldPos, int32_t mask, float& z);

  private:
    struct View {
        ObserverCollider* collider;
        Transform* trans;
        float z;
        bool watched;  ///< the collider reports its moves to this registry
    };
    /// Takes every registered collider into the views, reads them all and orders them.
    void Rebuild();
    /// Re-reads the views of the listed (and unwatched) colliders.
    void Update();
    /// Reads view `i`'s box and z; true when its z changed.
    bool Read(std::size_t i);
    /// Puts the views in order after a change of z and renumbers the grid where the order
    /// changed; `rebuild`: builds the grid afresh whatever the order did.
    void Order(bool rebuild);
    void Detach(ObserverCollider& c);

    std::vector<Ref<ObserverCollider>> clients_;
    std::vector<View> views_;               ///< in hit-test order, index for index with clients_
    std::vector<GridBox> boxes_;            ///< the views' world boxes, index for index
    std::vector<GridBox> filed_;            ///< scratch: boxes as filed before a reorder
    std::vector<ObserverCollider*> moved_;  ///< watched colliders to re-read, each once
    /// The colliders that watch this registry; each leaves it before it is freed, so the list
    /// holds live ones even while their handles already read null (being destroyed).
    std::vector<ObserverCollider*> watching_;
    ColliderGrid grid_;
    int32_t unwatched_ = 0;  ///< views whose collider watches another registry
    bool valid_ = false;     ///< the views hold every registered collider
};

}  // namespace hop
