/*
 * Routes the scene-wide calls of game code to the installed SceneHost and to Lifecycle. The host
 * is looked up at call time, so with none installed the scene getters give null and a load request
 * is dropped. Destruction first finds the scene that holds the object and passes the work to it;
 * the Instantiate overloads meet in one function that clones into the active scene and then
 * adjusts the pose.
 */
#include "hop/platform/core/scene_manager.h"

#include "hop/platform/base/debug.h"
#include "hop/platform/base/time.h"
#include "hop/platform/core/lifecycle.h"
#include "hop/platform/core/scene_host.h"

namespace hop {

Scene* SceneManager::GetActiveScene() {
    SceneHost* e = SceneHost::Current();
    return e ? e->activeScene() : nullptr;
}

Scene* SceneManager::GetPersistentScene() {
    SceneHost* e = SceneHost::Current();
    return e ? &e->persistentScene() : nullptr;
}

void SceneManager::LoadScene(std::string_view name) {
    if (SceneHost* e = SceneHost::Current()) e->RequestLoad(name);
}

const std::string& SceneManager::pendingLoad() {
    // Gives the returned reference something that outlives the call when no host is installed.
    static const std::string none;
    SceneHost* e = SceneHost::Current();
    return e ? e->pendingLoad() : none;
}

void ReportMissingSingleton(std::string_view type, std::string_view message, LogLevel level) {
    Scene* scene = SceneManager::GetActiveScene();
    // The key is the type alone, so a second message for the same type is dropped even if its text
    // or level differs.
    if (scene && !scene->FirstReport(type)) return;
    std::string text(message);
    if (scene) text += " (scene \"" + scene->name() + "\")";
    Debug::Write(level, text);
}

static Scene* SceneOf(Object* o) {
    if (auto* go = dynamic_cast<GameObject*>(o)) return go->scene();
    if (auto* c = dynamic_cast<Component*>(o))
        return c->gameObject() ? c->gameObject()->scene() : nullptr;
    return nullptr;
}

void Destroy(Object* o, float delay) {
    if (!o || o->destroyed()) return;
    // A delay of 3 at game time 12 queues the object for 15; a zero or negative delay queues it
    // for 0. An object with no scene is left alone.
    if (Scene* s = SceneOf(o)) Lifecycle::QueueDestroy(*s, o, delay > 0 ? Time::time() + delay : 0);
}

void DestroyImmediate(Object* o) {
    if (!o || o->destroyed()) return;
    if (Scene* s = SceneOf(o)) Lifecycle::DestroyNow(*s, o);
}

void DontDestroyOnLoad(GameObject* go) {
    SceneHost* e = SceneHost::Current();
    if (!go || !e || go->destroyed()) return;
    // Given a child, its whole tree moves; a tree already among the kept objects is skipped.
    GameObject* root = go->transform()->root()->gameObject();
    if (root->scene() && root->scene() != &e->persistentScene())
        Lifecycle::MoveRootTo(*root->scene(), root, e->persistentScene());
}

GameObject* Lifecycle::CloneTree(Scene& s, const GameObject& src, Transform* parent) {
    if (!treeCloner_) {
        Debug::LogError("Instantiate: no tree cloner is linked in; nothing is copied");
        return nullptr;
    }
    return treeCloner_(s, src, parent);
}

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    Scene* s = SceneManager::GetActiveScene();
    if (!original || original->destroyed() || !s) return nullptr;
    GameObject* copy = Lifecycle::CloneTree(*s, *original, parent);
    if (!copy) return nullptr;
    // Scale is not adjusted, and without a parent the flag has no effect.
    if (parent && worldPositionStays) {
        Transform* t = copy->transform();
        t->SetPosition(original->transform()->position());
        t->SetRotation(original->transform()->rotation());
    }
    return copy;
}

GameObject* Instantiate(const GameObject* original) {
    return Instantiate(original, nullptr, false);
}

GameObject* Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                        Transform* parent) {
    GameObject* copy = Instantiate(original, parent, false);
    if (copy) {
        copy->transform()->SetPosition(position);
        copy->transform()->SetRotation(rotation);
    }
    return copy;
}

}  // namespace hop
