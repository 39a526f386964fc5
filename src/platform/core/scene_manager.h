#pragma once
/// \file
/// Scene loading by name and the scene-wide operations of game code: Destroy, Instantiate,
/// DontDestroyOnLoad and look-ups by component type. State lives in the running Engine.
#include <string>
#include <string_view>
#include <vector>

#include "hop/platform/base/debug.h"
#include "hop/platform/core/scene.h"
#include "hop/platform/math/quaternion.h"
#include "hop/platform/math/vector.h"

namespace hop {

/// Scene loading for game code.
class SceneManager {
  public:
    /// The running scene; null before the first load.
    static Scene* GetActiveScene();
    /// Objects kept across scene loads.
    static Scene* GetPersistentScene();
    /// Loads the scene that lists `name` among its names, at the end of this frame. An unknown
    /// name logs an error and changes nothing.
    static void LoadScene(std::string_view name);
    /// Whether a scene file lists `name`.
    static bool CanLoad(std::string_view name);
    /// The name the pending load asked for, or "".
    static const std::string& pendingLoad();
};

/// A scene-wide component (`type`, e.g. "Animate") the running scene lacks: logs `message` at
/// `level` followed by ` (scene "<name>")`, once per scene load; later calls for the same type
/// while that scene runs log nothing. With no scene running it logs every time.
void ReportMissingSingleton(std::string_view type, std::string_view message, LogLevel level);

/// Destroys the object (with its children) or component at the end of the frame, or `delay`
/// seconds of game time from now.
void Destroy(Object* o, float delay = 0);
/// Destroy for a handle (nothing when it is null).
template <class T>
void Destroy(const Ref<T>& r, float delay = 0) {
    Destroy(static_cast<Object*>(r.get()), delay);
}
/// Destroys at once.
void DestroyImmediate(Object* o);
/// Keeps a root object (and its children) when another scene is loaded.
void DontDestroyOnLoad(GameObject* go);

/// Copies an object tree into the active scene. Fields are copied through reflection, references
/// that point into the copied tree are remapped to the copies, and the copy is then woken
/// (Awake/OnEnable) as a whole.
GameObject* Instantiate(const GameObject* original);
/// The copy under `parent`; with `worldPositionStays` it keeps the original's world pose.
GameObject* Instantiate(const GameObject* original, Transform* parent,
                        bool worldPositionStays = false);
/// The copy at a world position and rotation, under `parent`.
GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
/// Copies the component's object; returns the copy's component of type T.
template <class T>
T* Instantiate(const T* component) {
    if (!component) return nullptr;
    GameObject* copy = Instantiate(component->gameObject());
    return copy ? copy->template GetComponent<T>() : nullptr;
}

/// The first component of type T in the running scene, then in the kept objects, or null.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (Scene* s : {SceneManager::GetActiveScene(), SceneManager::GetPersistentScene()})
        if (s)
            if (T* t = s->FindObjectOfType<T>(includeInactive)) return t;
    return nullptr;
}
/// Every component of type T in the running scene and the kept objects, appended to `out`.
template <class T>
void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) {
    for (Scene* s : {SceneManager::GetActiveScene(), SceneManager::GetPersistentScene()})
        if (s) s->FindObjectsOfType<T>(out, includeInactive);
}

}  // namespace hop
