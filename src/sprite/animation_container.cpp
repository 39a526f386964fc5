#include "hop/sprite/animation_container.h"

#include "hop/platform/base/application.h"
#include "hop/platform/base/time.h"
#include "hop/platform/core/game_object.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/core/scene_manager.h"
#include "hop/platform/data/reflect.h"
#include "hop/platform/math/track.h"
#include "hop/platform/render/mesh.h"
#include "hop/platform/render/renderer.h"
#include "hop/sprite/animation2d.h"

namespace hop {

HOP_REGISTER_COMPONENT(AnimationContainer)

void AnimationContainer::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("AllowInterpolations", AllowInterpolations);
}

AnimationContainer* AnimationContainer::Existing() {
    if (!instance || Application::isEditor()) instance = FindObjectOfType<AnimationContainer>(true);
    return instance.get();
}

AnimationContainer* AnimationContainer::Instance() {
    if (AnimationContainer* c = Existing()) return c;
    Scene* scene = SceneManager::GetActiveScene();
    if (!scene) return nullptr;
    GameObject* go = scene->CreateGameObject("AnimationContainer");
    instance = go->AddComponent<AnimationContainer>();
    return instance.get();
}

void AnimationContainer::Awake() {
    // Registrations made before the engine woke the component are kept.
    slots_.reserve(64);
}

void AnimationContainer::OnDestroy() {
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].owner) Detach(i);
}

std::vector<Ref<Animation2D>> AnimationContainer::AnimationList() const {
    std::vector<Ref<Animation2D>> out;
    for (const Slot& s : slots_)
        if (s.owner && !s.owner->destroyed()) out.emplace_back(s.owner);
    return out;
}

AnimationContainer::Slot* AnimationContainer::SlotOf(const Animation2D* ann) {
    if (!ann || ann->containerSlot_ < 0 || ann->container_.get() != this) return nullptr;
    return &slots_[static_cast<std::size_t>(ann->containerSlot_)];
}

const AnimationContainer::Slot* AnimationContainer::SlotOf(const Animation2D* ann) const {
    return const_cast<AnimationContainer*>(this)->SlotOf(ann);
}

void AnimationContainer::AddAnimation2D(Animation2D* ann) {
    if (!ann) return;
    if (Slot* s = SlotOf(ann)) {
        s->state &= ~kStopping;  // a removal asked for in this pass is called off
        return;
    }
    // Registered with another container (a destroyed cached one was replaced): leave it.
    if (AnimationContainer* other = ann->container_.get()) other->Forget(ann);
    if (!InLoop() && holes_ > 32 && holes_ * 2 > slots_.size()) Compact();
    ann->container_ = this;
    ann->containerSlot_ = static_cast<int>(slots_.size());
    slots_.push_back(Slot{ann->elapsedTime, ann->currentFps,
                          ann->lastTickInterpolated_ ? kInterpolating : 0u, ann});
}

void AnimationContainer::RemoveAnimation2D(Animation2D* ann) {
    Slot* s = SlotOf(ann);
    if (!s) return;
    if (InLoop()) {
        s->state |= kStopping;
        stopping_ = true;
        return;
    }
    Detach(static_cast<std::size_t>(ann->containerSlot_));
}

void AnimationContainer::Refresh(Animation2D* ann) {
    Slot* s = SlotOf(ann);
    if (!s) return;
    s->elapsed = ann->elapsedTime;
    s->frameTime = ann->currentFps;
    s->state = (s->state & kStopping) | (ann->lastTickInterpolated_ ? kInterpolating : 0u);
}

void AnimationContainer::Forget(Animation2D* ann) {
    if (SlotOf(ann)) Detach(static_cast<std::size_t>(ann->containerSlot_));
}

float AnimationContainer::ElapsedOf(const Animation2D* ann) const {
    const Slot* s = SlotOf(ann);
    // During its own call the component's copy is the live one.
    if (!s || calling_ == ann->containerSlot_) return ann->elapsedTime;
    return s->elapsed;
}

void AnimationContainer::Detach(std::size_t index) {
    Slot& s = slots_[index];
    Animation2D* ann = s.owner;
    if (calling_ != static_cast<int>(index)) ann->elapsedTime = s.elapsed;
    ann->containerSlot_ = -1;
    ann->container_.reset();
    s.owner = nullptr;
    ++holes_;
}

void AnimationContainer::Compact() {
    std::size_t out = 0;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (!slots_[i].owner) continue;
        if (out != i) slots_[out] = slots_[i];
        slots_[out].owner->containerSlot_ = static_cast<int>(out);
        ++out;
    }
    slots_.resize(out);
    holes_ = 0;
}

bool AnimationContainer::Call(std::size_t index, const Ref<AnimationContainer>& self) {
    Animation2D* ann = slots_[index].owner;
    // A component destroyed before it ever woke (or after OnDestroy) is skipped and leaves; one
    // awake leaves when destroyed, so its anchor need not be read.
    if (!ann->woke_ && ann->destroyed()) {
        Detach(index);
        return true;
    }
    ann->elapsedTime = slots_[index].elapsed;
    calling_ = static_cast<int>(index);
    ann->Tick();
    // A handler may destroy the container (or its scene) inside a tick: the pass then stops.
    if (!self) return false;
    calling_ = -1;
    // The slot is read again: a handler may have appended (moving the array) or removed it.
    Slot& s = slots_[index];
    if (s.owner != ann) return true;  // the component was destroyed
    s.elapsed = ann->elapsedTime;
    s.frameTime = ann->currentFps;
    s.state = (s.state & kStopping) | (ann->lastTickInterpolated_ ? kInterpolating : 0u);
    return true;
}

inline void AnimationContainer::FetchOwner(std::size_t index) const {
    const Slot& s = slots_[index];
    const Animation2D* next = s.owner;
    if (!next) return;
    const char* const p = reinterpret_cast<const char*>(next);
    // An interpolated tick reads all of the component.
    if (AllowInterpolations || (s.state & kInterpolating)) [[unlikely]] {
        for (std::size_t at = 0; at < sizeof(Animation2D); at += 64) __builtin_prefetch(p + at);
        __builtin_prefetch(p + sizeof(Animation2D) - 1);
        return;
    }
    // A frame change reads the lines after the engine object's header (components lie on line
    // boundaries; a fixed count of lines, unrolled).
    for (std::size_t at = Animation2D::kHotFrom; at < next->HotBytes(); at += 64)
        __builtin_prefetch(p + at);
}

inline void AnimationContainer::FetchParts(std::size_t index) const {
    const Slot& s = slots_[index];
    const Animation2D* a = s.owner;
    if (!a) return;
    // The transform's position, for a sprite that moves onto its frames' pivots or glides.
    if ((a->LocalTransform && a->stayOnPosition) || AllowInterpolations ||
        (s.state & kInterpolating))
        __builtin_prefetch(reinterpret_cast<const char*>(a->transform()) + sizeof(Component) + 16);
    if (const ObjectAnchor* r = a->renderer_.anchor()) __builtin_prefetch(r);
    if (const Mesh* m = a->annMesh.get()) {
        const char* quad = reinterpret_cast<const char*>(&m->uv);
        __builtin_prefetch(quad, 1);       // uv and bounds
        __builtin_prefetch(quad + 64, 1);  // the vertices
        // The triangles' values (rewritten when the winding changes).
        __builtin_prefetch(reinterpret_cast<const char*>(&m->triangles + 1) - 1, 1);
    }
}

inline void AnimationContainer::FetchRenderer(std::size_t index) const {
    const Animation2D* a = slots_[index].owner;
    if (!a) return;
    const ObjectAnchor* r = a->renderer_.anchor();
    if (r && r->object)
        __builtin_prefetch(&static_cast<const Renderer*>(r->object)->sharedMaterial);
}

void AnimationContainer::Update() {
    if (holes_) Compact();
    if (slots_.empty()) return;
    const float dt = Time::deltaTime();
    const Ref<AnimationContainer> self(this);
    // The components and their parts are spread over memory: before each call, what the calls
    // a few slots on will read is fetched (a pass that calls one mostly calls its neighbours
    // too).
    constexpr std::size_t kOwnerAhead = 12, kPartsAhead = 6, kRendererAhead = 3;
    for (loopIndex = 0; loopIndex < static_cast<int>(slots_.size()); ++loopIndex) {
        std::size_t i = static_cast<std::size_t>(loopIndex);
        if (!AllowInterpolations) {
            // Frame mode with no frame due: the tick would only move the clock. Anything else
            // (a frame due, interpolation, a pending stop, a frame time of 0) is the component's.
            // A run of such slots (and holes) calls nothing, so nothing can change under it.
            Slot* const run = slots_.data();
            const std::size_t n = slots_.size();
            for (; i < n; ++i) {
                Slot& s = run[i];
                if (!s.owner) continue;
                if (s.state != 0) break;
                const float e = s.elapsed + dt;
                if (!InsidePass(e, s.frameTime)) break;
                s.elapsed = e;
            }
            loopIndex = static_cast<int>(i);
            if (i == n) break;
        } else if (!slots_[i].owner) {
            continue;
        }
        const std::size_t n = slots_.size();
        if (i + kOwnerAhead < n) FetchOwner(i + kOwnerAhead);
        if (i + kPartsAhead < n) FetchParts(i + kPartsAhead);
        if (i + kRendererAhead < n) FetchRenderer(i + kRendererAhead);
        if (!Call(i, self)) return;
    }
    loopIndex = -1;
    if (stopping_) {
        stopping_ = false;
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].owner && (slots_[i].state & kStopping)) Detach(i);
    }
    if (holes_) Compact();
}

}  // namespace hop
