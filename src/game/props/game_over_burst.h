#pragma once
// GameOverBurst: marks the end of a run where its object is (the ball) with a copy of `prefab`,
// the explosion flip-book, placed at the object's world position plus `offset`, once per run.
//
// The copy comes in the frame after the one in which the run ended (gamescene::isGameOver first
// seen), so the game over's own frame adds no object to the scene: what the scene holds then is
// what the run left. The copy lives at the scene's root, where the stopped view leaves it, and
// removes itself when its flip-book ends. Without a prefab it warns once and does nothing.
#include "hop/platform/core/behaviour.h"
#include "hop/platform/core/ref.h"
#include "hop/platform/math/vector.h"

namespace hop {

class GameOverBurst : public Behaviour {
  public:
    Ref<GameObject> prefab;
    // From the object's world position; a small negative z draws the burst in front of it.
    Vector3 offset{0, 0, -0.1f};

    bool burst() const { return burst_; }

    void Start() override;
    void Update() override;
    void Reflect(FieldVisitor& v) override;

  private:
    bool overSeen_ = false;
    bool burst_ = false;
};

}  // namespace hop
