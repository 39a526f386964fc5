#pragma once
/// \class hop::Assets
/// Assets: files under the asset directories, named by their path relative to an asset directory
/// without the extension ("materials/bg-day", "prefabs/obstacles/low-1", "sounds/jump").
///
/// Each asset type registers a loader with the file extensions it reads. A loaded asset is cached
/// by (type, name) and shared; a failed load throws AssetError with a message naming the file.
/// The directories searched, in order: those given to the engine (EngineOptions::assetRoots); the
/// installed assets beside the executable (\<prefix\>/share/\<game name\> for
/// \<prefix\>/bin/\<exe\>); $HOPBALL_ASSETS; and, only for a binary that has no installed assets
/// (one run from its build tree), the development roots the game registered (its source tree's
/// assets/ and the build's generated assets). The engine itself knows no asset directory.
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "hop/platform/core/asset.h"

namespace hop {

/// A failed asset load; the message names the asset and the file.
class AssetError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// The registry of asset loaders and the cache of loaded assets (see the file's description).
class Assets {
  public:
    /// Reads the file found for `name` into a new asset; throws AssetError on bad content.
    using Loader = std::shared_ptr<Asset> (*)(const std::string& name,
                                              const std::filesystem::path& file);

    /// Sets the loader for an asset type, with its name for messages and the extensions it
    /// reads (".json", ".png"), tried in order; a later registration replaces an earlier one.
    static void RegisterLoader(std::type_index type, const char* typeName,
                               std::vector<std::string> extensions, Loader loader);
    /// As above for T; returns true so that a static initializer can register it.
    template <class T>
    static bool RegisterLoader(const char* typeName, std::vector<std::string> extensions,
                               Loader loader) {
        RegisterLoader(typeid(T), typeName, std::move(extensions), loader);
        return true;
    }

    /// The cached asset of that type and name, else loads and caches it; throws AssetError for
    /// an unregistered type, an unsafe name, a missing file or a failed load.
    static std::shared_ptr<Asset> Load(std::type_index type, std::string_view name);
    /// As above, cast to T.
    template <class T>
    static std::shared_ptr<T> Load(std::string_view name) {
        return std::dynamic_pointer_cast<T>(Load(typeid(T), name));
    }
    /// As Load, but logs the error and returns null instead of throwing.
    static std::shared_ptr<Asset> TryLoad(std::type_index type, std::string_view name);
    /// As above, cast to T.
    template <class T>
    static std::shared_ptr<T> TryLoad(std::string_view name) {
        return std::dynamic_pointer_cast<T>(TryLoad(typeid(T), name));
    }

    /// The file for a name with one of the extensions, in the first directory that has it.
    static std::optional<std::filesystem::path> Resolve(std::string_view name,
                                                        const std::vector<std::string>& extensions);
    /// A file by its path relative to an asset directory (with extension).
    static std::optional<std::filesystem::path> ResolveFile(std::string_view relativePath);
    /// The asset directories searched, in order (see the file's description).
    static std::vector<std::filesystem::path> Roots();
    /// \<prefix\>/share/\<game name\> when the executable is \<prefix\>/bin/... and that directory
    /// holds scenes/; none otherwise.
    static std::optional<std::filesystem::path> InstalledRoot();
    /// The folder name of the installed assets under \<prefix\>/share/; "" (the default) takes the
    /// executable's file name.
    static void SetGameName(std::string name);
    /// Directories searched last, and only when there are no installed assets: a game's own
    /// checkout, for the binary run from its build tree.
    static void SetDevelopmentRoots(std::vector<std::filesystem::path> roots);
    /// The roots given to SetDevelopmentRoots.
    static const std::vector<std::filesystem::path>& DevelopmentRoots();
    /// The searched directories for an error message: "a, b (missing), c".
    static std::string DescribeRoots();
    /// The directories searched first (the engine's EngineOptions::assetRoots); replaces any
    /// earlier.
    static void SetExtraRoots(std::vector<std::filesystem::path> roots);
    /// Forgets the cached assets; holders keep theirs, the next Load reads the file again.
    static void ClearCache();

    /// A name must be relative and stay inside the asset directory: no "..", no leading '/'.
    static bool IsSafeName(std::string_view name);
};

}  // namespace hop
