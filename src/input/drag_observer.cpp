#include "hop/input/drag_observer.h"

#include <cmath>
#include <string>

#include "hop/platform/base/application.h"
#include "hop/platform/base/debug.h"
#include "hop/platform/core/game_object.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/core/scene_manager.h"
#include "hop/platform/data/reflect.h"
#include "hop/platform/physics/collider.h"
#include "hop/platform/physics/physics.h"
#include "hop/platform/render/camera.h"

namespace hop {

HOP_REGISTER_COMPONENT(DragObserver)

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
    if (DragObserver* cached = instance.get()) return cached;
    DragObserver* found = FindObjectOfType<DragObserver>();
    instance = found;
    if (!found)
        ReportMissingSingleton("DragObserver",
                               "[DragObserver] Could not locate an DragObserver object. You have "
                               "to have exactly one DragObserver in the scene.",
                               LogLevel::Error);
    return found;
}

void DragObserver::Awake() {
    // Start-up: the pools, the comparers and the mouse record, before any collider registers.
    observerClients.reserve(64);
    clientViews.reserve(64);
    for (int32_t i = 0; i < MaxTouchCount; ++i) {
        Touches[static_cast<std::size_t>(i)] = ObserverTouch(i, this);
        MultiTouches[static_cast<std::size_t>(i)] = ObserverMultiTouch(i, this);
    }
    HitTestDelegate = this;
    physicsHit = false;
    mouseTouch = &Touches[MouseTouchIndex];
    virtualMouseTouch = Touch{};
    virtualMouseTouch.tapCount = 0;
    mouseButton = -1;
    mouseUpPending_ = false;
    // On a device the mouse never acts as a touch.
    EmulateMouse = EmulateMouse && Application::isEditor();
}

// --- registry ------------------------------------------------------------------------------

int32_t DragObserver::DragObserverClientComparer::Compare(const ObserverCollider& x,
                                                          const ObserverCollider& y) const {
    const float a = x.Trans()->position().z, b = y.Trans()->position().z;
    return a < b ? -1 : (a > b ? 1 : 0);
}

void DragObserver::AddClient(ObserverCollider* collider) {
    if (!collider) return;
    for (const auto& c : observerClients)
        if (c.get() == collider) return;
    observerClients.emplace_back(collider);
    registryValid = false;
}

void DragObserver::RemoveClient(ObserverCollider* collider) {
    if (!collider) return;
    for (auto it = observerClients.begin(); it != observerClients.end(); ++it)
        if (it->get() == collider) {
            observerClients.erase(it);
            registryValid = false;
            return;
        }
}

namespace {
// Insertion sort: in place, allocation-free, and safe with any comparer (even one that is not a
// strict order, as floats with NaN give); the registry stays nearly sorted between tests, so it
// is close to linear.
template <class T, class Less>
void InsertionSort(T* first, std::size_t n, Less less) {
    for (std::size_t i = 1; i < n; ++i) {
        for (std::size_t j = i; j > 0 && less(first[j], first[j - 1]); --j)
            std::swap(first[j], first[j - 1]);
    }
}
}  // namespace

bool DragObserver::HasDroppedClient() const {
    for (const Ref<ObserverCollider>& c : observerClients)
        if (!c) return true;
    return false;
}

void DragObserver::RebuildClientViews() {
    // Drops any handle that went null (colliders leave the registry when destroyed; this covers
    // any that did not) and takes the colliders and transforms the views read.
    std::erase_if(observerClients, [](const Ref<ObserverCollider>& c) { return !c; });
    clientViews.clear();
    for (const Ref<ObserverCollider>& ref : observerClients) {
        ObserverCollider* c = ref.get();
        clientViews.push_back({c, c->Trans(), 0, 0, 0, 0, 0, 0, {}, {}});
    }
    registryValid = true;
}

void DragObserver::RefreshClientViews(bool onlyMoved) {
    // Each collider's world position is read once; the order follows from those z values, and
    // the sort does no work while nothing changed places. A transform's version changes with
    // any change of its world pose (its own or a parent's), so a view whose version and box
    // settings are those it was read with still holds.
    bool moved = !onlyMoved;
    for (ClientView& v : clientViews) {
        const ObserverCollider& c = *v.collider;
        if (onlyMoved && v.trans->version() == v.version &&
            SameBits(c.ColliderPos, v.colliderPos) && SameBits(c.ColliderSize, v.colliderSize))
            continue;
        moved = true;
        const GridBox from{v.minX, v.minY, v.maxX, v.maxY};
        const Vector3 pos = v.trans->position();
        const Bounds b = c.BoundsAt(pos, v.trans->localScale());
        const Vector3 mn = b.min(), mx = b.max();
        v.z = pos.z;
        v.minX = mn.x;
        v.minY = mn.y;
        v.maxX = mx.x;
        v.maxY = mx.y;
        v.version = v.trans->version();
        v.colliderPos = c.ColliderPos;
        v.colliderSize = c.ColliderSize;
        if (onlyMoved) {
            const auto id = static_cast<std::size_t>(&v - clientViews.data());
            const GridBox to{v.minX, v.minY, v.maxX, v.maxY};
            clientGrid.Move(static_cast<int>(id), from, to);
            gridBoxes[id] = to;
        }
    }
    if (!moved) return;
    bool reordered = !onlyMoved;
    const std::size_t n = clientViews.size();
    for (std::size_t i = 1; i < n; ++i) {
        for (std::size_t j = i; j > 0 && clientViews[j].z < clientViews[j - 1].z; --j) {
            std::swap(clientViews[j], clientViews[j - 1]);
            std::swap(observerClients[j], observerClients[j - 1]);
            reordered = true;
        }
    }
    if (!reordered) return;
    // The grid numbers boxes by their place in the order: a new order builds it afresh.
    gridBoxes.clear();
    for (const ClientView& v : clientViews) gridBoxes.push_back({v.minX, v.minY, v.maxX, v.maxY});
    clientGrid.Build(gridBoxes.data(), static_cast<int>(gridBoxes.size()));
}

ObserverCollider* DragObserver::RegistryCandidate(Vector3 worldPos, int32_t mask,
                                                  float& candidateZ) {
    if (!inUpdate) {
        // A test from outside the touch loop (a handler's own, say) reads everything afresh.
        RebuildClientViews();
        RefreshClientViews(false);
    } else if (!registryValid || (!clientsChecked && HasDroppedClient())) {
        RebuildClientViews();
        RefreshClientViews(false);
    } else if (!viewsValid) {
        RefreshClientViews(true);
    }
    clientsChecked = inUpdate;
    viewsValid = inUpdate;
    // The first in z order under the point (left and bottom edges inside), on a layer of the
    // mask, enabled and active.
    const auto bits = static_cast<uint32_t>(mask);
    auto accept = [&](const ClientView& v) {
        if (!(v.minX <= worldPos.x && worldPos.x < v.maxX && v.minY <= worldPos.y &&
              worldPos.y < v.maxY))
            return false;
        const int layer = v.collider->gameObject()->layer;
        if (layer < 0 || layer > 31 || ((bits >> layer) & 1u) == 0) return false;
        return v.collider->isActiveAndEnabled();
    };
    // The grid lists a point's boxes in the views' order, so its first accepted one is the
    // scan's; a point off the finite plane is scanned for.
    if (std::isfinite(worldPos.x) && std::isfinite(worldPos.y)) {
        const int id = clientGrid.First(worldPos.x, worldPos.y, [&](int i) {
            return accept(clientViews[static_cast<std::size_t>(i)]);
        });
        if (id < 0) return nullptr;
        candidateZ = clientViews[static_cast<std::size_t>(id)].z;
        return clientViews[static_cast<std::size_t>(id)].collider;
    }
    for (const ClientView& v : clientViews) {
        if (!accept(v)) continue;
        candidateZ = v.z;
        return v.collider;
    }
    return nullptr;
}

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
    RaycastHit* hits = hitBuffer.data();
    int n = Physics::RaycastNonAlloc(ray, hits, kHitBuffer, RayDepth, mask);
    if (n >= kHitBuffer) {
        overflowHits = Physics::RaycastAll(ray, RayDepth, mask);
        hits = overflowHits.data();
        n = static_cast<int>(overflowHits.size());
    }
    InsertionSort(hits, static_cast<std::size_t>(n),
                  [this](const RaycastHit& a, const RaycastHit& b) {
                      return raycastHitComparer.Compare(a, b) < 0;
                  });
    // From the greatest hit-point z down.
    for (int i = n - 1; i >= 0; --i) {
        const Collider* c = hits[i].collider.get();
        if (!c || !c->gameObject()) continue;
        ObserverCollider* oc = c->gameObject()->GetComponent<ObserverCollider>();
        if (oc && oc->HitTest(hits[i])) {
            lastHit = hits[i];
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
        UseObserverColliders ? RegistryCandidate(position, mask, registryZ) : nullptr;
    if (physics && registry) {
        // The nearer (smaller z) wins; a tie goes to the registry.
        physicsHit = lastHit.point.z < registryZ;
        return physicsHit ? physics : registry;
    }
    if (!physics && !registry) return nullptr;  // physicsHit keeps its value
    physicsHit = physics != nullptr;
    return physics ? physics : registry;
}

// --- per-frame update ------------------------------------------------------------------------

void DragObserver::Update() {
    // The touch loop's hit tests keep the registry's views from one test (and one frame) to the
    // next; the first test of a frame drops destroyed colliders, and after a touch record ran
    // handlers (which may move, add or remove colliders) the views of colliders that moved are
    // read again. Any other test, handlers' own included, reads them all afresh.
    viewsValid = clientsChecked = false;
    if (!UpdateTouches()) return;  // a handler ended the tracker
    // Last: a handler of the mouse record may end the tracker too. Tests outside the touch loop
    // never use the kept views, so nothing needs resetting afterwards.
    if (Input::touchCount() == 0 && EmulateMouse) UpdateMouse();
}

bool DragObserver::UpdateTouches() {
    // The touch count is re-read at every step: handlers run inside the loop.
    for (int32_t i = 0; i < Input::touchCount(); ++i) {
        const Touch sample = Input::GetTouch(i);
        Vector3 pos{sample.position.x, sample.position.y, 0};
        // Every touch is hit-tested in every phase; the test leaves the world point in pos.
        inUpdate = true;
        ObserverCollider* collider = ActiveHitTest().HitTest(pos);
        inUpdate = false;
        switch (sample.phase) {
            case TouchPhase::Ended:
            case TouchPhase::Canceled: {
                const int32_t k = FindObserverTouch(sample.fingerId);
                if (k >= 0 && !Touches[static_cast<std::size_t>(k)].EndTouch(i, pos)) return false;
                viewsValid = false;
                break;
            }
            case TouchPhase::Began: {
                const int32_t k = FindAvailableTouch();
                if (k < 0) break;  // pool full: this touch gets no record for its whole life
                // A collider is held by one touch at a time unless that touch allows more.
                if (collider) {
                    const int32_t j = FindObserverTouch(collider);
                    if (j >= 0 && !Touches[static_cast<std::size_t>(j)].AllowManyTouches)
                        collider = nullptr;
                }
                if (!Touches[static_cast<std::size_t>(k)].BeginTouch(sample, i, pos, collider,
                                                                     lastHit, physicsHit))
                    return false;
                viewsValid = false;
                break;
            }
            case TouchPhase::Moved: {
                const int32_t k = FindObserverTouch(sample.fingerId);
                if (k >= 0 && !Touches[static_cast<std::size_t>(k)].MoveTouch(i, pos)) return false;
                viewsValid = false;
                break;
            }
            case TouchPhase::Stationary:
                break;
        }
    }
    return true;
}

void DragObserver::UpdateMouse() {
    if (mouseUpPending_) {
        // The release that came with last frame's press: the touch ends a frame after it began,
        // as a finger's does.
        mouseUpPending_ = false;
        if (!EndMouseTouch()) return;
    }
    const bool down0 = Input::GetMouseButtonDown(0), down1 = Input::GetMouseButtonDown(1);
    if (down0 || down1) {
        Vector3 pos = Input::mousePosition();
        pos.z = 0;
        ObserverCollider* collider = ActiveHitTest().HitTest(pos);
        mouseButton = down0 ? 0 : 1;
        if (!mouseTouch->BeginTouch(virtualMouseTouch, -1, pos, collider, lastHit, physicsHit))
            return;
        // Pressed and released between two frames: the release is reported next frame.
        mouseUpPending_ = Input::GetMouseButtonUp(mouseButton);
    } else if (Input::GetMouseButtonUp(0) || Input::GetMouseButtonUp(1)) {
        EndMouseTouch();
    } else if (mouseButton >= 0) {
        Vector3 pos = Input::mousePosition();
        pos.z = 0;
        ScreenToWorld(pos);
        if ((pos - Touches[MouseTouchIndex].LastPos).sqrMagnitude() >= 1e-10f)
            mouseTouch->MoveTouch(-1, pos);
    }
}

bool DragObserver::EndMouseTouch() {
    Vector3 pos = Input::mousePosition();
    pos.z = 0;
    ScreenToWorld(pos);
    // Only a running mouse record ends: a release whose press was not tracked (it came while
    // fingers were down) must not raise a second TouchUp for an earlier touch.
    if (mouseTouch->Running && !mouseTouch->EndTouch(-1, pos)) return false;
    mouseButton = -1;
    return true;
}

// --- pool look-ups -----------------------------------------------------------------------------

int32_t DragObserver::GetNextTouch(int32_t startTouch) const {
    for (int32_t i = startTouch < -1 ? 0 : startTouch + 1; i < MaxTouchCount; ++i)
        if (Touches[static_cast<std::size_t>(i)].Running) return i;
    return -1;
}

int32_t DragObserver::GetNextNonMultiTouch(int32_t startTouch) const {
    for (int32_t i = startTouch < -1 ? 0 : startTouch + 1; i < MaxTouchCount; ++i) {
        const ObserverTouch& t = Touches[static_cast<std::size_t>(i)];
        if (t.Running && !t.MultiTouch) return i;
    }
    return -1;
}

int32_t DragObserver::FindAvailableTouch() const {
    for (int32_t i = 0; i < MaxTouchCount; ++i)
        if (!Touches[static_cast<std::size_t>(i)].Running) return i;
    return -1;
}

int32_t DragObserver::FindObserverTouch(int32_t fingerId) const {
    for (int32_t i = 0; i < MaxTouchCount; ++i) {
        const ObserverTouch& t = Touches[static_cast<std::size_t>(i)];
        if (t.Running && t.FingerId == fingerId) return i;
    }
    return -1;
}

int32_t DragObserver::FindObserverTouch(const ObserverCollider* collider) const {
    if (!collider) return -1;
    for (int32_t i = 0; i < MaxTouchCount; ++i) {
        const ObserverTouch& t = Touches[static_cast<std::size_t>(i)];
        if (t.Running && t.TouchCollider.get() == collider) return i;
    }
    return -1;
}

// --- multi-touch -------------------------------------------------------------------------------

int32_t DragObserver::FindAvailableMultiTouch() const {
    for (int32_t i = 0; i < MaxTouchCount; ++i)
        if (!MultiTouches[static_cast<std::size_t>(i)].Running) return i;
    return -1;
}

int32_t DragObserver::FindObserverMultiTouch(int32_t fingerId) const {
    for (int32_t i = 0; i < MaxTouchCount; ++i) {
        const ObserverTouch& t = Touches[static_cast<std::size_t>(i)];
        if (t.Running && t.FingerId == fingerId && t.MultiTouch) return i;
    }
    return -1;
}

ObserverMultiTouch* DragObserver::CreateMultiTouch(std::span<const int32_t> touchesIdxs) {
    if (touchesIdxs.size() > static_cast<std::size_t>(MaxTouchCount)) {
        Debug::LogError("[DragObserver] CreateMultiTouch: more than " +
                        std::to_string(MaxTouchCount) + " touches in one group.");
        return nullptr;
    }
    for (int32_t idx : touchesIdxs)
        if (idx < 0 || idx >= MaxTouchCount) {
            Debug::LogError("[DragObserver] CreateMultiTouch: touch index " + std::to_string(idx) +
                            " is outside the pool.");
            return nullptr;
        }
    const int32_t g = FindAvailableMultiTouch();
    if (g < 0) return nullptr;
    ObserverMultiTouch& group = MultiTouches[static_cast<std::size_t>(g)];
    group.CreateMultiTouch();
    group.TouchCount = static_cast<int32_t>(touchesIdxs.size());
    for (std::size_t i = 0; i < touchesIdxs.size(); ++i) {
        ObserverTouch& r = Touches[static_cast<std::size_t>(touchesIdxs[i])];
        r.MultiTouch = true;
        r.MultiTouchId = g;
        group.Touches[i] = &r;
    }
    return &group;
}

void DragObserver::DebugLog() const {
    int t = 0, m = 0;
    for (const auto& r : Touches) t += r.Running ? 1 : 0;
    for (const auto& g : MultiTouches) m += g.Running ? 1 : 0;
    Debug::Log("Touches: " + std::to_string(t) + "; MultiTouches: " + std::to_string(m));
}

}  // namespace hop
