#pragma once
// The built-in bot: plays the game as a player would, by looking at the scene (where the ball is,
// what blocks the way ahead, which buttons are up) and tapping through the platform input. It uses
// only the engine's scene look-ups and input, never the game's components, so the game sees its
// taps exactly as a finger's. `hopball --bot` and the scenario tests use it. A tap lasts one frame:
// the finger goes down before one frame and up before the next.
//
// Its skill (0 to 1) is the share of hops it judges right; each of the others it times for a
// height off by up to one hop, from its own random source (seeded, so runs repeat).
// What it looks up in the scene (the ball, the buttons, the deadly parts) is kept between frames
// and looked up again only when the scene or its number of objects changes. Each deadly part keeps
// its collider (found again only once that collider is gone); its box comes from the collider's
// own cache, which follows the part's moves.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "hop/platform/core/game_object.h"
#include "hop/platform/core/ref.h"
#include "hop/platform/math/bounds.h"
#include "hop/platform/math/quaternion.h"
#include "hop/platform/math/vector.h"

namespace hop {

class Collider;
class Scene;

class Bot {
  public:
    explicit Bot(float skill = 1.0f, uint32_t seed = 1);
    // An advising bot presses nothing: it only notes where it would tap, for a player outside
    // the process (the browser test) to tap there through the real input.
    static Bot Adviser() {
        Bot b;
        b.advise_ = true;
        return b;
    }
    // Looks at the running scene and queues this frame's finger events (or notes its advice).
    void BeforeFrame();
    int taps() const { return taps_; }
    int misjudged() const { return misjudged_; }
    // The advised tap, in screen pixels (origin bottom-left), if one is due; taking it clears it.
    std::optional<Vector2> TakeAdvice() { return std::exchange(advice_, std::nullopt); }

  private:
    void Tap(Vector3 world);
    // The height the ball should hop from, for the gate ahead.
    float TargetHeight(Vector3 ball);
    // Looks the scene's objects up again when the scene or its object count changed.
    void Refresh();
    // The error of the next hop's timing: 0 for a hop judged right.
    void JudgeNextHop();

    static constexpr int kFinger = 1;
    bool fingerDown_ = false;
    float sinceTap_ = 1.0f;
    float waitBeforeButton_ = 0;
    Quaternion buttonTurn_;  // the button's world rotation in the frame before
    int taps_ = 0;
    int misjudged_ = 0;
    float skill_ = 1.0f;
    float hopError_ = 0;
    std::mt19937 random_;

    // The look-ups kept between frames.
    const Scene* scene_ = nullptr;
    Ref<GameObject> sceneMark_;  // null once the scene it was taken from is gone
    std::size_t objectCount_ = 0;
    int sinceRefresh_ = 0;
    Ref<GameObject> ball_, tapStart_, playButtons_[2];
    struct Deadly {
        Ref<GameObject> object;
        Ref<Collider> shape;  // its first collider, while that lives
    };
    struct Seen {
        const GameObject* object;
        Bounds box;
    };
    std::vector<Deadly> deadly_;
    std::vector<Seen> seen_;  // this frame's live deadly parts and their boxes

    bool advise_ = false;
    std::optional<Vector2> advice_;
};

}  // namespace hop
