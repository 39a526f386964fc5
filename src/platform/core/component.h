#pragma once
/// \class hop::Component
/// Component: a part attached to a GameObject. Lifecycle hooks are called by the engine:
///   Awake      once, when the component first exists on an object active in the hierarchy
///   OnEnable   whenever it becomes enabled and active in the hierarchy
///   OnDisable  whenever it stops being enabled and active (also before OnDestroy)
///   OnDestroy  once, when it is destroyed, if Awake ran
///   Reset      when added at run time while Application::isEditor() is true (editor set-up)
/// Behaviours (behaviour.h) add the per-frame hooks.
#include <string>
#include <vector>

#include "hop/platform/core/object.h"
#include "hop/platform/core/ref.h"

namespace hop {

class GameObject;
class Transform;
class FieldVisitor;

class Component : public Object {
  public:
    Component() = default;
    ~Component() override = default;

    /// The object it is attached to.
    GameObject* gameObject() const { return gameObject_; }
    /// Its object's transform.
    Transform* transform() const { return transform_; }
    /// Its object's tag ("MainCamera", ...).
    const std::string& tag() const;
    /// Whether its object's tag is `tag`.
    bool CompareTag(std::string_view tag) const;

    /// Enabled flag; components that cannot be switched off (Transform) ignore SetEnabled(false).
    bool enabled() const { return enabled_; }
    /// Enables or disables it (OnEnable / OnDisable follow when its object is active).
    void SetEnabled(bool value);
    /// Enabled, and its object is active in the hierarchy.
    bool isActiveAndEnabled() const { return enabled_ && objectActive_; }

    /// The first component of type T on its object, or null. These look-ups are defined in
    /// game_object.h: a source that calls them includes it.
    template <class T>
    T* GetComponent() const;
    /// Every component of type T on its object, appended to `out`.
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    /// The first component of type T on its object or below it (inactive objects only with
    /// `includeInactive`), or null.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    /// Describes the fields that scene files set and Instantiate copies. Call the base first.
    virtual void Reflect(FieldVisitor&) {}

    /// Once, when the component first exists on an object active in the hierarchy.
    virtual void Awake() {}
    /// Whenever it becomes enabled and active in the hierarchy.
    virtual void OnEnable() {}
    /// Whenever it stops being enabled and active (also before OnDestroy).
    virtual void OnDisable() {}
    /// Once, when it is destroyed, if Awake ran.
    virtual void OnDestroy() {}
    /// When added at run time while Application::isEditor() is true (editor set-up).
    virtual void Reset() {}

    /// Registered type name (the name scene files use), or "" for an unregistered type.
    const std::string& TypeName() const;

  protected:
    /// A component on an anchor of its subclass's type (see Object::MakeAnchor).
    explicit Component(std::shared_ptr<ObjectAnchor> anchor) : Object(std::move(anchor)) {}
    /// False for components that stay enabled whatever SetEnabled says (Transform).
    virtual bool CanDisable() const { return true; }

  private:
    friend class GameObject;
    friend class Scene;
    friend class Lifecycle;
    /// The flags come first: they fill the room left after Object's own fields, so that a
    /// component's fields end 56 bytes in and a behaviour's first fields share the vtable's line.
    bool enabled_ = true;
    bool objectActive_ = false;  ///< its object's activeInHierarchy, kept here to be one load
    bool awoken_ = false;
    bool enableCalled_ = false;  ///< OnEnable ran and OnDisable has not yet
    bool destroying_ = false;    ///< its destruction has begun (OnDisable/OnDestroy may be running)
    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;  ///< its object's, kept here for the same reason
};

}  // namespace hop
