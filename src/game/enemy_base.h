#pragma once
// enemyBase: the obstacle spawner. Sits on the child "EnemyBase" of the game scene controller, so
// it travels with the view; while a run is played it places a copy of an obstacle template at its
// own x every 1.5 s, from the pool of the stored world.
#include <vector>

#include "game/tuning.h"
#include "hop/platform/core/behaviour.h"

namespace hop {

class enemyBase : public Behaviour {
  public:
    std::vector<Ref<GameObject>> enemyLow;
    std::vector<Ref<GameObject>> enemyMid;
    std::vector<Ref<GameObject>> enemyHigh;
    std::vector<Ref<GameObject>> enemyPro;
    std::vector<Ref<GameObject>> enemyTest;  // kept in the scene, never read

  private:
    float interval = tuning::kObstacleInterval;  // s
    float timer = 0;

  public:
    bool activate = false;

    float elapsed() const { return timer; }

    void Update() override;
    void Reflect(FieldVisitor& v) override;

  private:
    void InstantiateEnemy();
};

}  // namespace hop
