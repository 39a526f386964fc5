#include "sprite/animation_container.h"

#include <algorithm>

#include "platform/base/application.h"
#include "platform/core/game_object.h"
#include "platform/core/registry.h"
#include "platform/core/scene_manager.h"
#include "platform/data/reflect.h"
#include "sprite/animation2d.h"

namespace hop {

HOP_REGISTER_COMPONENT(AnimationContainer)

namespace {
template <class List>
typename List::iterator FindIn(List& list, const Animation2D* ann) {
    return std::find_if(list.begin(), list.end(),
                        [ann](const Ref<Animation2D>& r) { return r.get() == ann; });
}
}  // namespace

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
    animationList.reserve(64);
    toBeRemoved.reserve(16);
}

void AnimationContainer::AddAnimation2D(Animation2D* ann) {
    if (!ann) return;
    if (InLoop())
        if (auto it = FindIn(toBeRemoved, ann); it != toBeRemoved.end()) toBeRemoved.erase(it);
    if (FindIn(animationList, ann) == animationList.end()) animationList.emplace_back(ann);
}

void AnimationContainer::RemoveAnimation2D(Animation2D* ann) {
    if (!ann) return;
    if (!InLoop()) {
        if (auto it = FindIn(animationList, ann); it != animationList.end())
            animationList.erase(it);
        return;
    }
    if (FindIn(toBeRemoved, ann) == toBeRemoved.end()) toBeRemoved.emplace_back(ann);
}

void AnimationContainer::Update() {
    if (animationList.empty()) return;
    // A handler may destroy the container (or its scene) inside a tick: the pass then stops.
    const Ref<AnimationContainer> self(this);
    for (loopIndex = 0; loopIndex < static_cast<int>(animationList.size()); ++loopIndex) {
        // A handler may append to the list during the tick: hold the entry by pointer first.
        if (Animation2D* ann = animationList[static_cast<std::size_t>(loopIndex)].get())
            ann->Tick();
        if (!self) return;
    }
    loopIndex = -1;
    if (toBeRemoved.empty()) return;
    bool destroyedOnes = false;
    for (const Ref<Animation2D>& r : toBeRemoved) {
        Animation2D* ann = r.get();
        if (!ann) {
            destroyedOnes = true;  // unregistered while being destroyed during the pass
            continue;
        }
        if (auto it = FindIn(animationList, ann); it != animationList.end())
            animationList.erase(it);
    }
    toBeRemoved.clear();
    if (destroyedOnes) std::erase_if(animationList, [](const Ref<Animation2D>& r) { return !r; });
}

}  // namespace hop
