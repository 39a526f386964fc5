#include "app/run.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>

#include "app/run_inputs.h"
#include "app/watch.h"
#include "game/bot.h"
#include "game/common_functions.h"
#include "game/start_scene.h"
#include "game/watching.h"
#include "hop/effects/debug_overlay.h"
#include "hop/effects/hot_reload.h"
#include "hop/platform/base/debug.h"
#include "hop/platform/base/screen.h"
#include "hop/platform/core/scene.h"
#include "hop/platform/data/assets.h"
#include "hop/platform/data/scene_loader.h"
#include "hop/platform/render/offscreen.h"
#include "hop/platform/render/render_system.h"
#include "hop/platform/runtime/engine.h"
#include "hop/platform/runtime/player_prefs.h"
#include "hop/platform/runtime/save_status.h"
#include "hop/platform/runtime/stop_signal.h"
#include "hop/platform/runtime/summary.h"
#include "hop/platform/services/board_url.h"
#include "hop/platform/services/http_run_board.h"
#include "hop/platform/services/run_board_queue.h"
#include "hop/platform/services/services.h"

namespace hop {
namespace {

// The name the player goes by on the board: --board-name (kept for later runs), else the one
// kept in the data directory. A bot's session, with nobody to ask, takes a neutral one made once;
// otherwise "" and the game asks on the first run it sends. Never the login name, which would
// publish who plays.
std::string BoardName(const RunConfig& cfg) {
    const std::string file = board::PlayerNameFile(cfg.dataDir);
    if (!cfg.boardName.empty()) {
        board::KeepPlayerName(file, cfg.boardName);
        return cfg.boardName;
    }
    if (std::string kept = board::KeptPlayerName(file); !kept.empty()) return kept;
    if (!cfg.bot) return "";
    const std::string made = board::NeutralPlayerName();
    board::KeepPlayerName(file, made);
    return made;
}

// Sends the session's runs to the board server, when one is set and the run can be checked
// there: a desktop session from the start scene. Each run goes alone, as it started (its seed
// and the stored progress then) with its own inputs.
void ConnectBoard(const RunConfig& cfg, RunInputs& inputs, Engine& engine) {
    const std::string url = cfg.leaderboard.empty() ? CommonFunctions::BoardUrl : cfg.leaderboard;
    if (url.empty() || url == "none") return;
    if (std::string why = BoardUrlProblem(url); !why.empty()) {
        std::fprintf(stderr, "hopball: %s; scores stay local\n", why.c_str());
        return;
    }
    if (!HttpRunBoardAvailable()) {
        std::fprintf(stderr,
                     "hopball: this build cannot reach a board server; scores stay local\n");
        return;
    }
    if (!cfg.scene.empty() || cfg.platform != "desktop" || cfg.dataDir.empty()) {
        std::fprintf(stderr,
                     "hopball: runs go to the board server only from a desktop session that "
                     "starts at the menu and keeps a data directory\n");
        return;
    }
    RunBoardConfig b;
    b.url = url;
    b.board = CommonFunctions::HighScoresId;
    b.player = BoardName(cfg);
    b.nameFile = board::PlayerNameFile(cfg.dataDir);
    b.version = HOP_GAME_VERSION;
    b.queueDir = (std::filesystem::path(cfg.dataDir) / "board-queue").string();
    b.installKey = board::InstallKey(cfg.dataDir);
    b.tokenStock = (std::filesystem::path(cfg.dataDir) / "board-tokens.json").string();
    b.replay = inputs.RecordRuns(engine);
    b.sendRuns = cfg.sendRuns;
    Services::SetBoard(MakeHttpRunBoard(std::move(b)));
}

}  // namespace

int StoppedBySignal() {
    if (const int sig = StopSignal()) {
        std::fprintf(stderr, "hopball: stopped by signal %d\n", sig);
        return 128 + sig;
    }
    return 0;
}

namespace {

EngineOptions Options(const RunConfig& cfg) {
    EngineOptions o;
    o.headless = cfg.headless;
    o.frameTime = cfg.dt;
    o.dataDir = cfg.dataDir;
    o.platform = cfg.platform == "android" ? RuntimePlatform::Android : RuntimePlatform::Desktop;
    o.offline = cfg.offline;
    // Without --seed a random one, never 0 (which --seed refuses), so the printed seed replays.
    o.seed = cfg.seed;
    for (std::random_device rd; o.seed == 0;) o.seed = static_cast<uint32_t>(rd());
    o.mute = cfg.mute || cfg.headless;
#ifdef HOP_EXAMPLES_DIR
    // Run from its build tree, the game also finds the example scenes of examples/.
    if (!Assets::InstalledRoot()) o.assetRoots.push_back(HOP_EXAMPLES_DIR);
#endif
    return o;
}

// The first scene: the one asked for, else the start scene; false (and why) when it cannot load.
bool LoadFirstScene(const RunConfig& cfg, Engine& engine) {
    std::string scene = cfg.scene.empty() ? StartScene() : cfg.scene;
    if (scene.empty()) {
        std::fprintf(stderr, "hopball: no scene files found; looked for assets in: %s\n",
                     Assets::DescribeRoots().c_str());
        return false;
    }
    if (!engine.LoadSceneNow(scene)) {
        std::fprintf(stderr, "hopball: cannot start: scene \"%s\" could not be loaded\n",
                     scene.c_str());
        return false;
    }
    return true;
}

// Headless frames until --frames, the replay's end or a quit. A screenshot draws its frame with
// SDL's software renderer into an off-screen surface: no display, no video subsystem. Only the
// frame that is saved is drawn.
int RunHeadless(Engine& engine, const RunConfig& cfg, RunInputs& inputs) {
    std::unique_ptr<OffscreenTarget> shot;
    auto* renderSystem = engine.GetSystem<RenderSystem>();
    const auto aim = [&]() {
        // A replay may have resized the screen since the target was made: the picture takes
        // the size the frame is laid out for.
        if (shot && shot->width() == Screen::width() && shot->height() == Screen::height())
            return true;
        if (renderSystem) renderSystem->SetTarget(nullptr);
        shot = std::make_unique<OffscreenTarget>(Screen::width(), Screen::height());
        if (shot->ok() && renderSystem) return true;
        std::fprintf(stderr, "hopball: cannot draw off-screen for --screenshot\n");
        return false;
    };
    if (!cfg.screenshot.empty() && !aim()) return 1;
    Bot bot(cfg.botSkill, engine.options().seed);
    const int64_t limit = inputs.FrameLimit(cfg.frames);
    int frames = 0;
    while ((limit < 0 || frames < limit) && !Application::quitRequested()) {
        // A stop signal ends the run after one more frame, drawn for the screenshot.
        const bool stopping = StopSignal() != 0;
        inputs.BeginFrame(frames);
        if (cfg.bot) bot.BeforeFrame();
        const bool last = stopping || frames + 1 == limit;
        if (shot && (last || limit < 0)) {
            if (!aim()) return 1;
            renderSystem->SetTarget(shot->renderer());
        }
        engine.Frame(inputs.FrameTime(cfg.dt));
        ++frames;
        if (stopping) break;
    }
    // A run being watched ends with the program: the summary tells the player's own values.
    Watching::End();
    if (!inputs.Save(frames)) return 1;
    if (shot) {
        std::string error;
        const bool saved = SaveRendererPNG(shot->renderer(), cfg.screenshot, &error);
        renderSystem->SetTarget(nullptr);
        if (!saved) {
            std::fprintf(stderr, "hopball: cannot write the screenshot %s: %s\n",
                         cfg.screenshot.c_str(), error.c_str());
            return 1;
        }
    }
    PrintRunSummary(engine, frames);
    return StoppedBySignal();
}

}  // namespace

int Run(const RunConfig& cfg) {
    const EngineOptions o = Options(cfg);
    Debug::SetQuiet(cfg.quiet);
    InstallStopSignals();
    // Held by pointer: the browser's frame loop keeps the engine after Run has unwound.
    auto owned = std::make_shared<Engine>(o);
    Engine& engine = *owned;
    // A headless frame of the asked size (the window sets its own when it opens).
    if (cfg.headless && cfg.windowWidth > 0) Screen::SetSize(cfg.windowWidth, cfg.windowHeight);
    if (!cfg.dataDirProblem.empty()) SaveStatus::Report(cfg.dataDirProblem);
    if (cfg.overlay)
        if (auto* overlay = engine.GetSystem<DebugOverlay>()) overlay->SetShown(true);
    if (cfg.hotReload)
        if (auto* reload = engine.GetSystem<HotReload>()) reload->SetEnabled(true);
    // A run to watch is fetched first (the engine has read the board's settings): without it
    // there is nothing to start.
    std::optional<WatchRun> watched;
    if (!cfg.watch.empty() && !(watched = FetchRunToWatch(cfg))) return 1;

    // The inputs and the board first: a run may start with the first scene. Watching reads and
    // sends nothing.
    RunInputs inputs;
    if (!inputs.Open(cfg, engine)) return 2;
    if (!watched) ConnectBoard(cfg, inputs, engine);
    // The board sender ends (writing what is left to its queue) before the engine goes.
    struct BoardEnd {
        ~BoardEnd() { Services::SetBoard(std::make_shared<LocalRunBoard>()); }
    } boardEnd;
    if (!LoadFirstScene(cfg, engine)) return 1;
    if (watched && !StartWatching(engine, std::move(*watched))) return 1;
    if (!cfg.headless) return RunWindowed(owned, cfg, std::move(inputs));
    return RunHeadless(engine, cfg, inputs);
}

void PrintRunSummary(const Engine& engine, int frames) {
    SummaryWriter w;
    WriteRunSummary(w, engine, frames);
    std::printf("summary: %s\n", w.Json().c_str());
    std::fflush(stdout);
}

void WriteRunSummary(SummaryWriter& w, const Engine& engine, int frames) {
    w.Int("frames", frames);
    w.String("scene", engine.activeScene() ? engine.activeScene()->name() : "");
    w.Int("objects",
          static_cast<int64_t>(engine.activeScene() ? engine.activeScene()->objectCount() : 0));
    // The seed the run played, also when it was picked at random: with it the run replays.
    w.Int("seed", engine.options().seed);
    WriteSummary(w);
}

}  // namespace hop
