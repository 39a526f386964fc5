#pragma once
// EngineSystem: a subsystem of the engine (physics, rendering, audio, window input, tweening)
// driven by the frame loop. Systems register a factory once, in their .cpp file:
//
//     HOP_REGISTER_SYSTEM(PhysicsSystem)
//
// and every Engine creates one of each, ordered by order() (lower first). The frame calls, in
// this order: OnInput, OnPhysics, (behaviour Starts, Updates) OnUpdate, (LateUpdates)
// OnLateUpdate, OnRender, (the GUI passes) OnAfterGUI, OnEndFrame (before destroys and loads).
#include <memory>

namespace hop {

class Engine;
class Scene;

class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    virtual int order() const { return 0; }

    virtual void OnInput() {}
    // Scaled frame time; physics runs its fixed steps from it.
    virtual void OnPhysics(float /*dt*/) {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    // Draws the world; GUI passes follow.
    virtual void OnRender() {}
    // After the GUI passes: draws what they recorded and presents the frame.
    virtual void OnAfterGUI() {}
    virtual void OnEndFrame() {}
    // Around scene changes: before the old scene is destroyed, after the new one is live.
    virtual void OnSceneUnloading(Scene&) {}
    virtual void OnSceneLoaded(Scene&) {}

    Engine& engine() const { return *engine_; }

  private:
    friend class Engine;
    Engine* engine_ = nullptr;
};

using SystemFactory = std::unique_ptr<EngineSystem> (*)();
bool RegisterSystemFactory(SystemFactory f);

}  // namespace hop

#define HOP_REGISTER_SYSTEM(Type)                                                           \
    namespace {                                                                             \
    [[maybe_unused]] const bool hop_system_##Type = ::hop::RegisterSystemFactory(           \
        []() -> std::unique_ptr<::hop::EngineSystem> { return std::make_unique<Type>(); }); \
    }
