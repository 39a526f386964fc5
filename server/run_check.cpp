#include "server/run_check.h"

#include <algorithm>

#include "game/ball_script.h"
#include "game/common_functions.h"
#include "game/game_stats.h"
#include "game/gamescene.h"
#include "game/start_scene.h"
#include "hop/platform/base/debug.h"
#include "hop/platform/base/time.h"
#include "hop/platform/core/scene_manager.h"
#include "hop/platform/input/input_replay.h"
#include "hop/platform/runtime/engine.h"
#include "hop/platform/runtime/player_prefs.h"
#include "hop/platform/window/window.h"

namespace hop::server {
namespace {

// Frame times are the client's word, and a run played in slow motion is easier. A window's
// frames last up to the engine's clamp (a stall); on average they must not be shorter than a
// 250 Hz display's.
std::string FrameTimeProblem(const Replay& replay) {
    double total = 0;
    int64_t from = 0;
    float dt = 1.0f / 60.0f;
    for (const auto& e : replay.events) {
        if (e.kind != InputEvent::Kind::FrameTime) continue;
        if (e.value < kShortestFrame || e.value > Time::kMaxFrameTime)
            return "frame " + std::to_string(e.frame) + " lasts " + std::to_string(e.value) +
                   " s; a frame lasts 1/1000 to " + std::to_string(Time::kMaxFrameTime) + " s";
        total += static_cast<double>(e.frame - from) * dt;
        from = e.frame;
        dt = e.value;
    }
    total += static_cast<double>(std::max<int64_t>(0, replay.endFrame - from)) * dt;
    if (replay.endFrame > 0 && total / static_cast<double>(replay.endFrame) < kShortestMeanFrame)
        return "its frames last " + std::to_string(total / static_cast<double>(replay.endFrame)) +
               " s on average; at least 1/250 s";
    return "";
}

}  // namespace

RunCheck CheckRun(const RunStart& start, const std::string& replayText, int64_t maxFrames) {
    RunCheck out;
    std::string error;
    auto replay = ParseReplay(replayText, &error);
    if (!replay) {
        out.error = "bad replay: " + error;
        return out;
    }
    if (replay->endFrame < 1) {
        out.error = "bad replay: it has no end line";
        return out;
    }
    if (std::string why = FrameTimeProblem(*replay); !why.empty()) {
        out.error = "bad replay: " + why;
        return out;
    }
    if (replay->endFrame > maxFrames) {
        out.error = "replay too long: " + std::to_string(replay->endFrame) + " frames, at most " +
                    std::to_string(maxFrames);
        return out;
    }
    Debug::SetQuiet(true);
    EngineOptions o;
    o.headless = true;
    o.seed = start.seed;
    o.mute = true;
    Engine engine(o);
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt(keys::kWorld, start.world);
    PlayerPrefs::SetInt(keys::kWorldScore, start.worldScore);
    PlayerPrefs::SetInt(keys::kScore, start.best);
    gamescene::isGameStart = false;
    gamescene::isGameOver = false;
    GameStats::Reset();
    const std::string scene = StartScene();
    if (scene.empty() || !engine.LoadSceneNow(scene)) {
        out.error = "the server cannot load the game's start scene";
        return out;
    }
    ReplayFeeder feeder(std::move(*replay),
                        [&engine](bool f) { NotifyApplicationFocus(engine, f); });
    const int64_t frames = feeder.endFrame();
    for (int64_t f = 0; f < frames && !Application::quitRequested(); ++f) {
        feeder.Feed(f, engine.input());
        engine.Frame(feeder.frameTime() > 0 ? feeder.frameTime() : o.frameTime);
        ++out.frames;
    }
    const ballScript* ball = FindObjectOfType<ballScript>(true);
    out.ok = true;
    out.over = gamescene::isGameOver && ball;
    out.score = ball ? ball->currentScore() : 0;
    return out;
}

}  // namespace hop::server
