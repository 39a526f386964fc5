/*
 * Watches asset files by polling and loads the running scene again when they differ from the last
 * look. SetEnabled takes the first snapshot, OnEndFrame compares a new one with it, and Reload
 * loads the scene and turns the outcome into error_ and the panel's text. OnRender then draws that
 * panel for as long as error_ is not empty.
 */
#include "hop/effects/hot_reload.h"

#include <system_error>
#include <utility>

#include "hop/platform/base/debug.h"
#include "hop/platform/base/screen.h"
#include "hop/platform/base/time.h"
#include "hop/platform/core/scene.h"
#include "hop/platform/data/assets.h"
#include "hop/platform/data/scene_loader.h"
#include "hop/platform/render/gui.h"
#include "hop/platform/runtime/engine.h"

namespace hop {
namespace fs = std::filesystem;
namespace {
constexpr const char* kWatched[] = {"scenes", "prefabs", "materials",
                                    "meshes", "sprites", "textures"};
constexpr int kFontPixels = 15;
constexpr std::size_t kLineChars = 60;
constexpr int kDepth = -2100;  // over the debug overlay

// Breaks `text` into lines of at most kLineChars (the raster wraps only at newlines): at the
// last space that fits, or inside a word longer than a line.
std::string Wrap(const std::string& text) {
    std::string out;
    std::size_t lineStart = 0, lastSpace = std::string::npos;
    for (char c : text) {
        out += c;
        if (c == '\n') {
            lineStart = out.size();
            lastSpace = std::string::npos;
            continue;
        }
        if (c == ' ') lastSpace = out.size() - 1;
        // A line of exactly 60 characters still fits; the 61st forces the break.
        if (out.size() - lineStart <= kLineChars) continue;
        if (lastSpace != std::string::npos && lastSpace > lineStart) {
            // Overwriting the space keeps the length, and the characters after it become the start
            // of the new line. With the space at index 55 and the 61st character at index 60, the
            // new line starts at 56 and already holds 5 characters.
            out[lastSpace] = '\n';
            lineStart = lastSpace + 1;
        } else {
            // Without a space to break at, the newline goes in before the character just added,
            // which then opens the next line.
            out.insert(out.size() - 1, 1, '\n');
            lineStart = out.size() - 1;
        }
        lastSpace = std::string::npos;
    }
    return out;
}
}  // namespace

HOP_REGISTER_SYSTEM(HotReload)

void HotReload::SetEnabled(bool enabled) {
    enabled_ = enabled;
    sincePoll_ = 0;
    // A fresh baseline: edits made while watching was off do not cause a reload.
    if (enabled_) seen_ = Scan();
}

HotReload::Stamps HotReload::Scan() {
    Stamps out;
    for (const fs::path& root : Assets::Roots())
        for (const char* folder : kWatched) {
            // Failures of the file calls land in ec instead of being thrown, so a missing folder
            // is skipped and a file that vanishes during the scan raises no exception.
            std::error_code ec;
            const fs::path dir = root / folder;
            if (!fs::is_directory(dir, ec)) continue;
            for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end;
                 it.increment(ec)) {
                if (!it->is_regular_file(ec)) continue;
                Stamp s;
                s.time = it->last_write_time(ec);
                s.size = it->file_size(ec);
                out.emplace(it->path().string(), s);
            }
        }
    return out;
}

void HotReload::OnEndFrame() {
    if (!enabled_) return;
    sincePoll_ += Time::unscaledDeltaTime();
    if (sincePoll_ < kPoll) return;
    sincePoll_ = 0;
    Stamps now = Scan();
    // Comparing whole maps also notices files that were added, removed or renamed.
    if (now == seen_) return;
    // Stored before the reload, so a broken edit is tried once and not again at each poll.
    seen_ = std::move(now);
    Reload();
}

void HotReload::Reload() {
    Assets::ClearCache();
    const Scene* running = engine().activeScene();
    if (!running) return;
    // A copy, because the messages below still need the name after the load may have replaced the
    // scene.
    const std::string name = running->name();
    bool listed = false;
    for (const SceneEntry& e : SceneLoader::Catalogue())
        for (const std::string& n : e.names) listed = listed || n == name;
    if (!listed) return;
    LogCapture log;
    const bool loaded = engine().LoadSceneNow(name);
    const std::vector<std::string> errors = log.texts(LogLevel::Error);
    if (loaded) {
        ++reloads_;
        // Loaded, but something in it said an error (an asset it could do without): shown too.
        error_ = errors.empty() ? std::string()
                                : "hot reload: the scene \"" + name +
                                      "\" was loaded again with an error: " + errors.back();
        Debug::Log("hot reload: scene \"" + name + "\" loaded again");
    } else {
        error_ = "hot reload: the scene \"" + name + "\" was kept: " +
                 (errors.empty() ? std::string("it could not be loaded") : errors.back());
    }
    // Rasterized once per reload; OnRender only draws the finished texture.
    panel_.Update(Wrap(error_), kFontPixels, TextAlignment::Left, false);
}

void HotReload::OnRender() {
    if (!enabled_ || error_.empty()) return;
    Texture2D* tex = panel_.texture();
    if (!tex) return;
    if (!white_) white_ = Texture2D::Solid(Color(1, 1, 1, 1));
    // GUI colour and depth are shared by all GUI drawing, so they are put back at the end.
    const Color tint = GUI::color;
    const int depth = GUI::depth;
    constexpr float pad = 8;
    const float w = static_cast<float>(panel_.width()), h = static_cast<float>(panel_.height());
    // On a 600 pixel high screen, a text 40 high gives 600 - 40 - 16 = 544: the strip fills 544 to
    // 600 and the text 552 to 592.
    const float top = static_cast<float>(Screen::height()) - h - 2 * pad;
    GUI::depth = kDepth;
    GUI::color = Color(0.6f, 0.05f, 0.05f, 0.9f);
    GUI::DrawTexture(Rect(0, top, static_cast<float>(Screen::width()), h + 2 * pad), white_.get());
    GUI::color = Color(1, 1, 1, 1);
    GUI::DrawTexture(Rect(pad, top + pad, w, h), tex);
    GUI::color = tint;
    GUI::depth = depth;
}

}  // namespace hop
