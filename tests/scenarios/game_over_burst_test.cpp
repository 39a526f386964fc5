// The explosion at the game over, in the real game scene: one flip-book at the ball that shows its
// frames and goes, while the ball stays frozen where it hit.
#include <string>
#include <vector>

#include "game/props/game6_explosion.h"
#include "hop/platform/render/material.h"
#include "hop/platform/render/renderer.h"
#include "scenarios/game_fixture.h"

namespace hop::test {
namespace {

// Looks at the scene's root objects only, and skips those already destroyed, which may still be
// listed.
std::vector<GameObject*> Explosions() {
    std::vector<GameObject*> roots, found;
    SceneManager::GetActiveScene()->GetRootObjects(roots);
    for (GameObject* r : roots)
        if (!r->destroyed() && r->GetComponent<Game6_Explosion>()) found.push_back(r);
    return found;
}

TEST_F(GameScene, TheGameOverExplodesOnceAtTheBallAndTheExplosionGoes) {
    Start();
    LoseRun();
    const Vector3 frozenAt = ball()->transform()->position();
    // `LoseRun` stops on the very frame that sets the game over, so no further frame has run yet.
    EXPECT_TRUE(Explosions().empty()) << "the game over's own frame adds no object";
    Frames(1);
    ASSERT_EQ(Explosions().size(), 1u);
    GameObject* boom = Explosions()[0];
    EXPECT_EQ(boom->name, "Explosion");
    const Vector3 at = boom->transform()->position();
    EXPECT_NEAR(at.x, frozenAt.x, 1e-4f);
    EXPECT_NEAR(at.y, frozenAt.y, 1e-4f);
    EXPECT_LT(at.z, frozenAt.z) << "drawn in front of the ball";

    // The reference turns false once the object is destroyed. The loop tests it before each use of
    // `renderer`, a plain pointer that would dangle after that.
    Ref<GameObject> alive(boom);
    auto* renderer = boom->GetComponent<Renderer>();
    std::vector<std::string> shown;
    // Sixty frames at 1/60 s make the one second allowed. A texture name is added only when it
    // differs from the last one, so a picture held for several frames counts once, and a flip-book
    // that started over would push the count past four.
    for (int i = 0; i < 60 && alive; ++i) {
        auto t = renderer->material()->mainTexture();
        const std::string name = t ? t->name : "";
        if (shown.empty() || shown.back() != name) shown.push_back(name);
        Frames(1);
    }
    EXPECT_FALSE(alive) << "gone within a second";
    EXPECT_EQ(shown.size(), 4u) << "every frame of the flip-book is shown";
    // Runs 120 more frames, time enough for a second explosion or a drifting ball to show.
    Seconds(2.0f);
    EXPECT_TRUE(Explosions().empty()) << "once per run";
    EXPECT_EQ(ball()->transform()->position(), frozenAt);
    EXPECT_EQ(body()->constraints(), RigidbodyConstraints::FreezeAll);
}

}  // namespace
}  // namespace hop::test
