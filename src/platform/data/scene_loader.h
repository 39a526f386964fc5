#pragma once
/// \file
/// Scene and prefab files.
///
/// A scene file is a JSON object:
///   { "names": ["gamePlay", "gameplay"],      every name that loads the scene (first = its name)
///     "objects": [ \<object\>, ... ] }           root objects, in order
/// An object:
///   { "name": "Ball",                          required
///     "tag": "Untagged", "layer": 0,           optional; layer 0-31
///     "active": true,                          optional
///     "position": [x, y, z], "rotation": [ex, ey, ez], "scale": [x, y, z],
///                                              local to the parent; rotation as Euler degrees
///     "components": [ { "type": "CircleCollider", "enabled": true, "radius": 0.3 }, ... ],
///     "children": [ \<object\>, ... ] }        nested at most 100 levels deep
/// or an instance of a prefab, optionally renamed, moved and (de)activated:
///   { "prefab": "prefabs/obstacles/low-1", "name": "...", "position": [...], ... }
/// A prefab file holds one \<object\> (its root).
///
/// Field values by type: numbers; true/false; strings; vectors as [x, y] or [x, y, z]; colours as
/// [r, g, b] or [r, g, b, a] (0-1) or "#rrggbb" / "#rrggbbaa"; rectangles [x, y, width, height];
/// quaternions as Euler degrees [x, y, z]; enums as integers; lists as arrays; nested records as
/// objects; references to objects of the same file as { "object": "Root/Child" } (a path from a
/// root), to prefabs as { "prefab": "prefabs/name" }, to assets as { "asset": "materials/name" },
/// and null for none. A reference to a component field takes the component of that type on the
/// object named.
///
/// A bad file is refused whole: LoadError names the file, the JSON path and the problem, and no
/// object of it is kept. Paths name objects by their names where they have one
/// (`$.objects["Star"].children["Glow"].components[2].speed`), by index otherwise.
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "hop/platform/data/assets.h"

namespace hop {

class Scene;
class GameObject;

/// A refused scene or prefab file; the message names the file, the JSON path and the problem.
class LoadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// A prefab: a template object tree, held outside any running scene.
class Prefab : public Asset {
  public:
    Prefab();
    ~Prefab() override;
    /// The prefab's root object (owned by the prefab).
    GameObject* root() const { return root_; }

  private:
    friend class SceneLoader;
    std::unique_ptr<Scene> holder_;
    GameObject* root_ = nullptr;
};

/// A scene file found by SceneLoader::Catalogue.
struct SceneEntry {
    std::vector<std::string> names;  ///< every name that loads it, its own name first
    std::filesystem::path file;      ///< the file
};

/// Reads scene and prefab files (see the file's description); throws LoadError on a bad one.
class SceneLoader {
  public:
    /// Parses a scene file into a new scene that is not yet live.
    static std::unique_ptr<Scene> LoadFile(const std::filesystem::path& file);
    /// The same from text (the file name is used in messages).
    static std::unique_ptr<Scene> LoadText(const std::string& text, const std::string& fileName);
    /// Parses a prefab file into a new prefab.
    static std::shared_ptr<Prefab> LoadPrefabFile(const std::filesystem::path& file);
    /// The same from text (the file name is used in messages).
    static std::shared_ptr<Prefab> LoadPrefabText(const std::string& text,
                                                  const std::string& fileName);
    /// Every scene file under scenes/ of the asset directories, with its names. Files that cannot
    /// be read are reported and skipped.
    static std::vector<SceneEntry> Catalogue();
};

}  // namespace hop
