#pragma once
/// \class hop::Engine
/// Engine: owns the running scene, the scene of objects kept across loads and the engine systems,
/// and runs frames. The same engine serves the window (app/) and headless runs (tests, the
/// `--headless` command line), where the caller sets the frame time.
///
/// Frame order: input -> fixed physics steps (with their contact and trigger callbacks) -> Start
/// of new behaviours -> Update -> LateUpdate -> draw world, then OnGUI passes -> end of frame:
/// destroys, then a pending scene load.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "hop/platform/base/application.h"
#include "hop/platform/core/scene_host.h"
#include "hop/platform/input/input.h"
#include "hop/platform/runtime/engine_system.h"

namespace hop {

class Scene;

/// How an Engine runs; fixed when it is made.
struct EngineOptions {
    /// No window, no video subsystem; systems that need a display stay passive.
    bool headless = true;
    /// Frame time of the headless clock, in seconds.
    float frameTime = 1.0f / 60.0f;
    /// The player's data directory (preferences, leaderboard); "" keeps them in memory.
    std::string dataDir;
    RuntimePlatform platform = RuntimePlatform::Desktop;  ///< the platform to run as
    bool offline = false;                                 ///< act as if no network were reachable
    uint32_t seed = 1;                                    ///< seed of the random source (Random)
    bool editor = false;  ///< Application::isEditor() (editor set-up of components)
    bool mute = true;     ///< no sound device
    /// OnGUI passes per frame (an immediate-mode GUI may run several: layout, then repaint).
    int guiPassesPerFrame = 1;
    /// Extra asset directories searched before the built-in ones.
    std::vector<std::string> assetRoots;
};

/// Installs itself as the SceneHost while it exists, so core's scene operations reach it.
class Engine final : public SceneHost {
  public:
    /// Starts an engine: clock, input, preferences, asset roots, the registered systems; it
    /// becomes Current().
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine made last that still exists, or null.
    static Engine* Current();
    /// The options it was made with (the frame time as SetFrameTime left it).
    const EngineOptions& options() const { return options_; }

    /// Replaces the running scene by an empty live one (for tests that build scenes in code).
    Scene& CreateScene(std::string name = "test");
    /// Loads a scene file by any of its names at once; false (and an error line) when it cannot.
    bool LoadSceneNow(std::string_view name);
    /// Makes an already built scene the running one.
    void SetScene(std::unique_ptr<Scene> scene);
    /// The running scene, or null before the first load.
    Scene* activeScene() const override { return active_.get(); }
    /// The scene of objects kept across loads (DontDestroyOnLoad).
    Scene& persistentScene() const override { return *persistent_; }
    /// Loads the scene `name` at the end of the current frame (SceneManager::LoadScene).
    void RequestLoad(std::string_view name) override;
    /// The scene asked for by RequestLoad, "" when none.
    const std::string& pendingLoad() const override { return pendingLoad_; }

    /// Runs one frame of `dt` seconds (before the time scale).
    void Frame(float dt);
    /// One frame of the headless clock's frame time.
    void Frame() { Frame(options_.frameTime); }
    /// `n` frames of the headless clock (fewer when the application quits).
    void RunFrames(int n);
    /// Sets the headless clock's frame time.
    void SetFrameTime(float dt) { options_.frameTime = dt; }
    /// Frames run so far.
    int64_t framesRun() const { return framesRun_; }
    /// Whether a frame is under way.
    bool inFrame() const { return inFrame_; }

    /// The input device the frames read (Input::device()).
    InputDevice& input() const { return Input::device(); }

    /// Adds a system of the engine's own (the registered ones are made by the constructor).
    void AddSystem(std::unique_ptr<EngineSystem> system);
    /// The engine's system of type T, or null.
    template <class T>
    T* GetSystem() const {
        for (const auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    /// Runs the OnGUI passes of this frame (called by the frame loop).
    void RunGUIPasses();

  private:
    void SwapScene(std::unique_ptr<Scene> next);
    void ProcessPendingLoad();

    EngineOptions options_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    std::vector<std::unique_ptr<Scene>> retired_;  ///< replaced during this frame's passes
    bool inPasses_ = false;  ///< from the frame's start to its destroys (before the pending load)
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::string pendingLoad_;
    int64_t framesRun_ = 0;
    bool inFrame_ = false;
};

}  // namespace hop
