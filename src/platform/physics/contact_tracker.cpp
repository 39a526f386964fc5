/*
 * Turns the contacts Box2D reports after a step into callbacks on the behaviours of both
 * colliders. During the step the listener notes velocities at impact. AfterStep then builds a
 * sorted list of touching pairs, merges it with the previous one into events, and passes each
 * event through Run, Send and SendToObject. Callbacks may re-enter through Leave or Forget, which
 * mark events Done; the delivery code rereads that state between callbacks and stops when it has
 * changed.
 */
#include "hop/platform/physics/contact_tracker.h"

#include <algorithm>

#include "hop/platform/core/behaviour.h"
#include "hop/platform/core/game_object.h"
#include "hop/platform/physics/collider.h"
#include "hop/platform/physics/plane.h"
#include "hop/platform/physics/rigidbody.h"

namespace hop {

namespace {
// Fixtures carry the address of their Collider as user data; a zero value comes out as null.
Collider* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }
}  // namespace

// Records the velocities of bodies whose solid contact begins, before the solver changes them.
class ContactTracker::Listener : public b2ContactListener {
  public:
    explicit Listener(ContactTracker& t) : t_(t) {}
    void BeginContact(b2Contact* c) override {
        b2Fixture* fa = c->GetFixtureA();
        b2Fixture* fb = c->GetFixtureB();
        if (fa->IsSensor() || fb->IsSensor()) return;
        // A contact left out here still gets its enter: MakeEvent then uses the velocities the
        // bodies have after the step.
        if (t_.impacts_.size() == t_.impacts_.capacity()) return;  // never grow inside a step
        t_.impacts_.push_back({ColliderOf(fa), ColliderOf(fb),
                               plane::ToVector2(fa->GetBody()->GetLinearVelocity()),
                               plane::ToVector2(fb->GetBody()->GetLinearVelocity())});
    }

  private:
    ContactTracker& t_;
};

// Contacts need a Rigidbody on at least one side, and two colliders of one Rigidbody never touch.
class ContactTracker::Filter : public b2ContactFilter {
  public:
    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        Collider* a = ColliderOf(fa);
        Collider* b = ColliderOf(fb);
        if (!a || !b) return false;
        Rigidbody* ra = a->attachedRigidbody();
        Rigidbody* rb = b->attachedRigidbody();
        return (ra || rb) && ra != rb;
    }
};

ContactTracker::ContactTracker(b2World& world)
    : world_(world),
      listener_(std::make_unique<Listener>(*this)),
      filter_(std::make_unique<Filter>()) {
    world_.SetContactListener(listener_.get());
    world_.SetContactFilter(filter_.get());
    active_.reserve(1024);
    touching_.reserve(1024);
    events_.reserve(256);
    impacts_.reserve(128);
    running_.reserve(16);
}

// The world holds plain pointers to both helpers, so they are withdrawn before the members free
// them. This calls into the world, which must still be alive: PhysicsWorld declares contacts_
// after world_, so the tracker is destroyed first.
ContactTracker::~ContactTracker() {
    world_.SetContactListener(nullptr);
    world_.SetContactFilter(nullptr);
}

// Every event is made before the first callback runs, because a callback may destroy fixtures and
// with them the contacts that the pairs point to.
void ContactTracker::AfterStep() {
    touching_.clear();
    for (b2Contact* c = world_.GetContactList(); c; c = c->GetNext()) {
        // Box2D also lists contacts whose bounding boxes overlap while the shapes do not touch.
        if (!c->IsTouching() || !c->IsEnabled()) continue;
        Collider* a = ColliderOf(c->GetFixtureA());
        Collider* b = ColliderOf(c->GetFixtureB());
        if (!a || !b) continue;
        const bool trigger = c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor();
        // Older collider first, so a pair has the same key whichever fixture Box2D calls A.
        if (b->serial_ < a->serial_) std::swap(a, b);
        touching_.push_back({a, b, a->serial_, b->serial_, trigger, false, c});
    }
    std::sort(touching_.begin(), touching_.end());

    // Compare with the pairs of the previous step: both lists are sorted.
    events_.clear();
    // Example by serials: with (1,2), (1,5) before and (1,5), (3,4) now, (1,2) has ended, (1,5)
    // goes on and (3,4) begins.
    std::size_t i = 0, j = 0;
    while (i < active_.size() || j < touching_.size()) {
        if (j == touching_.size() || (i < active_.size() && active_[i] < touching_[j])) {
            const Pair& p = active_[i++];
            // Solid contacts have no exit callback, and an overlap whose enter never went out gets
            // no exit either.
            if (p.trigger && p.delivered) events_.push_back(MakeEvent(p, false, nullptr));
        } else if (i == active_.size() || touching_[j] < active_[i]) {
            Pair& p = touching_[j++];
            events_.push_back(MakeEvent(p, true, p.contact));
        } else {
            // The new list replaces the old one, so the flag must be carried over for a later exit
            // to be sent.
            touching_[j].delivered = active_[i].delivered;
            ++i;
            ++j;
        }
    }
    // Swapped before any callback, so that Find and Leave work on the pairs of this step; the old
    // list keeps its storage for the next one.
    active_.swap(touching_);
    impacts_.clear();

    // Exits first, then enters.
    for (std::size_t k = 0; k < events_.size(); ++k)
        if (!events_[k].enter && events_[k].state == State::Pending) Run(events_[k]);
    for (std::size_t k = 0; k < events_.size(); ++k)
        if (events_[k].enter && events_[k].state == State::Pending) Run(events_[k]);
    events_.clear();
}

ContactTracker::Event ContactTracker::MakeEvent(const Pair& p, bool enter, b2Contact* contact) {
    Event e{};
    e.a = p.a;
    e.b = p.b;
    e.trigger = p.trigger;
    e.enter = enter;
    e.state = State::Pending;
    if (!contact) return e;
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    // The pair is ordered by age and the contact by Box2D, so velocities and normal may need
    // turning round.
    const bool swapped = ColliderOf(fa) != p.a;
    if (swapped) std::swap(fa, fb);
    e.velocityA = plane::ToVector2(fa->GetBody()->GetLinearVelocity());
    e.velocityB = plane::ToVector2(fb->GetBody()->GetLinearVelocity());
    // These replace the velocities read above, which the solver has already changed. The search
    // does not stop at a match, so the latest record of a pair wins.
    for (const Impact& im : impacts_) {
        if (im.a == p.a && im.b == p.b) {
            e.velocityA = im.velocityA;
            e.velocityB = im.velocityB;
        } else if (im.a == p.b && im.b == p.a) {
            e.velocityA = im.velocityB;
            e.velocityB = im.velocityA;
        }
    }
    if (p.trigger) return e;
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    e.pointCount = std::min(contact->GetManifold()->pointCount, 2);
    for (int k = 0; k < e.pointCount; ++k) e.points[k] = plane::ToVector2(wm.points[k]);
    // Box2D's normal points from its fixture A to B.
    e.normal = plane::ToVector2(swapped ? -wm.normal : wm.normal);
    return e;
}

// Accepts the colliders in either order. The result points into active_ and holds only until that
// list changes. The key's flags and contact do not matter, as pairs compare by serials alone.
ContactTracker::Pair* ContactTracker::Find(Collider* a, Collider* b) {
    if (b->serial_ < a->serial_) std::swap(a, b);
    Pair key{a, b, a->serial_, b->serial_, false, false, nullptr};
    auto it = std::lower_bound(active_.begin(), active_.end(), key);
    return it != active_.end() && it->a == a && it->b == b ? &*it : nullptr;
}

void ContactTracker::Run(Event& e) {
    if (e.enter) {
        Pair* p = Find(e.a, e.b);
        // The overlap ended before its enter could go out, so nobody hears of it.
        if (!p) {
            e.state = State::Done;
            return;
        }
        // Set before the callbacks, so that a Leave made inside one finds the pair delivered and
        // sends its exit.
        p->delivered = true;
    }
    e.state = State::Running;
    // Lets Leave and Forget cancel this delivery from inside a callback. Deliveries nest when a
    // callback makes a collider leave, and an event must keep its address while it is listed.
    running_.push_back(&e);
    Send(e, *e.a, *e.b, false);
    // A callback that destroyed a collider of the event (which frees it) has ended the event.
    if (e.state == State::Running) Send(e, *e.b, *e.a, true);
    running_.erase(std::find(running_.begin(), running_.end(), &e));
    e.state = State::Done;
}

void ContactTracker::Send(Event& e, Collider& self, Collider& other, bool selfIsB) {
    GameObject* go = self.gameObject();
    SendToObject(e, *go, self, other, selfIsB);
    if (e.state != State::Running) return;  // `self` or `other` may be gone
    // Read only now, since the callbacks above may have changed it. Comparing the objects keeps a
    // Rigidbody on the collider's own object from being served twice.
    Rigidbody* rb = self.attachedRigidbody();
    if (rb && rb->gameObject() != go) SendToObject(e, *rb->gameObject(), self, other, selfIsB);
}

void ContactTracker::SendToObject(Event& e, GameObject& go, Collider& self, Collider& other,
                                  bool selfIsB) {
    Collision collision;
    if (e.enter && !e.trigger) {
        collision.collider = &other;
        collision.gameObject = other.gameObject();
        collision.transform = other.transform();
        collision.rigidbody = other.attachedRigidbody();
        // Example: a receiver falling at (0, -5) onto a resting collider gets the relative
        // velocity (0, 5, 0).
        const Vector2 vSelf = selfIsB ? e.velocityB : e.velocityA;
        const Vector2 vOther = selfIsB ? e.velocityA : e.velocityB;
        collision.relativeVelocity = {vOther.x - vSelf.x, vOther.y - vSelf.y, 0};
        collision.contactCount = e.pointCount;
        const float z = self.depth();
        // The receiver's normal points away from the other collider.
        const Vector2 n = selfIsB ? e.normal : -e.normal;
        for (int k = 0; k < e.pointCount; ++k)
            collision.contacts[k] = {{e.points[k].x, e.points[k].y, z}, {n.x, n.y, 0}};
    }
    // Index loop: callbacks may add or remove components; a collider of the event leaving
    // (disabled, destroyed) cancels the rest of it.
    for (std::size_t i = 0; i < go.components().size(); ++i) {
        if (e.state != State::Running) return;
        auto* b = dynamic_cast<Behaviour*>(go.components()[i].get());
        if (!b || b->destroyed() || !b->isActiveAndEnabled()) continue;
        if (!e.trigger)
            b->OnCollisionEnter(collision);
        else if (e.enter)
            b->OnTriggerEnter(other);
        else
            b->OnTriggerExit(other);
    }
}

// Must run while the collider still exists, since the exit callbacks are handed a reference to it.
void ContactTracker::Leave(Collider& c) {
    auto involves = [&c](const auto& x) { return x.a == &c || x.b == &c; };
    // Events of this step not yet delivered: exits go out now, enters are dropped.
    for (std::size_t k = 0; k < events_.size(); ++k) {
        Event& e = events_[k];
        if (!involves(e)) continue;
        // The pair of a pending exit is already gone from active_, so the search further down
        // would not find it.
        if (e.state == State::Pending && !e.enter)
            Run(e);
        else
            e.state = State::Done;
    }
    // Also reaches the events Leave makes on its own stack, which are not in events_.
    for (Event* e : running_)
        if (involves(*e)) e->state = State::Done;
    // Overlaps in progress end: one at a time, since callbacks may change the list.
    for (;;) {
        auto it = std::find_if(active_.begin(), active_.end(), involves);
        if (it == active_.end()) break;
        // Copied and erased before the callbacks, so a nested Leave cannot send the same exit
        // again.
        Pair p = *it;
        active_.erase(it);
        if (!p.trigger || !p.delivered) continue;
        Event e = MakeEvent(p, false, nullptr);
        Run(e);
    }
}

// A pair is dropped even when just one of its colliders belongs to the scene; the other side gets
// no exit. Removal keeps the order, which the binary search in Find relies on.
void ContactTracker::Forget(const Scene& scene) {
    auto inScene = [&scene](Collider* c) {
        return c->gameObject() && c->gameObject()->scene() == &scene;
    };
    active_.erase(std::remove_if(active_.begin(), active_.end(),
                                 [&](const Pair& p) { return inScene(p.a) || inScene(p.b); }),
                  active_.end());
    // Marked rather than erased: AfterStep may be looping over this list, and running_ may point
    // into it.
    for (Event& e : events_)
        if (inScene(e.a) || inScene(e.b)) e.state = State::Done;
    for (Event* e : running_)
        if (inScene(e->a) || inScene(e->b)) e->state = State::Done;
}

}  // namespace hop
