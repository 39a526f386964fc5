#pragma once
/// \class hop::ContactTracker
/// ContactTracker: turns Box2D's contact list into enter/exit callbacks. After each step it
/// compares the pairs of colliders that touch with those that touched after the previous step:
/// new pairs are delivered as OnCollisionEnter / OnTriggerEnter, vanished trigger pairs as
/// OnTriggerExit. Working from the list (rather than from Box2D's begin/end events) keeps the
/// state right when fixtures are rebuilt. All storage is reserved up front and reused.
#include <cstdint>
#include <memory>
#include <vector>

#include "hop/platform/math/vector.h"
#include "hop/platform/physics/collision.h"

class b2World;
class b2Contact;
class b2ContactListener;
class b2ContactFilter;

namespace hop {

class Collider;
class GameObject;
class Scene;

class ContactTracker {
  public:
    /// Bookkeeping for `world`'s contacts.
    explicit ContactTracker(b2World& world);
    ~ContactTracker();

    /// Reads the touching pairs after a step and runs the callbacks.
    void AfterStep();
    /// The collider stops taking part: its overlaps end now, with OnTriggerExit on both sides.
    void Leave(Collider& c);
    /// The scene goes away: forgets its colliders' pairs without callbacks.
    void Forget(const Scene& scene);

    /// Pairs of colliders touching or overlapping now.
    std::size_t touchingPairs() const { return active_.size(); }

  private:
    enum class State { Pending, Running, Done };
    struct Pair {
        Collider* a;  ///< the collider created first
        Collider* b;
        uint64_t ka, kb;  ///< their serials: the sort key
        bool trigger;
        bool delivered;      ///< its enter has been (or is being) delivered
        b2Contact* contact;  ///< valid only right after the step that found it
        bool operator<(const Pair& o) const { return ka != o.ka ? ka < o.ka : kb < o.kb; }
    };
    struct Event {
        Collider* a;
        Collider* b;
        bool trigger;
        bool enter;
        State state;
        Vector2 velocityA, velocityB;
        int pointCount;
        Vector2 points[2];
        Vector2 normal;  ///< from a towards b
    };
    struct Impact {  // velocities at the start of a solid contact, recorded by the listener
        Collider* a;
        Collider* b;
        Vector2 velocityA, velocityB;
    };
    class Listener;
    class Filter;

    Event MakeEvent(const Pair& p, bool enter, b2Contact* contact);
    Pair* Find(Collider* a, Collider* b);
    void Run(Event& e);
    void Send(Event& e, Collider& self, Collider& other, bool selfIsB);
    void SendToObject(Event& e, GameObject& go, Collider& self, Collider& other, bool selfIsB);

    b2World& world_;
    std::unique_ptr<Listener> listener_;
    std::unique_ptr<Filter> filter_;
    std::vector<Pair> active_, touching_;
    std::vector<Event> events_;
    std::vector<Impact> impacts_;
    std::vector<Event*> running_;  ///< events being delivered, innermost last
};

}  // namespace hop
