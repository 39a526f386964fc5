#include "hop/input/drag_observer.h"

#include "hop/input/collider_registry.h"
#include "hop/input/mouse_emulation.h"
#include "hop/input/observer_collider.h"
#include "hop/input/touch_records.h"
#include "hop/platform/base/application.h"
#include "hop/platform/base/debug.h"
#include "hop/platform/core/game_object.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/core/scene_manager.h"
#include "hop/platform/data/reflect.h"
#include "hop/platform/input/input.h"
#include "hop/platform/physics/collider.h"
#include "hop/platform/physics/physics.h"
#include "hop/platform/render/camera.h"

namespace hop {

HOP_REGISTER_COMPONENT(DragObserver)

DragObserver::DragObserver()
    : records_(std::make_unique<TouchRecords>()),
      registry_(std::make_unique<ColliderRegistry>()),
      mouse_(std::make_unique<MouseEmulation>()) {}

DragObserver::~DragObserver() = default;

void DragObserver::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("LayerMask", LayerMask);
    v("Cam", Cam);
    v("EmulateMouse", EmulateMouse);
    v("UsePhysics", UsePhysics);
    v("UseObserverColliders", UseObserverColliders);
    v("RayDepth", RayDepth);
}

DragObserver* DragObserver::Instance() {
    if (DragObserver* cached = instance_.get()) return cached;
    DragObserver* found = FindObjectOfType<DragObserver>();
    instance_ = found;
    if (!found)
        ReportMissingSingleton("DragObserver",
                               "[DragObserver] Could not locate an DragObserver object. You have "
                               "to have exactly one DragObserver in the scene.",
                               LogLevel::Error);
    return found;
}

void DragObserver::Awake() {
    // Start-up: the pools and the mouse record, before any collider registers.
    records_->Reset(this);
    MultiTouches.Reset(this);
    HitTestDelegate = this;
    physicsHit_ = false;
    mouse_->Reset();
    // On a device the mouse never acts as a touch.
    EmulateMouse = EmulateMouse && Application::isEditor();
}

const std::array<ObserverTouch, DragObserver::MaxTouchCount>& DragObserver::Touches() const {
    return records_->All();
}
ObserverTouch& DragObserver::Record(int32_t i) { return (*records_)[i]; }
int32_t DragObserver::MouseButton() const { return mouse_->Button(); }

// --- registry ------------------------------------------------------------------------------

int32_t DragObserver::DragObserverClientComparer::Compare(const ObserverCollider& x,
                                                          const ObserverCollider& y) const {
    const float a = x.Trans()->position().z, b = y.Trans()->position().z;
    return a < b ? -1 : (a > b ? 1 : 0);
}

const std::vector<Ref<ObserverCollider>>& DragObserver::ObserverClients() const {
    return registry_->Clients();
}
void DragObserver::AddClient(ObserverCollider* collider) { registry_->Add(collider); }
void DragObserver::RemoveClient(ObserverCollider* collider) { registry_->Remove(collider); }

// --- hit test --------------------------------------------------------------------------------

bool DragObserver::ScreenToWorld(Vector3& position) {
    Camera* cam = Cam.get();
    if (!cam) {
        ReportMissingSingleton("DragObserver.Cam",
                               "[DragObserver] Cam is not set: touches cannot be placed in the "
                               "world.",
                               LogLevel::Error);
        return false;
    }
    position = cam->ScreenToWorldPoint(position);
    return true;
}

int32_t DragObserver::RaycastHitComparer::Compare(const RaycastHit& x, const RaycastHit& y) const {
    const float a = x.point.z, b = y.point.z;
    return a < b ? -1 : (a > b ? 1 : 0);
}

ObserverCollider* DragObserver::PhysicsCandidate(const Camera& cam, Vector3 screenPos,
                                                 int32_t mask) {
    const Ray ray = cam.ScreenPointToRay(screenPos);
    RaycastHit* hits = hitBuffer_.data();
    int n = Physics::RaycastNonAlloc(ray, hits, kHitBuffer, RayDepth, mask);
    if (n >= kHitBuffer) {
        overflowHits_ = Physics::RaycastAll(ray, RayDepth, mask);
        hits = overflowHits_.data();
        n = static_cast<int>(overflowHits_.size());
    }
    // Insertion sort by hit-point z: in place, allocation-free, and safe with a comparer that is
    // not a strict order (as floats with NaN give).
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && raycastHitComparer_.Compare(hits[j], hits[j - 1]) < 0; --j)
            std::swap(hits[j], hits[j - 1]);
    // From the greatest hit-point z down.
    for (int i = n - 1; i >= 0; --i) {
        const Collider* c = hits[i].collider.get();
        if (!c || !c->gameObject()) continue;
        ObserverCollider* oc = c->gameObject()->GetComponent<ObserverCollider>();
        if (oc && oc->HitTest(hits[i])) {
            lastHit_ = hits[i];
            return oc;
        }
    }
    return nullptr;
}

ObserverCollider* DragObserver::DefaultHitTest(Vector3& position) {
    const int32_t mask = LayerMask;
    Camera* cam = Cam.get();
    if (!cam) {
        ScreenToWorld(position);  // reports the missing camera
        return nullptr;
    }
    ObserverCollider* physics = UsePhysics ? PhysicsCandidate(*cam, position, mask) : nullptr;
    ScreenToWorld(position);
    float registryZ = 0;
    ObserverCollider* registry =
        UseObserverColliders ? registry_->First(position, mask, registryZ) : nullptr;
    if (physics && registry) {
        // The nearer (smaller z) wins; a tie goes to the registry.
        physicsHit_ = lastHit_.point.z < registryZ;
        return physicsHit_ ? physics : registry;
    }
    if (!physics && !registry) return nullptr;  // physicsHit_ keeps its value
    physicsHit_ = physics != nullptr;
    return physics ? physics : registry;
}

// --- per-frame update ------------------------------------------------------------------------

void DragObserver::Update() {
    if (!UpdateTouches()) return;  // a handler ended the tracker
    // Last: a handler of the mouse record may end the tracker too.
    if (Input::touchCount() == 0 && EmulateMouse)
        mouse_->Update(*this, (*records_)[MouseTouchIndex]);
}

bool DragObserver::UpdateTouches() {
    // The touch count is re-read at every step: handlers run inside the loop.
    for (int32_t i = 0; i < Input::touchCount(); ++i)
        if (!UpdateTouch(i)) return false;
    return true;
}

bool DragObserver::UpdateTouch(int32_t i) {
    const Touch sample = Input::GetTouch(i);
    Vector3 pos{sample.position.x, sample.position.y, 0};
    // Every touch is hit-tested in every phase; the test leaves the world point in pos.
    ObserverCollider* collider = ActiveHitTest().HitTest(pos);
    TouchRecords& records = *records_;
    switch (sample.phase) {
        case TouchPhase::Ended:
        case TouchPhase::Canceled: {
            const int32_t k = records.FindFinger(sample.fingerId);
            return k < 0 || records[k].EndTouch(i, pos);
        }
        case TouchPhase::Began: {
            const int32_t k = records.FindFree();
            if (k < 0) return true;  // pool full: this touch gets no record for its whole life
            // A collider is held by one touch at a time unless that touch allows more.
            if (collider) {
                const int32_t j = records.FindHolder(collider);
                if (j >= 0 && !records[j].AllowManyTouches) collider = nullptr;
            }
            return records[k].BeginTouch(sample, i, pos, collider, lastHit_, physicsHit_);
        }
        case TouchPhase::Moved: {
            const int32_t k = records.FindFinger(sample.fingerId);
            return k < 0 || records[k].MoveTouch(i, pos);
        }
        case TouchPhase::Stationary:
            break;
    }
    return true;
}

// --- pool look-ups -----------------------------------------------------------------------------

int32_t DragObserver::GetNextTouch(int32_t startTouch) const {
    return records_->NextRunning(startTouch);
}

int32_t DragObserver::GetNextNonMultiTouch(int32_t startTouch) const {
    return records_->NextRunningAlone(startTouch);
}

ObserverMultiTouch* DragObserver::CreateMultiTouch(std::span<const int32_t> touchesIdxs) {
    return MultiTouches.Create(touchesIdxs, *records_);
}

void DragObserver::DebugLog() const {
    Debug::Log("Touches: " + std::to_string(records_->RunningCount()) +
               "; MultiTouches: " + std::to_string(MultiTouches.RunningCount()));
}

}  // namespace hop
