/*
 * Runs the game loop and owns what it drives: a replaceable scene, a persistent one, and the
 * systems sorted by order(). The constructor sets up process-wide state such as the clock, input
 * and preferences, then runs the registered hooks and makes the registered systems. Frame takes
 * scenes and systems through their passes, flushes destroys, and only then loads the scene
 * RequestLoad named. CreateScene, SetScene and LoadSceneNow all go through SwapScene, which parks
 * the old scene in retired_ while a pass may still be running its code.
 */
#include "hop/platform/runtime/engine.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "hop/platform/base/debug.h"
#include "hop/platform/base/screen.h"
#include "hop/platform/base/time.h"
#include "hop/platform/core/lifecycle.h"
#include "hop/platform/core/scene.h"
#include "hop/platform/core/scene_manager.h"
#include "hop/platform/data/assets.h"
#include "hop/platform/data/scene_loader.h"
#include "hop/platform/runtime/player_prefs.h"
#include "hop/platform/runtime/random.h"
#include "hop/platform/runtime/run_seeds.h"
#include "hop/platform/runtime/save_status.h"

namespace hop {
namespace {
Engine* gCurrent = nullptr;
// Registrations run from static initialisers in other source files, whose order is not fixed, so
// the list is built by whichever call comes first.
std::vector<SystemFactory>& Factories() {
    static std::vector<SystemFactory> f;
    return f;
}
std::vector<EngineStartHook>& StartHooks() {
    static std::vector<EngineStartHook> h;
    return h;
}
}  // namespace

bool RegisterEngineStartHook(EngineStartHook f) {
    StartHooks().push_back(f);
    // The result carries no information; it lets the registration macro initialise a
    // namespace-scope constant with the call.
    return true;
}

bool RegisterSystemFactory(SystemFactory f) {
    Factories().push_back(f);
    return true;
}

Engine* Engine::Current() { return gCurrent; }

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
    // Set before the rest, so hooks and system factories run below already find this engine
    // through Current() and the SceneHost.
    gCurrent = this;
    SceneHost::Install(this);
    Time::ResetClock();
    Input::device().Clear();
    Random::InitState(options_.seed);
    RunSeeds::StartSession(options_.seed);
    Application::SetPlatform(options_.platform);
    Application::SetOffline(options_.offline);
    Application::SetReachabilityOverride(std::nullopt);
    Application::SetIsEditor(options_.editor);
    Application::SetFocused(true);
    Application::ClearQuit();
    Application::SetPersistentDataPath(options_.dataDir);
    // A headless run (a test, a check of a submitted run) never starts an outside program.
    if (options_.headless)
        Application::SetUrlOpener(std::make_shared<RecordingUrlOpener>());
    else
        Application::SetUrlOpener(std::make_shared<SystemUrlOpener>());
    SaveStatus::Reset();
    Debug::ForgetOnce();
    PlayerPrefs::Open(options_.dataDir);
    std::vector<std::filesystem::path> roots(options_.assetRoots.begin(),
                                             options_.assetRoots.end());
    Assets::SetExtraRoots(std::move(roots));
    Assets::ClearCache();
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad");
    Lifecycle::MakeLive(*persistent_);
    for (EngineStartHook f : StartHooks()) f();
    for (SystemFactory f : Factories()) AddSystem(f());
}

// Systems hear of each scene's end before it is destroyed and are themselves destroyed after both
// scenes, so objects being torn down can still reach them.
Engine::~Engine() {
    if (active_)
        for (auto& s : systems_) s->OnSceneUnloading(*active_);
    active_.reset();
    for (auto& s : systems_) s->OnSceneUnloading(*persistent_);
    persistent_.reset();
    systems_.clear();
    Assets::ClearCache();
    Input::device().Clear();
    // If a newer engine has been made meanwhile, the session and Current() belong to it and are
    // left alone.
    if (gCurrent == this) {
        RunSeeds::EndSession();
        gCurrent = nullptr;
    }
    if (SceneHost::Current() == this) SceneHost::Install(nullptr);
}

void Engine::AddSystem(std::unique_ptr<EngineSystem> system) {
    system->engine_ = this;
    systems_.push_back(std::move(system));
    // Stable, so systems with equal order() keep the order they were added in. Adding one can move
    // the vector's elements, so it must not happen inside a loop over systems_, such as from a
    // system's hook.
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const auto& a, const auto& b) { return a->order() < b->order(); });
}

// Takes a non-null scene. It is stored in active_ before MakeLive, so objects that wake can
// already find it through activeScene(). Time scale and column aspect are reset before that too,
// or the reset would wipe out values set on waking.
void Engine::SwapScene(std::unique_ptr<Scene> next) {
    if (active_) {
        for (auto& s : systems_) s->OnSceneUnloading(*active_);
        if (inPasses_) {
            // Replaced from inside the frame (a handler creating a scene): a pass of the old one
            // may be on the stack, so it is ended now and destroyed when the frame ends.
            Lifecycle::Retire(*active_);
            retired_.push_back(std::move(active_));
        } else {
            active_.reset();
        }
    }
    active_ = std::move(next);
    Time::SetTimeScale(1.0f);
    Screen::SetColumnAspect(0);  // the new scene sets its own when it wakes
    Lifecycle::MakeLive(*active_);
    for (auto& s : systems_) s->OnSceneLoaded(*active_);
}

Scene& Engine::CreateScene(std::string name) {
    SwapScene(std::make_unique<Scene>(std::move(name)));
    return *active_;
}

void Engine::SetScene(std::unique_ptr<Scene> scene) { SwapScene(std::move(scene)); }

namespace {
// "Known scenes: demo, menu (also Menu). Searched: <root>/scenes, ...": what an unknown scene
// name is told, so that a misspelt name or a missing asset directory shows at once.
std::string KnownScenes(const std::vector<SceneEntry>& catalogue) {
    std::string known;
    for (const SceneEntry& e : catalogue) {
        // Needs at least one name per entry. The names menu, Menu, Title give "menu (also Menu,
        // Title)": the second name opens the bracket and the last one closes it.
        known += (known.empty() ? "" : ", ") + e.names.front();
        for (std::size_t i = 1; i < e.names.size(); ++i)
            known +=
                (i == 1 ? " (also " : ", ") + e.names[i] + (i + 1 == e.names.size() ? ")" : "");
    }
    std::string searched;
    for (const auto& root : Assets::Roots()) {
        // With an error code the directory test does not throw, so an unreadable path is listed as
        // missing and the message still gets out.
        std::error_code ec;
        const auto dir = root / "scenes";
        searched += (searched.empty() ? "" : ", ") + dir.string() +
                    (std::filesystem::is_directory(dir, ec) ? "" : " (missing)");
    }
    return "Known scenes: " + (known.empty() ? std::string("none") : known) +
           ". Searched: " + (searched.empty() ? std::string("no asset directory") : searched);
}
}  // namespace

bool Engine::LoadSceneNow(std::string_view name) {
    const std::vector<SceneEntry> catalogue = SceneLoader::Catalogue();
    for (const SceneEntry& e : catalogue) {
        // When two files list the same name, the first in the catalogue wins.
        if (std::find(e.names.begin(), e.names.end(), name) == e.names.end()) continue;
        try {
            // The file is loaded completely before SwapScene is entered, so a LoadError from
            // LoadFile leaves the running scene in place.
            SwapScene(SceneLoader::LoadFile(e.file));
            return true;
        } catch (const LoadError& err) {
            Debug::LogError(std::string("scene \"") + std::string(name) +
                            "\" was not loaded: " + err.what());
            return false;
        }
    }
    Debug::LogError("Scene '" + std::string(name) +
                    "' couldn't be loaded: no scene file lists that name. " +
                    KnownScenes(catalogue));
    return false;
}

// Holds a single request: a later name replaces an earlier one, and an empty name cancels it.
void Engine::RequestLoad(std::string_view name) { pendingLoad_ = std::string(name); }

void Engine::ProcessPendingLoad() {
    if (pendingLoad_.empty()) return;
    std::string name = std::move(pendingLoad_);
    // Emptied before the load, so a scene requested while the new one wakes is kept for the end of
    // the next frame instead of being erased here.
    pendingLoad_.clear();
    LoadSceneNow(name);
}

void Engine::RunGUIPasses() {
    // A setting of 0 or less still gives one pass.
    for (int pass = 0; pass < std::max(1, options_.guiPassesPerFrame); ++pass) {
        if (active_) Lifecycle::RunGUI(*active_);
        Lifecycle::RunGUI(*persistent_);
    }
}

void Engine::Frame(float dt) {
    inFrame_ = true;
    inPasses_ = true;
    // Goes first because the input device and the physics hook are handed times that it has just
    // computed.
    Time::BeginFrame(dt);
    Input::device().BeginFrame(Time::unscaledDeltaTime());
    for (auto& s : systems_) s->OnInput();
    for (auto& s : systems_) s->OnPhysics(Time::deltaTime());
    if (active_) Lifecycle::RunStarts(*active_);
    Lifecycle::RunStarts(*persistent_);
    // active_ is tested afresh before each pass, since a handler in the previous one may have
    // replaced the scene.
    if (active_) Lifecycle::RunUpdates(*active_);
    Lifecycle::RunUpdates(*persistent_);
    for (auto& s : systems_) s->OnUpdate();
    if (active_) Lifecycle::RunLateUpdates(*active_);
    Lifecycle::RunLateUpdates(*persistent_);
    for (auto& s : systems_) s->OnLateUpdate();
    for (auto& s : systems_) s->OnRender();
    RunGUIPasses();
    for (auto& s : systems_) s->OnAfterGUI();
    for (auto& s : systems_) s->OnEndFrame();
    if (active_) Lifecycle::FlushDestroys(*active_, Time::time());
    Lifecycle::FlushDestroys(*persistent_, Time::time());
    // Must precede the pending load: with the flag down, SwapScene destroys the old scene at once
    // instead of parking it in retired_, which has just been emptied. inFrame_ stays true until
    // the load is done.
    inPasses_ = false;
    retired_.clear();
    ProcessPendingLoad();
    ++framesRun_;
    inFrame_ = false;
}

void Engine::RunFrames(int n) {
    // Quitting is checked between frames, so a frame that requests it still finishes, and a
    // request made beforehand means no frame runs.
    for (int i = 0; i < n && !Application::quitRequested(); ++i) Frame();
}

}  // namespace hop
