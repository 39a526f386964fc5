#pragma once
/// \class hop::EngineSystem
/// EngineSystem: a subsystem of the engine (physics, rendering, audio, window input, tweening)
/// driven by the frame loop. Systems register a factory once, in their .cpp file:
///
///     HOP_REGISTER_SYSTEM(PhysicsSystem)
///
/// and every Engine creates one of each, ordered by order() (lower first; see EngineOrder). The
/// frame calls, in this order: OnInput, OnPhysics, (behaviour Starts, Updates) OnUpdate,
/// (LateUpdates) OnLateUpdate, OnRender, (the GUI passes) OnAfterGUI, OnEndFrame (before destroys
/// and loads).
#include <memory>

namespace hop {

class Engine;
class Scene;

/// Places of the engine systems in the frame: each system's order() is one of these, so that no
/// two systems rely on link order to run one before the other. Within each hook (OnInput,
/// OnPhysics, ...) lower runs first.
enum EngineOrder : int {
    kOrderOverlayInput = 10,  ///< OnInput: the service overlay takes the frame's input first
    kOrderServices = 20,      ///< OnInput: delivers queued service completions
    kOrderPhysics = 30,       ///< OnPhysics: the fixed steps
    kOrderTween = 40,         ///< OnUpdate: the tweens, after the behaviours' Updates
    kOrderAudio = 50,         ///< OnLateUpdate: sources' volumes, after the LateUpdates
    kOrderRender = 100,       ///< OnRender, OnAfterGUI: draws and presents
    kOrderOverlay = 110,      ///< OnRender: the debug overlay, after the world is drawn (its GUI
                              // draws and lines are drawn with the frame's GUI)
};

class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    /// Its place in the frame: one of EngineOrder.
    virtual int order() const = 0;

    /// After the frame's input is read, before physics.
    virtual void OnInput() {}
    /// Scaled frame time; physics runs its fixed steps from it.
    virtual void OnPhysics(float /*dt*/) {}
    /// After the behaviours' Updates.
    virtual void OnUpdate() {}
    /// After the behaviours' LateUpdates.
    virtual void OnLateUpdate() {}
    /// Draws the world; GUI passes follow.
    virtual void OnRender() {}
    /// After the GUI passes: draws what they recorded and presents the frame.
    virtual void OnAfterGUI() {}
    /// Last in the frame, before destroys and a pending scene load.
    virtual void OnEndFrame() {}
    /// Around scene changes: before the old scene is destroyed, after the new one is live.
    ///@{
    virtual void OnSceneUnloading(Scene&) {}
    virtual void OnSceneLoaded(Scene&) {}
    ///@}

    /// The engine that runs it.
    Engine& engine() const { return *engine_; }

  private:
    friend class Engine;
    Engine* engine_ = nullptr;
};

using SystemFactory = std::unique_ptr<EngineSystem> (*)();
bool RegisterSystemFactory(SystemFactory f);

/// Set-up a library needs once per engine, run by every Engine when it starts, after its own
/// set-up (clock, preferences, asset roots) and before its systems are made:
///
///     HOP_ON_ENGINE_START(CommonFunctions::LoadSettings)
using EngineStartHook = void (*)();
bool RegisterEngineStartHook(EngineStartHook f);

}  // namespace hop

// One per file.
#define HOP_ON_ENGINE_START(Function)                                          \
    namespace {                                                                \
    [[maybe_unused]] const bool hop_engine_start_hook =                        \
        ::hop::RegisterEngineStartHook([] { static_cast<void>(Function()); }); \
    }

#define HOP_REGISTER_SYSTEM(Type)                                                           \
    namespace {                                                                             \
    [[maybe_unused]] const bool hop_system_##Type = ::hop::RegisterSystemFactory(           \
        []() -> std::unique_ptr<::hop::EngineSystem> { return std::make_unique<Type>(); }); \
    }
