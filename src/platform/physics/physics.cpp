/*
 * Answers ray queries against the current Box2D world and passes gravity settings to it. Cast
 * first syncs transforms, then picks a method by the ray's direction: a 2D ray cast for rays in
 * the plane, a point test at each collider's depth for the others. Both report to a HitSink, which
 * filters colliders and stores the hits. RaycastAll sorts its vector afterwards, while the fixed
 * array of RaycastNonAlloc is kept in order on insertion.
 */
#include "hop/platform/physics/physics.h"

#include <algorithm>
#include <cmath>

#include "hop/platform/core/game_object.h"
#include "hop/platform/physics/collider.h"
#include "hop/platform/physics/physics_world.h"
#include "hop/platform/physics/plane.h"
#include "hop/platform/physics/rigidbody.h"

namespace hop {

namespace {

constexpr float kAxisEpsilon = 1e-6f;
constexpr float kPointHalfSize = 1e-4f;
// Box2D needs a finite end point, while maxDistance is infinite by default.
constexpr float kLongestPlanarRay = 1e5f;

Collider* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider*>(f->GetUserData().pointer); }

// Collects hits either into a vector or, without allocating, into a fixed array that keeps the
// nearest ones in order.
struct HitSink {
    std::vector<RaycastHit>* list = nullptr;
    RaycastHit* array = nullptr;
    int capacity = 0;
    int count = 0;
    uint32_t mask = ~0u;

    bool Accepts(const Collider* c) const {
        if (!c || !c->simulated()) return false;
        if (c->isTrigger && !Physics::queriesHitTriggers) return false;
        const int layer = c->gameObject()->layer;
        // Mask 5 accepts layers 0 and 2. The range check comes first because shifting by a
        // negative count or by 32 and more is undefined.
        return layer >= 0 && layer < 32 && ((mask >> layer) & 1u);
    }

    void Add(Vector3 point, Vector3 normal, float distance, Collider* c) {
        if (list) {
            RaycastHit& h = list->emplace_back();
            h.point = point;
            h.normal = normal;
            h.distance = distance;
            h.collider = c;
            return;
        }
        if (capacity <= 0) return;
        int pos;
        if (count < capacity) {
            pos = count++;
        } else {
            // Example: a full array of distances 1 and 4 turns 5 away, while 2 replaces 4. On a
            // tie the earlier hit stays.
            if (distance >= array[capacity - 1].distance) return;
            pos = capacity - 1;
        }
        while (pos > 0 && array[pos - 1].distance > distance) {
            array[pos] = array[pos - 1];
            --pos;
        }
        RaycastHit& h = array[pos];
        h.point = point;
        h.normal = normal;
        h.distance = distance;
        // The array is the caller's and may hold earlier results, so the fields without a value
        // here are reset too.
        h.triangleIndex = -1;
        h.textureCoord = Vector2{};
        h.collider = c;
    }
};

// A ray with a z component meets each collider where it crosses the collider's depth.
struct DepthQuery : b2QueryCallback {
    HitSink* sink;
    Vector3 origin, direction;
    float maxDistance;

    bool ReportFixture(b2Fixture* f) override {
        Collider* c = ColliderOf(f);
        if (!sink->Accepts(c)) return true;
        // From z -10 with direction z 1, a collider at depth 0 gives t = 10. Cast sends only rays
        // whose z component is not near zero, so the division holds.
        const float t = (c->depth() - origin.z) / direction.z;
        // Written as a negation so that NaN is rejected as well.
        if (!(t >= 0 && t <= maxDistance)) return true;
        Vector3 p = origin + direction * t;
        p.z = c->depth();
        if (f->TestPoint(plane::ToB2(p))) sink->Add(p, -direction, t, c);
        return true;
    }
};

// A ray in the plane is cast in 2D; every fixture along it counts.
struct PlanarQuery : b2RayCastCallback {
    HitSink* sink;
    float length, z;

    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        Collider* c = ColliderOf(f);
        if (sink->Accepts(c))
            sink->Add(plane::ToVector3(point, z), plane::ToVector3(normal), fraction * length, c);
        // Tells Box2D to go on with the ray at full length; returning the fraction would cut it
        // off at this hit.
        return 1.0f;
    }
};

void Cast(const Ray& ray, float maxDistance, int32_t layerMask, HitSink& sink) {
    PhysicsWorld* w = PhysicsWorld::Current();
    // Negative and NaN distances leave the sink empty.
    if (!w || !(maxDistance >= 0)) return;
    w->SyncTransforms();
    sink.mask = static_cast<uint32_t>(layerMask);
    const Vector3 o = ray.origin;
    const Vector3 d = ray.direction;
    b2World& world = w->world();

    if (std::fabs(d.z) < kAxisEpsilon) {
        const Vector2 flat{d.x, d.y};
        // The test is on the square, so a direction shorter than 0.001 finds nothing.
        if (flat.sqrMagnitude() < kAxisEpsilon) return;
        PlanarQuery q;
        q.sink = &sink;
        q.length = std::fmin(maxDistance, kLongestPlanarRay);
        // Depth plays no part in the plane: colliders at any z are hit, and the hit points take
        // the ray's z.
        q.z = o.z;
        // A zero-length ray is not a valid cast, so a maxDistance of 0 finds nothing here, whereas
        // DepthQuery accepts t = 0.
        if (q.length <= 0) return;
        world.RayCast(&q, {o.x, o.y}, {o.x + d.x * q.length, o.y + d.y * q.length});
        return;
    }

    DepthQuery q;
    q.sink = &sink;
    q.origin = o;
    q.direction = d;
    q.maxDistance = maxDistance;
    if (std::fabs(d.x) < kAxisEpsilon && std::fabs(d.y) < kAxisEpsilon) {
        // Along the view axis: everything under the point.
        b2AABB box;
        // The tiny box only gathers candidates; TestPoint decides on the exact point.
        box.lowerBound = {o.x - kPointHalfSize, o.y - kPointHalfSize};
        box.upperBound = {o.x + kPointHalfSize, o.y + kPointHalfSize};
        world.QueryAABB(&q, box);
    } else if (std::isfinite(maxDistance)) {
        // The box spans the ray's path in x and y, so a fixture outside it cannot be crossed.
        const Vector3 end = ray.GetPoint(maxDistance);
        b2AABB box;
        box.lowerBound = {std::fmin(o.x, end.x), std::fmin(o.y, end.y)};
        box.upperBound = {std::fmax(o.x, end.x), std::fmax(o.y, end.y)};
        world.QueryAABB(&q, box);
    } else {
        // An endless slanted ray has no finite box, so every fixture is tested.
        for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) q.ReportFixture(f);
    }
}

}  // namespace

Vector3 Physics::gravity() {
    PhysicsWorld* w = PhysicsWorld::Current();
    return w ? w->gravity() : Vector3{0, -9.81f, 0};
}

void Physics::SetGravity(Vector3 g) {
    // Without a world the value is dropped, and gravity() goes on returning its default.
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->SetGravity(g);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int32_t layerMask) {
    std::vector<RaycastHit> hits;
    HitSink sink;
    sink.list = &hits;
    Cast(ray, maxDistance, layerMask, sink);
    // Box2D reports fixtures in no order of distance. Equal distances stay in the order reported,
    // as they do in HitSink::Add.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        return a.distance < b.distance;
    });
    return hits;
}

int Physics::RaycastNonAlloc(const Ray& ray, RaycastHit* results, int maxResults, float maxDistance,
                             int32_t layerMask) {
    if (!results || maxResults <= 0) return 0;
    HitSink sink;
    sink.array = results;
    sink.capacity = maxResults;
    Cast(ray, maxDistance, layerMask, sink);
    return sink.count;
}

Transform* RaycastHit::transform() const { return collider ? collider->transform() : nullptr; }

Rigidbody* RaycastHit::rigidbody() const {
    return collider ? collider->attachedRigidbody() : nullptr;
}

}  // namespace hop
