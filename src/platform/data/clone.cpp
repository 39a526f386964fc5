/*
 * Copies a tree of game objects in three passes: CopyObjects creates the objects and components
 * and maps each original to its copy, CopyReflectedFields fills in the field values, and Remapper
 * redirects references within the tree. The map has to be complete before the last pass, because a
 * field may refer to an object created later. The root is activated only after all three.
 */
#include "hop/platform/data/clone.h"

#include <unordered_map>

#include "hop/platform/base/debug.h"
#include "hop/platform/core/lifecycle.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/core/scene.h"
#include "hop/platform/data/reflect.h"

namespace hop {
namespace {
using Remap = std::unordered_map<const Object*, Object*>;

// Replaces references found in the map; one to an object outside the source tree has no entry and
// keeps its target.
class Remapper : public FieldVisitor {
  public:
    explicit Remapper(const Remap& m) : map(m) {}
    void Field(std::string_view, void* field, const FieldOps& ops) override { Visit(field, ops); }
    void Visit(void* field, const FieldOps& ops) {
        switch (ops.kind) {
            case FieldKind::ObjectRef: {
                Object* t = ops.getRef(field);
                if (!t) return;
                if (auto it = map.find(t); it != map.end()) ops.setRef(field, it->second);
                return;
            }
            case FieldKind::List: {
                // Recurses through each element, so references in nested lists, or in structs
                // within a list, are reached too.
                std::size_t n = ops.size(field);
                for (std::size_t i = 0; i < n; ++i) Visit(ops.at(field, i), *ops.element);
                return;
            }
            case FieldKind::Struct:
                ops.reflect(field, *this);
                return;
            default:
                return;
        }
    }
    const Remap& map;
};

struct Pair {
    Component* src;
    Component* dst;
};

GameObject* CopyObjects(Scene& scene, const GameObject& src, Transform* parent, Remap& map,
                        std::vector<Pair>& pairs, bool isRoot) {
    GameObject* go = scene.CreateGameObject(src.name, parent);
    go->tag = src.tag;
    go->layer = src.layer;
    // The root stays inactive while the tree is built, so nothing wakes before it is complete.
    Lifecycle::SetActiveFlag(*go, isRoot ? false : src.activeSelf());
    // The transform exists as soon as the object does, so it is filled in here and skipped in the
    // component loop. Local values place the copy relative to its new parent.
    Transform* t = go->transform();
    const Transform* st = src.transform();
    t->SetLocalPosition(st->localPosition());
    t->SetLocalRotation(st->localRotation());
    t->SetLocalScale(st->localScale());
    map[&src] = go;
    map[st] = t;
    for (const auto& c : src.components()) {
        if (c.get() == st || c->destroyed()) continue;
        auto copy = ComponentRegistry::CreateLike(*c);
        if (!copy) {
            Debug::LogError("Instantiate: component of object \"" + src.name +
                            "\" has an unregistered type and is not copied");
            continue;
        }
        // Taken before the move below empties `copy`; the map and the pairs still need the
        // pointer.
        Component* raw = copy.get();
        Lifecycle::SetEnabledFlag(*raw, c->enabled());
        Lifecycle::AttachLoaded(*go, std::move(copy));
        map[c.get()] = raw;
        pairs.push_back({c.get(), raw});
    }
    for (int i = 0; i < st->childCount(); ++i)
        CopyObjects(scene, *st->GetChild(i)->gameObject(), t, map, pairs, false);
    return go;
}
}  // namespace

GameObject* CloneTree(Scene& scene, const GameObject& src, Transform* parent) {
    Remap map;
    std::vector<Pair> pairs;
    bool parentInactive = parent && !parent->gameObject()->activeInHierarchy();
    GameObject* root = CopyObjects(scene, src, parent, map, pairs, true);
    bool rootActive = src.activeSelf();
    // Copied references still point into the source tree until the next loop.
    for (const Pair& p : pairs) CopyReflectedFields(*p.dst, *p.src);
    Remapper r(map);
    for (const Pair& p : pairs) p.dst->Reflect(r);
    Lifecycle::SetActiveFlag(*root, rootActive);
    // Under an inactive parent the root keeps its active flag, but no activation is announced; a
    // null parent counts as active.
    if (rootActive && !parentInactive) Lifecycle::OnActiveChanged(scene, *root, true);
    return root;
}

namespace {
// Core's Instantiate copies through this file: core cannot read reflected fields itself.
const bool kTreeClonerInstalled = (Lifecycle::InstallTreeCloner(&CloneTree), true);
}  // namespace

}  // namespace hop
