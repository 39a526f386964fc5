#include "game/watching.h"

#include <utility>

#include "game/common_functions.h"
#include "game/gamescene.h"
#include "hop/platform/base/time.h"
#include "hop/platform/core/game_object.h"
#include "hop/platform/input/replay_playback.h"
#include "hop/platform/runtime/engine.h"
#include "hop/platform/runtime/engine_system.h"
#include "hop/platform/runtime/player_prefs.h"
#include "hop/platform/runtime/run_seeds.h"
#include "hop/platform/text/ui_text.h"
#include "hop/platform/window/window.h"

namespace hop {
namespace {

// Ends a watched run at the end of the frame its time is up in (before a pending scene load),
// and says on the game scene that the run is one being watched.
class WatchingSystem : public EngineSystem {
  public:
    int order() const override { return kOrderRender + 1; }
    void OnEndFrame() override { Watching::Tick(Time::unscaledDeltaTime()); }
    void OnSceneLoaded(Scene& scene) override {
        if (!Watching::active()) return;
        GameObject* go = GameObject::Create("WatchingLabel", &scene);
        auto* t = go->AddComponent<UIText>();
        t->text = "WATCHING A RUN  \u00b7  ESC STOPS";
        t->fontSize = 20;
        t->bold = true;
        t->color = Color{1, 1, 1, 0.85f};
        t->viewportPosition = {0.5f, 0.06f};
        t->referenceWidth = 540;
    }
};
HOP_REGISTER_SYSTEM(WatchingSystem)

}  // namespace

void Watching::Begin(WatchRun run, std::function<void()> then) {
    if (active_) {
        then_ = nullptr;
        End();
    }
    PlayerPrefs::Hold();
    PlayerPrefs::SetInt(keys::kWorld, run.start.world);
    PlayerPrefs::SetInt(keys::kWorldScore, run.start.worldScore);
    PlayerPrefs::SetInt(keys::kScore, run.start.best);
    gamescene::isGameOver = false;
    gamescene::isGameStart = run.start.again;
    boardScore_ = run.score;
    heldFor_ = 0;
    then_ = std::move(then);
    active_ = true;
    ReplayPlayback::Start(std::move(run.replay), [](bool focused) {
        if (Engine* e = Engine::Current()) NotifyApplicationFocus(*e, focused);
    });
    // The game scene's run takes the replay's seed.
    RunSeeds::SetReplaySource([] { return ReplayPlayback::TakeSeed(); });
}

void Watching::End() {
    if (!active_) return;
    active_ = false;
    ReplayPlayback::Stop();
    RunSeeds::SetReplaySource(nullptr);
    PlayerPrefs::Resume();
    if (auto then = std::exchange(then_, nullptr)) then();
}

void Watching::Tick(float unscaledDt) {
    if (!active_) return;
    if (ReplayPlayback::active() && !ReplayPlayback::finished()) return;
    // Stopped by the player: at once; played out: after the hold.
    if (ReplayPlayback::active() && (heldFor_ += unscaledDt) < kHoldSeconds) return;
    End();
}

}  // namespace hop
