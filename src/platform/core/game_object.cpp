/*
 * Keeps each object's cached active state in step with its parents, and attaches components.
 * SetActive stores the flag, refreshes the cached state down the tree, then has Lifecycle run the
 * transition; Attach fills in the component's links to its object before Lifecycle is told of it.
 * The static look-ups ask the active scene first, then the persistent one.
 */
#include "hop/platform/core/game_object.h"

#include "hop/platform/base/application.h"
#include "hop/platform/core/lifecycle.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/core/scene.h"
#include "hop/platform/core/scene_manager.h"

namespace hop {

// Room for the transform and three components: most objects never grow the list.
GameObject::GameObject(std::string n) : Object(std::move(n)) {
    kind_ = Kind::GameObject;
    components_.reserve(4);
}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Scene* scene) {
    if (!scene) scene = SceneManager::GetActiveScene();
    return scene ? scene->CreateGameObject(std::move(name)) : nullptr;
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* p = transform_ ? transform_->parent() : nullptr;
    const bool now = active_ && (!p || p->gameObject()->activeInHierarchy_);
    // An unchanged result ends the walk, since children depend on this object only through
    // activeInHierarchy_: switching off a child of an inactive parent leaves it false and touches
    // nothing below.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    for (const auto& c : components_) c->objectActive_ = now;
    for (Transform* c : transform_->children_) c->gameObject()->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool value) {
    if (active_ == value) return;
    // Under an inactive parent the object is inactive both before and after, so only its own flag
    // changes and no transition is reported.
    bool parentActive =
        !transform_->parent() || transform_->parent()->gameObject()->activeInHierarchy();
    active_ = value;
    RefreshActiveInHierarchy();
    if (parentActive && scene_) Lifecycle::OnActiveChanged(*scene_, *this, value);
}

void GameObject::Attach(std::unique_ptr<Component> c, bool runReset) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    raw->objectActive_ = activeInHierarchy_;
    components_.push_back(std::move(c));
    // The first Transform becomes the object's own, set before the next line so that it also
    // points to itself.
    if (raw->kind_ == Kind::Transform && !transform_) transform_ = static_cast<Transform*>(raw);
    raw->transform_ = transform_;
    if (scene_) {
        // Reset runs before OnAttached, so the editor set-up is done when the transition starts.
        if (runReset && scene_->live() && Application::isEditor() && raw != transform_)
            raw->Reset();
        Lifecycle::OnAttached(*scene_, *raw);
    }
}

Component* GameObject::AddComponent(std::string_view typeName) {
    auto c = ComponentRegistry::Create(typeName);
    if (!c) return nullptr;
    Component* raw = c.get();
    Attach(std::move(c), true);
    return raw;
}

static GameObject* FindIn(Scene* s, std::string_view path) { return s ? s->Find(path) : nullptr; }

GameObject* GameObject::Find(std::string_view nameOrPath) {
    if (GameObject* g = FindIn(SceneManager::GetActiveScene(), nameOrPath)) return g;
    return FindIn(SceneManager::GetPersistentScene(), nameOrPath);
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (Scene* s : {SceneManager::GetActiveScene(), SceneManager::GetPersistentScene()})
        if (s)
            if (GameObject* g = s->FindWithTag(tag)) return g;
    return nullptr;
}

void GameObject::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) {
    for (Scene* s : {SceneManager::GetActiveScene(), SceneManager::GetPersistentScene()})
        if (s) s->FindAllWithTag(tag, out);
}

}  // namespace hop
