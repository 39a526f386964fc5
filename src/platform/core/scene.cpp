#include "hop/platform/core/scene.h"

#include <algorithm>

#include "hop/platform/core/lifecycle.h"
#include "hop/platform/core/transform.h"

namespace hop {

namespace {
uint64_t gLastSceneOrder = 0;
}  // namespace

Scene::Scene(std::string name) : name_(std::move(name)) {
    if (!name_.empty()) names.push_back(name_);
    for (SlotList<Behaviour>& l : lists_) l.Reserve(256);
    startQueue_.reserve(64);
}

Scene::~Scene() {
    // Unload: disable everything first, then destroy, so OnDestroy never sees half-disabled peers.
    for (auto& go : objects_) go->destroyPending_ = true;
    for (auto& go : objects_)
        for (auto& c : go->components_) Deactivate(*c);
    for (auto& go : objects_)
        for (auto& c : go->components_)
            if (c->awoken_) {
                c->awoken_ = false;
                c->OnDestroy();
            }
    for (auto& go : objects_) {
        for (auto& c : go->components_) c->ClearAnchor();
        go->ClearAnchor();
    }
    for (SlotList<Behaviour>& l : lists_) l.Clear();
    // Objects reference each other through raw transform links; drop those before deleting.
    for (auto& go : objects_) {
        go->transform_->parent_ = nullptr;
        go->transform_->children_.clear();
    }
    objects_.clear();
}

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
    auto go = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = go.get();
    raw->scene_ = this;
    raw->sceneOrder_ = ++gLastSceneOrder;
    objects_.push_back(std::move(go));
    raw->Attach(std::make_unique<Transform>(), false);
    if (parent) raw->transform_->SetParent(parent, false);
    return raw;
}

static bool MatchesPath(const GameObject& go, std::string_view path) {
    // Walk the path's segments from the last one up through the parents.
    const Transform* t = go.transform();
    bool anchored = !path.empty() && path.front() == '/';
    if (anchored) path.remove_prefix(1);
    while (true) {
        std::size_t slash = path.rfind('/');
        std::string_view seg = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (!t || t->gameObject()->name != seg) return false;
        if (slash == std::string_view::npos) return !anchored || t->parent() == nullptr;
        path = path.substr(0, slash);
        t = t->parent();
    }
}

GameObject* Scene::Find(std::string_view nameOrPath, bool includeInactive) const {
    const bool isPath = nameOrPath.find('/') != std::string_view::npos;
    for (const auto& go : objects_) {
        if (go->destroyed() || (!includeInactive && !go->activeInHierarchy())) continue;
        if (isPath ? MatchesPath(*go, nameOrPath) : go->name == nameOrPath) return go.get();
    }
    return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    for (const auto& go : objects_)
        if (!go->destroyed() && go->activeInHierarchy() && go->tag == tag) return go.get();
    return nullptr;
}

void Scene::FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    for (const auto& go : objects_)
        if (!go->destroyed() && go->activeInHierarchy() && go->tag == tag) out.push_back(go.get());
}

void Scene::GetRootObjects(std::vector<GameObject*>& out) const {
    for (const auto& go : objects_)
        if (!go->destroyed() && !go->transform_->parent_) out.push_back(go.get());
}

// --- lifecycle -------------------------------------------------------------------------------

void Scene::Activate(Component& c) {
    // A hook may destroy its own component at once, which frees it: check through the anchor.
    const std::shared_ptr<ObjectAnchor> alive = c.anchor();
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
        if (!alive->object || c.destroyPending()) return;
    }
    if (c.enabled_ && !c.enableCalled_ && c.gameObject_->activeInHierarchy()) {
        c.enableCalled_ = true;
        c.OnEnable();
        if (!alive->object) return;
        if (c.kind_ != Object::Kind::Behaviour) return;
        auto& b = static_cast<Behaviour&>(c);
        if (!b.started_ && !b.startQueued_) {
            b.startQueued_ = true;
            b.lists().startSlot = static_cast<uint32_t>(startQueue_.size());
            startQueue_.push_back(&b);
        }
    }
}

void Scene::Deactivate(Component& c) {
    if (c.enableCalled_) {
        c.enableCalled_ = false;
        c.OnDisable();
    }
}

void Scene::MakeLive() {
    live_ = true;
    // Index loops: Awake may create objects, which are activated as they are attached. It may
    // also take objects out of the scene (DontDestroyOnLoad, DestroyImmediate), which moves the
    // ones after them up: the scan then starts again, and passes over what is active already.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        GameObject* go = objects_[i].get();
        if (go->destroyed() || !go->activeInHierarchy()) continue;
        const std::size_t count = objects_.size();
        for (std::size_t j = 0; j < go->components_.size(); ++j) {
            Component* c = go->components_[j].get();
            if (!c->destroyed() && !c->destroyPending()) Activate(*c);
        }
        if (objects_.size() < count) i = static_cast<std::size_t>(-1);
    }
}

void Scene::Register(Behaviour& b) {
    lists_[0].Add(&b);
    for (int m = 0; m < Behaviour::kMessageCount; ++m)
        if (b.messages_ & (1u << m)) lists_[1 + m].Add(&b);
}

void Scene::Unregister(Behaviour& b) {
    // Idempotent: a behaviour destroyed again from its own OnDestroy finds its holes made.
    for (SlotList<Behaviour>& l : lists_) l.Remove(&b);
    if (b.lists().startSlot < startQueue_.size() && startQueue_[b.lists().startSlot] == &b)
        startQueue_[b.lists().startSlot] = nullptr;
}

void Scene::OnAttached(Component& c) {
    if (c.kind_ == Object::Kind::Behaviour) Register(static_cast<Behaviour&>(c));
    if (live_ && c.gameObject_->activeInHierarchy()) Activate(c);
}

void Scene::OnActiveChanged(GameObject& go, bool nowActive) {
    if (!live_) return;
    // Objects whose own flag is off keep their state; their subtree is unaffected.
    for (std::size_t j = 0; j < go.components_.size(); ++j) {
        Component* c = go.components_[j].get();
        if (c->destroyed()) continue;
        if (nowActive)
            Activate(*c);
        else
            Deactivate(*c);
    }
    Transform* t = go.transform_;
    for (int i = 0; i < t->childCount(); ++i) {
        GameObject* child = t->GetChild(i)->gameObject();
        if (child->active_) OnActiveChanged(*child, nowActive);
    }
}

void Scene::OnEnabledChanged(Component& c) {
    if (!live_ || !c.gameObject_->activeInHierarchy()) return;
    if (c.enabled_)
        Activate(c);
    else
        Deactivate(c);
}

void Scene::RunStarts() {
    // Starts may enable further behaviours; those are started in the same pass.
    for (std::size_t i = 0; i < startQueue_.size(); ++i) {
        Behaviour* b = startQueue_[i];
        if (!b) continue;
        b->startQueued_ = false;
        if (b->destroyed() || b->started_ || !b->isActiveAndEnabled()) continue;
        b->started_ = true;
        b->Start();
        if (retired_) return;  // a handler replaced the scene: it gets no more passes
    }
    startQueue_.clear();
}

namespace {
inline void Prefetch(const void* p, std::size_t offset = 0) {
    __builtin_prefetch(static_cast<const char*>(p) + offset);
}
}  // namespace

void Scene::RunPass(Behaviour::Message m, void (Behaviour::*hook)()) {
    // Behaviours attached during the pass wait for the next one.
    const std::vector<Behaviour*>& list = lists_[1 + m].items();
    const std::size_t n = list.size();
    // Past what the caches hold the pass waits on memory: each behaviour's first line (flags,
    // first fields) is then fetched 2 * kAhead entries ahead, and, once it has arrived, kAhead
    // ahead its transform (which most hooks touch) and its second line if it has one.
    constexpr std::size_t kAhead = 32, kFetchFrom = 4096;
    const std::size_t fetchUntil = n >= kFetchFrom ? n : 0;
    for (std::size_t i = 0; i < n && !retired_; ++i) {
        if (i + 2 * kAhead < fetchUntil) {
            if (const Behaviour* f = list[i + 2 * kAhead]) Prefetch(f);
            if (const Behaviour* f = list[i + kAhead]) {
                f->transform_->PrefetchLocalState();
                if (f->lines_ > 1) Prefetch(f, 64);
            }
        }
        Behaviour* b = list[i];
        if (b && b->started_ && b->enabled_ && b->objectActive_) (b->*hook)();
    }
}

void Scene::RunUpdates() { RunPass(Behaviour::kUpdate, &Behaviour::Update); }

void Scene::RunLateUpdates() { RunPass(Behaviour::kLateUpdate, &Behaviour::LateUpdate); }

void Scene::RunGUI() { RunPass(Behaviour::kGUI, &Behaviour::OnGUI); }

// --- destruction -----------------------------------------------------------------------------

void Scene::QueueDestroy(Object* o, float when) {
    if (!o || o->destroyed()) return;
    if (when <= 0) o->destroyPending_ = true;
    pendingDestroys_.push_back({o->anchor(), when});
}

void Scene::FlushDestroys(float now) {
    // In queue order; destroys queued by OnDestroy handlers run in the same flush. Carried-out
    // entries are dropped in one pass afterwards.
    bool carried = false;
    for (std::size_t i = 0; i < pendingDestroys_.size(); ++i) {
        if (pendingDestroys_[i].when > now) continue;
        const std::shared_ptr<ObjectAnchor> target = std::move(pendingDestroys_[i].target);
        carried = true;
        if (Object* o = target->object) DestroyNow(o);
    }
    if (carried)
        pendingDestroys_.erase(std::remove_if(pendingDestroys_.begin(), pendingDestroys_.end(),
                                              [](const PendingDestroy& p) { return !p.target; }),
                               pendingDestroys_.end());
    if (hasDead_) EraseDead();
}

void Scene::DestroyNow(Object* o) {
    if (!o || o->destroyed()) return;
    if (o->kind_ == Object::Kind::GameObject) {
        auto* go = static_cast<GameObject*>(o);
        if (go->scene_ != this) return;
        // OnDisable for the whole tree first, then OnDestroy.
        OnActiveChanged(*go, false);
        DestroyObjectTree(go);
        go->transform_->DetachFromParent();
    } else if (auto* c = dynamic_cast<Component*>(o)) {
        if (!c->gameObject_ || c->gameObject_->scene_ != this) return;
        if (c->kind_ == Object::Kind::Transform) return;  // a Transform goes only with its object
        if (c->destroying_) return;  // already on its way out (destroyed again from its own hook)
        c->destroying_ = true;
        Deactivate(*c);
        DestroyComponent(c);
        auto& list = c->gameObject_->components_;
        for (auto it = list.begin(); it != list.end(); ++it)
            if (it->get() == c) {
                std::unique_ptr<Component> dead = std::move(*it);
                list.erase(it);
                break;  // `dead` frees the component here
            }
    }
    hasDead_ = true;
}

void Scene::DestroyComponent(Component* c) {
    c->destroying_ = true;
    if (c->kind_ == Object::Kind::Behaviour) Unregister(*static_cast<Behaviour*>(c));
    if (c->awoken_) {
        c->awoken_ = false;
        c->OnDestroy();
    }
    c->ClearAnchor();
}

void Scene::DestroyObjectTree(GameObject* go) {
    Transform* t = go->transform_;
    for (int i = 0; i < t->childCount(); ++i) DestroyObjectTree(t->GetChild(i)->gameObject());
    // Index loop: an OnDestroy may add or remove components of this object.
    for (std::size_t i = 0; i < go->components_.size(); ++i)
        if (Component* c = go->components_[i].get(); !c->destroyed()) DestroyComponent(c);
    go->ClearAnchor();
}

void Scene::EraseDead() {
    hasDead_ = false;
    for (SlotList<Behaviour>& l : lists_) l.Compact();
    // Detach dead objects from their (possibly live) parents before freeing them.
    for (auto& go : objects_)
        if (go->destroyed()) {
            go->transform_->children_.clear();
            go->transform_->parent_ = nullptr;
        }
    objects_.erase(
        std::remove_if(objects_.begin(), objects_.end(),
                       [](const std::unique_ptr<GameObject>& g) { return g->destroyed(); }),
        objects_.end());
}

void Scene::MoveRootTo(GameObject* root, Scene& to) {
    if (root->scene_ != this || &to == this) return;
    root->transform_->SetParent(nullptr, true);
    std::vector<GameObject*> tree;
    std::vector<Transform*> stack{root->transform_};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        tree.push_back(t->gameObject());
        for (int i = 0; i < t->childCount(); ++i) stack.push_back(t->GetChild(i));
    }
    for (GameObject* go : tree) {
        auto it =
            std::find_if(objects_.begin(), objects_.end(),
                         [go](const std::unique_ptr<GameObject>& p) { return p.get() == go; });
        if (it == objects_.end()) continue;
        to.objects_.push_back(std::move(*it));
        objects_.erase(it);
        go->scene_ = &to;
        go->sceneOrder_ = ++gLastSceneOrder;
        for (auto& c : go->components_) {
            if (c->kind_ != Object::Kind::Behaviour) continue;
            auto* b = static_cast<Behaviour*>(c.get());
            Unregister(*b);
            to.Register(*b);
            if (b->startQueued_) {
                b->lists().startSlot = static_cast<uint32_t>(to.startQueue_.size());
                to.startQueue_.push_back(b);
            }
        }
    }
    hasDead_ = true;  // compacts the behaviour list
}

bool Scene::FirstReport(std::string_view key) {
    for (const std::string& k : reported_)
        if (k == key) return false;
    reported_.emplace_back(key);
    return true;
}

}  // namespace hop
