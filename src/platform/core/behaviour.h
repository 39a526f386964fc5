#pragma once
// Behaviour: a component with per-frame hooks. Within a frame the engine calls, for every
// behaviour that is enabled and active in the hierarchy:
//   Start        once, before the first Update in which it is enabled and active
//   Update       every frame, after the physics steps
//   LateUpdate   every frame, after all Updates
//   OnGUI        once per GUI pass, after the world is drawn
// Physics calls OnCollisionEnter / OnTriggerEnter / OnTriggerExit after each step, and the
// window calls OnApplicationFocus when it gains or loses focus.
#include "platform/core/component.h"

namespace hop {

class Collider;
struct Collision;

class Behaviour : public Component {
  public:
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}

    bool started() const { return started_; }

  private:
    friend class Scene;
    friend class Lifecycle;
    bool started_ = false;
    bool startQueued_ = false;
};

}  // namespace hop
