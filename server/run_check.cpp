#include "server/run_check.h"

#include <algorithm>
#include <vector>

#include "game/ball_script.h"
#include "game/common_functions.h"
#include "game/game_stats.h"
#include "game/gamescene.h"
#include "game/start_scene.h"
#include "hop/platform/base/debug.h"
#include "hop/platform/base/time.h"
#include "hop/platform/core/scene_manager.h"
#include "hop/platform/runtime/engine.h"
#include "hop/platform/runtime/player_prefs.h"
#include "hop/platform/window/window.h"

namespace hop::server {
namespace {

using Kind = InputEvent::Kind;

bool IsInput(Kind k) {
    return k != Kind::FrameTime && k != Kind::Screen && k != Kind::Focus && k != Kind::Seed &&
           k != Kind::End;
}

// "" when the replay holds one run: no seed line but one at its first frame, naming `seed`.
std::string SeedProblem(const Replay& replay, uint32_t seed) {
    for (const auto& e : replay.events) {
        if (e.kind != Kind::Seed) continue;
        if (e.frame != 0) return "it starts another run at frame " + std::to_string(e.frame);
        if (e.seed != seed) return "its seed line names another seed than the run's";
    }
    return "";
}

}  // namespace

// Frame times are the client's word, and a run played in slow motion is easier. A window's
// frames last up to the engine's clamp (a stall); over any kFrameWindow frames in a row they must
// on average not be shorter than a 250 Hz display's, so that a slow stretch cannot hide among
// padding.
std::string FrameTimeProblem(const Replay& replay) {
    if (replay.endFrame <= 0) return "";
    const int64_t window = std::min(kFrameWindow, replay.endFrame);
    std::vector<float> ring(static_cast<std::size_t>(window), 0.0f);
    double sum = 0;
    float dt = 1.0f / 60.0f;
    std::size_t next = 0;
    const auto& ev = replay.events;
    for (int64_t f = 0; f < replay.endFrame; ++f) {
        for (; next < ev.size() && ev[next].frame <= f; ++next) {
            const InputEvent& e = ev[next];
            if (e.kind != Kind::FrameTime) continue;
            if (e.value < kShortestFrame || e.value > Time::kMaxFrameTime)
                return "frame " + std::to_string(e.frame) + " lasts " + std::to_string(e.value) +
                       " s; a frame lasts 1/1000 to " + std::to_string(Time::kMaxFrameTime) + " s";
            dt = e.value;
        }
        float& slot = ring[static_cast<std::size_t>(f % window)];
        sum += static_cast<double>(dt) - static_cast<double>(slot);
        slot = dt;
        if (f + 1 >= window && sum / static_cast<double>(window) < kShortestMeanFrame * 0.9999)
            return "its frames " + std::to_string(f + 1 - window) + " to " + std::to_string(f) +
                   " last " + std::to_string(sum / static_cast<double>(window)) +
                   " s on average; at least 1/250 s";
    }
    return "";
}

namespace {

// Why the parsed replay cannot be run as the run that `start` began, or "".
std::string ReplayProblem(const Replay& replay, const RunStart& start, int64_t maxFrames) {
    if (replay.endFrame < 1) return "bad replay: it runs no frames";
    if (replay.endFrame > maxFrames)
        return "replay too long: " + std::to_string(replay.endFrame) + " frames, at most " +
               std::to_string(maxFrames);
    for (std::string why : {FrameTimeProblem(replay), SeedProblem(replay, start.seed)})
        if (!why.empty()) return "bad replay: " + why;
    return "";
}

// Brings the engine to the game scene as the run began: the player's stored progress, the start
// scene first (for what it leaves to the game scene: the objects kept across scenes), then the
// game scene as the run loaded it. Why it could not, or "".
std::string StartAsTheRunDid(Engine& engine, const RunStart& start) {
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt(keys::kWorld, start.world);
    PlayerPrefs::SetInt(keys::kWorldScore, start.worldScore);
    PlayerPrefs::SetInt(keys::kScore, start.best);
    gamescene::isGameOver = false;
    GameStats::Reset();
    const std::string scene = StartScene();
    if (scene.empty() || !engine.LoadSceneNow(scene))
        return "the server cannot load the game's start scene";
    gamescene::isGameStart = start.again;
    if (!engine.LoadSceneNow("gamePlay")) return "the server cannot load the game scene";
    return "";
}

// The run ends at its game over (frame `overAt` of `frames`): what follows is not the run's.
// Why the replay goes on too long after it, or "".
std::string AfterGameOverProblem(const std::vector<InputEvent>& events, int64_t frames,
                                 int64_t overAt) {
    if (frames - 1 - overAt > kFramesAfterGameOver)
        return "bad replay: it goes on " + std::to_string(frames - 1 - overAt) +
               " frames after its game over; at most " + std::to_string(kFramesAfterGameOver);
    // The frame times of the run itself: frames after its game over do not count towards them.
    Replay played;
    played.events = events;
    played.endFrame = overAt + 1;
    if (std::string why = FrameTimeProblem(played); !why.empty()) return "bad replay: " + why;
    for (const auto& e : events)
        if (e.frame > overAt && IsInput(e.kind))
            return "bad replay: it has input after its game over (frame " +
                   std::to_string(e.frame) + ")";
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
    out.error = ReplayProblem(*replay, start, maxFrames);
    if (!out.error.empty()) return out;
    Debug::SetQuiet(true);
    EngineOptions o;
    o.headless = true;
    o.seed = start.seed;  // the session's first run plays it
    o.mute = true;
    Engine engine(o);
    out.error = StartAsTheRunDid(engine, start);
    if (!out.error.empty()) return out;
    const std::vector<InputEvent> events = replay->events;
    ReplayFeeder feeder(std::move(*replay),
                        [&engine](bool f) { NotifyApplicationFocus(engine, f); });
    const int64_t frames = feeder.endFrame();
    int64_t overAt = -1;
    for (int64_t f = 0; f < frames && !Application::quitRequested(); ++f) {
        feeder.Feed(f, engine.input());
        engine.Frame(feeder.frameTime() > 0 ? feeder.frameTime() : o.frameTime);
        ++out.frames;
        if (gamescene::isGameOver) {
            overAt = f;
            break;
        }
    }
    const ballScript* ball = FindObjectOfType<ballScript>(true);
    out.ok = true;
    out.over = overAt >= 0 && ball;
    out.score = ball ? ball->currentScore() : 0;
    if (!out.over) return out;
    out.error = AfterGameOverProblem(events, frames, overAt);
    out.ok = out.error.empty();
    return out;
}

}  // namespace hop::server
