#pragma once
/// \file
/// Copying an object tree through reflection. `Instantiate` (core/scene_manager.h) and prefab
/// instances in scene files use it; core reaches it through Lifecycle::CloneTree, which this
/// file's source installs when the program starts.
namespace hop {

class GameObject;
class Scene;
class Transform;

/// Copies `src`'s tree into `scene` under `parent`: object and transform data, components
/// (reflected fields), references into the copied tree remapped to the copies. In a live scene
/// the copy is woken as a whole once it is complete. Returns the copy's root.
GameObject* CloneTree(Scene& scene, const GameObject& src, Transform* parent);

}  // namespace hop
