#pragma once
/// \class hop::GameObject
/// GameObject: a named scene object with a tag, a layer (0-31), an active flag, a Transform and
/// components. Objects are owned by their Scene; refer to them across frames through Ref<T>.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "hop/platform/core/behaviour.h"
#include "hop/platform/core/component.h"
#include "hop/platform/core/pool.h"
#include "hop/platform/core/transform.h"

namespace hop {

class Scene;

/// An object of a scene: a Transform, the components attached to it, a tag and a layer.
class GameObject : public Object {
  public:
    std::string tag = "Untagged";  ///< its tag ("MainCamera", ...), for FindWithTag
    int layer = 0;                 ///< its layer (0-31), for layer masks

    /// Creates an object in the active scene (or in `scene`), at the root.
    static GameObject* Create(std::string name, Scene* scene = nullptr);

    /// Its transform.
    Transform* transform() const { return transform_; }
    /// The scene it belongs to.
    Scene* scene() const { return scene_; }
    /// Grows along its scene's list of objects (given as the object joins the list).
    uint64_t sceneOrder() const { return sceneOrder_; }

    /// Its own active flag.
    bool activeSelf() const { return active_; }
    /// Its own flag and every parent's; kept up to date by SetActive, SetParent and destroys.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Sets its own active flag (OnEnable / OnDisable follow for its components and children's).
    void SetActive(bool value);
    /// Whether its tag is `t`.
    bool CompareTag(std::string_view t) const { return tag == t; }

    /// Attaches a new component of type T, made from `args`.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        auto c = MakeComponent<T>(std::forward<A>(args)...);
        T* raw = c.get();
        Attach(std::move(c), true);
        return raw;
    }
    /// Adds a component by its registered type name; null when the name is unknown.
    Component* AddComponent(std::string_view typeName);

    /// Its first component of type T that is not destroyed, or null.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) return t;
        return nullptr;
    }
    /// Appends its components of type T to `out`.
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) out.push_back(t);
    }
    /// The first component of type T on it or a descendant, depth first (inactive objects only
    /// with `includeInactive`), or null.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    /// Every component of type T on it and its descendants, appended to `out`.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    /// The first component of type T on it or an ancestor, or null.
    template <class T>
    T* GetComponentInParent() const;

    /// Its components in attach order (the Transform first). The list is held in the pools too.
    using ComponentList =
        std::vector<std::unique_ptr<Component>, PoolAllocator<std::unique_ptr<Component>>>;
    /// Its components.
    const ComponentList& components() const { return components_; }

    /// Scene-wide look-ups in the active scene and the objects kept across loads.
    /// Find takes a name or a path such as "Sound/jump"; only active objects are found.
    static GameObject* Find(std::string_view nameOrPath);
    /// The first active object tagged `tag`, or null.
    static GameObject* FindWithTag(std::string_view tag);
    /// Every active object tagged `tag`, appended to `out`.
    static void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out);

    /// An object outside any scene, with its Transform (scenes make theirs with
    /// Scene::CreateGameObject or Create).
    explicit GameObject(std::string name);
    ~GameObject() override;

  private:
    friend class Scene;
    friend class Lifecycle;
    friend class Transform;
    /// runReset: an editor-time add (AddComponent) runs Reset; loading and copying do not.
    void Attach(std::unique_ptr<Component> c, bool runReset);
    /// Recomputes activeInHierarchy here and below (stops where it did not change).
    void RefreshActiveInHierarchy();

    /// The flags first: they fill the room left after Object's own fields.
    bool active_ = true;
    bool activeInHierarchy_ = true;
    Scene* scene_ = nullptr;
    uint64_t sceneOrder_ = 0;
    Transform* transform_ = nullptr;
    ComponentList components_;
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (int i = 0; i < transform_->childCount(); ++i)
        if (auto* t =
                transform_->GetChild(i)->gameObject()->GetComponentInChildren<T>(includeInactive))
            return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    GetComponents<T>(out);
    for (int i = 0; i < transform_->childCount(); ++i)
        transform_->GetChild(i)->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (Transform* t = transform_; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <class T>
void Component::GetComponents(std::vector<T*>& out) const {
    if (gameObject_) gameObject_->GetComponents<T>(out);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}

}  // namespace hop
