/*
 * Turns an asset type and a name into one shared object: Load looks in the cache, then finds the
 * loader registered for the type, searches the roots for a file with one of its extensions, and
 * caches what the loader returns. The loaders, cache and root lists are function-local statics
 * shared by all the static methods. Roots are put together afresh for each file lookup, so a
 * changed root list affects the next uncached load, while cached assets stay as they are until
 * ClearCache.
 */
#include "hop/platform/data/assets.h"

#include <cstdlib>
#include <map>
#include <unordered_map>

#include "hop/platform/base/debug.h"
#include "hop/platform/data/json_text.h"

namespace hop {
namespace fs = std::filesystem;
namespace {
struct LoaderEntry {
    std::string typeName;
    std::vector<std::string> extensions;
    Assets::Loader loader;
};
// Built on first use, so a static initializer in another source file can register a loader
// whatever the order of initialization.
std::unordered_map<std::type_index, LoaderEntry>& Loaders() {
    static std::unordered_map<std::type_index, LoaderEntry> m;
    return m;
}
// The type is part of the key, so one name can be cached separately for two asset types.
std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>>& Cache() {
    static std::map<std::pair<std::type_index, std::string>, std::shared_ptr<Asset>> c;
    return c;
}
std::vector<fs::path>& Extra() {
    static std::vector<fs::path> r;
    return r;
}
std::vector<fs::path>& Development() {
    static std::vector<fs::path> r;
    return r;
}
struct Installed {
    std::string gameName;
    bool known = false;  // `root` was looked up for `gameName`
    // Empty both before a lookup and after one that found nothing; `known` tells the two apart.
    std::optional<fs::path> root;
};
Installed& InstalledState() {
    static Installed s;
    return s;
}
}  // namespace

void Assets::RegisterLoader(std::type_index type, const char* typeName,
                            std::vector<std::string> extensions, Loader loader) {
    Loaders()[type] = LoaderEntry{typeName, std::move(extensions), loader};
}

std::optional<fs::path> Assets::InstalledRoot() {
    // Looked up once per game name: the executable does not move while it runs.
    Installed& s = InstalledState();
    if (s.known) return s.root;
    // Set before the lookup so that a failure is remembered too: the early return below then holds
    // until SetGameName clears it.
    s.known = true;
    s.root.reset();
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return s.root;
    const std::string name = s.gameName.empty() ? exe.filename().string() : s.gameName;
    // Drops the file name, then its directory: /opt/x/bin/run with no game name set gives
    // /opt/x/share/run.
    const fs::path share = exe.parent_path().parent_path() / "share" / name;
    if (fs::is_directory(share / "scenes", ec)) s.root = share;
    return s.root;
}

void Assets::SetGameName(std::string name) {
    Installed& s = InstalledState();
    s.gameName = std::move(name);
    s.known = false;
}

void Assets::SetDevelopmentRoots(std::vector<fs::path> roots) { Development() = std::move(roots); }
const std::vector<fs::path>& Assets::DevelopmentRoots() { return Development(); }

std::vector<fs::path> Assets::Roots() {
    // The order of insertion is the search priority, since ResolveFile returns the first match.
    std::vector<fs::path> r = Extra();
    const std::optional<fs::path> installed = InstalledRoot();
    if (installed) r.push_back(*installed);
    if (const char* env = std::getenv("HOPBALL_ASSETS"); env && *env) r.emplace_back(env);
    // A game's own trees serve a binary run from its build directory, never an installed one.
    if (!installed) r.insert(r.end(), Development().begin(), Development().end());
    return r;
}

std::string Assets::DescribeRoots() {
    std::string list;
    for (const auto& root : Roots()) {
        std::error_code ec;
        list += (list.empty() ? "" : ", ") + root.string() +
                (fs::is_directory(root, ec) ? "" : " (missing)");
    }
    return list.empty() ? "no asset directory is configured" : list;
}

void Assets::SetExtraRoots(std::vector<fs::path> roots) { Extra() = std::move(roots); }
void Assets::ClearCache() { Cache().clear(); }

bool Assets::IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos)
        return false;
    // Compares whole path components, so "a/../b" is refused but "a..b" passes.
    for (const auto& part : fs::path(name))
        if (part == ".." || part == ".") return false;
    // The OS takes paths as C strings, so an embedded NUL would cut the name short.
    return name.find('\0') == std::string_view::npos;
}

std::shared_ptr<Asset> Assets::TryLoad(std::type_index type, std::string_view name) {
    try {
        return Load(type, name);
    } catch (const AssetError& e) {
        Debug::LogError(e.what());
        return nullptr;
    }
}

std::optional<fs::path> Assets::ResolveFile(std::string_view relativePath) {
    if (!IsSafeName(relativePath)) return std::nullopt;
    for (const auto& root : Roots()) {
        fs::path p = root / fs::path(relativePath);
        std::error_code ec;
        if (fs::is_regular_file(p, ec)) return p;
    }
    return std::nullopt;
}

std::optional<fs::path> Assets::Resolve(std::string_view name,
                                        const std::vector<std::string>& extensions) {
    // Extensions are the outer loop: with ".json" before ".png", a .json in the last root wins
    // over a .png in the first.
    for (const auto& ext : extensions)
        if (auto p = ResolveFile(std::string(name) + ext)) return p;
    return std::nullopt;
}

std::shared_ptr<Asset> Assets::Load(std::type_index type, std::string_view name) {
    auto key = std::make_pair(type, std::string(name));
    // A hit skips the name check below, because only names that passed it are ever stored.
    if (auto it = Cache().find(key); it != Cache().end()) return it->second;
    const std::string quoted = "\"" + Shorten(std::string(name), 80) + "\"";
    auto lit = Loaders().find(type);
    if (lit == Loaders().end()) throw AssetError("no loader for the asset type of " + quoted);
    const LoaderEntry& e = lit->second;
    if (!IsSafeName(name))
        throw AssetError(e.typeName + " name " + quoted + " is not a relative path inside assets/");
    auto file = Resolve(name, e.extensions);
    if (!file) {
        std::string exts;
        for (const auto& x : e.extensions) exts += (exts.empty() ? "" : ", ") + x;
        throw AssetError("missing " + e.typeName + " " + quoted + " (looked for " + exts +
                         " files in the asset directories)");
    }
    std::shared_ptr<Asset> a = e.loader(std::string(name), *file);
    if (!a) throw AssetError("could not load " + e.typeName + " " + file->string());
    a->assetName = std::string(name);
    // A name set by the loader is kept; otherwise "obstacles/low-1" becomes "low-1".
    if (a->name.empty()) a->name = fs::path(name).filename().string();
    // Reached only on success, so a failed load is tried again next time.
    Cache()[key] = a;
    return a;
}

}  // namespace hop
