#pragma once
/// \class hop::HotReload
/// HotReload: while a game runs, reloads what a developer edits. Off unless asked for
/// (`hopball --hot-reload`, or SetEnabled).
///
/// Every kPoll seconds it compares the size and modification time of the files under scenes/,
/// prefabs/, materials/, meshes/, sprites/ and textures/ of every asset directory with what it saw
/// before. When one changed it clears the asset cache and loads the running scene again by its
/// name, at the end of that frame: the scene starts over with the new files. An edit that breaks
/// the scene (bad JSON, a missing prefab, an unknown component) leaves the running scene as it was
/// and shows the error in a red panel at the bottom of the screen until a later edit loads again.
/// A scene made in code (no file lists its name) is left alone; the cache is still cleared.
///
/// Cost: nothing while off; on, a directory scan (which allocates) twice a second.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "hop/platform/render/texture.h"
#include "hop/platform/runtime/engine_system.h"
#include "hop/platform/text/text_raster.h"

namespace hop {

class HotReload : public EngineSystem {
  public:
    int order() const override { return kOrderOverlay; }

    /// Starts or stops watching the asset files (--hot-reload starts it).
    void SetEnabled(bool enabled);
    /// Whether the files are watched.
    bool enabled() const { return enabled_; }
    /// The error of the last reload that failed (or of one that loaded but logged an error),
    /// "" once one loads cleanly.
    const std::string& error() const { return error_; }
    /// Scenes loaded again since it was enabled.
    int reloads() const { return reloads_; }

    void OnRender() override;
    /// Polls the watched files now and then and loads the scene again when one changed.
    void OnEndFrame() override;

    /// Seconds of (unscaled) game time between two looks at the files.
    static constexpr float kPoll = 0.5f;

  private:
    struct Stamp {
        std::filesystem::file_time_type time;
        std::uintmax_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    using Stamps = std::map<std::string, Stamp>;
    static Stamps Scan();
    void Reload();

    bool enabled_ = false;
    float sincePoll_ = 0;
    Stamps seen_;
    std::string error_;
    int reloads_ = 0;
    TextRaster panel_;
    std::shared_ptr<Texture2D> white_;
};

}  // namespace hop
