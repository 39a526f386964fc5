#pragma once
/// \class hop::SceneHost
/// SceneHost: what the scene-wide operations of game code (SceneManager, DontDestroyOnLoad,
/// Instantiate) need from the program that runs the scenes. The engine installs itself while it
/// exists, so core reaches the running scenes without depending on the engine; Current() is null
/// when no engine runs.
#include <string>
#include <string_view>

namespace hop {

class Scene;

class SceneHost {
  public:
    /// The running scene, or null.
    virtual Scene* activeScene() const = 0;
    /// The scene of objects kept across loads.
    virtual Scene& persistentScene() const = 0;
    /// Loads the named scene at the end of the frame.
    virtual void RequestLoad(std::string_view name) = 0;
    /// The scene RequestLoad asked for, "" when none.
    virtual const std::string& pendingLoad() const = 0;

    /// The installed host, or null.
    static SceneHost* Current() { return current_; }
    /// Installs `host` (null: none).
    static void Install(SceneHost* host) { current_ = host; }

  protected:
    ~SceneHost() = default;

  private:
    static inline SceneHost* current_ = nullptr;
};

}  // namespace hop
