#pragma once
// Runs the real game scene file headless with the recording fakes of the outside facilities, and
// presses through the platform's touch input at a set frame time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/ad_controller.h"
#include "game/ball_script.h"
#include "game/bot.h"
#include "game/common_functions.h"
#include "game/enemy_base.h"
#include "game/game_stats.h"
#include "game/gamescene.h"
#include "hop/platform/audio/audio_system.h"
#include "hop/platform/audio/recording_backend.h"
#include "hop/platform/base/application.h"
#include "hop/platform/base/debug.h"
#include "hop/platform/core/scene_manager.h"
#include "hop/platform/input/input.h"
#include "hop/platform/physics/rigidbody.h"
#include "hop/platform/render/camera.h"
#include "hop/platform/runtime/engine.h"
#include "hop/platform/runtime/player_prefs.h"
#include "hop/platform/services/recording_services.h"
#include "hop/platform/services/services.h"

namespace hop::test {

class GameScene : public ::testing::Test {
  protected:
    static constexpr float kDt = 1.0f / 60.0f;

    void SetUp() override {
        Debug::SetQuiet(true);
        // The run's flags and counters outlive engines in one process.
        gamescene::isGameStart = false;
        gamescene::isGameOver = false;
        ballScript::cntGameOver = 0;
        CommonFunctions::AdTurn = 0;
        GameStats::Reset();
        // A menu scene of its own, so that "menu" has somewhere to go.
        extraRoot =
            std::filesystem::temp_directory_path() / ("hop-scenario-" + std::to_string(::getpid()));
        std::filesystem::create_directories(extraRoot / "scenes");
        std::ofstream(extraRoot / "scenes/test-menu.json")
            << R"({"names": ["menu", "Menu"], "objects": []})";
    }
    void TearDown() override {
        engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(extraRoot, ec);
    }

    // Starts an engine on `platform` and loads the game scene, with `prefs` stored before.
    void Start(RuntimePlatform platform = RuntimePlatform::Desktop,
               std::initializer_list<std::pair<const char*, int>> prefs = {}) {
        EngineOptions o;
        o.frameTime = kDt;
        o.platform = platform;
        o.assetRoots = {extraRoot.string()};
        engine = std::make_unique<Engine>(o);
        gs = std::make_shared<RecordingGameServices>();
        social = std::make_shared<RecordingSocial>();
        ads = std::make_shared<RecordingAdNetwork>();
        video = std::make_shared<RecordingVideoAds>();
        Services::SetGameServices(gs);
        Services::SetSocial(social);
        Services::SetAds(ads);
        Services::SetVideoAds(video);
        PlayerPrefs::DeleteAll();
        for (const auto& [k, v] : prefs) PlayerPrefs::SetInt(k, v);
        ASSERT_TRUE(engine->LoadSceneNow("gamePlay"));
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Frame();
    }
    void Seconds(float s) { Frames(static_cast<int>(s / kDt + 0.5f)); }

    // A finger on the screen point under a world position (default: the middle of the screen).
    Vector2 ScreenOf(Vector3 world) const {
        const Vector3 s = Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    void Press(Vector2 at = {270, 480}) {
        Input::device().FingerDown(3, at);
        engine->Frame();
    }
    void Release() {
        Input::device().FingerUp(3);
        engine->Frame();
    }
    void Tap(Vector2 at = {270, 480}) {
        Press(at);
        Release();
    }
    void TapObject(const char* path) {
        Tap(ScreenOf(GameObject::Find(path)->transform()->position()));
    }

    GameObject* ball() const { return GameObject::Find("Controller/Ball"); }
    Rigidbody* body() const { return ball()->GetComponent<Rigidbody>(); }
    ballScript* rules() const { return ball()->GetComponent<ballScript>(); }
    RecordingAudioBackend& audio() const { return *AudioSystem::Recorder(); }
    bool Shown(const char* path) const {
        GameObject* go = SceneManager::GetActiveScene()->Find(path, true);
        return go && go->activeInHierarchy();
    }

    // Lets the bot play until `done` holds or `seconds` pass; false when time ran out.
    template <class F>
    bool PlayUntil(F done, float seconds) {
        Bot bot;
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            if (done()) return true;
            bot.BeforeFrame();
            engine->Frame();
        }
        return done();
    }
    // Starts the run and waits, without a tap, for the first obstacle to knock the resting ball.
    void LoseRun() {
        if (!gamescene::isGameStart) Tap();
        for (int i = 0; i < 600 && !gamescene::isGameOver; ++i) engine->Frame();
        ASSERT_TRUE(gamescene::isGameOver);
    }
    // Waits for the game-over popup to come in: its buttons take presses from then on.
    void WaitForThePopup() {
        auto* controller = GameObject::Find("Controller")->GetComponent<gamescene>();
        for (int i = 0; i < 180 && !controller->popupReady(); ++i) engine->Frame();
        ASSERT_TRUE(controller->popupReady());
    }

    std::filesystem::path extraRoot;
    std::unique_ptr<Engine> engine;
    std::shared_ptr<RecordingGameServices> gs;
    std::shared_ptr<RecordingSocial> social;
    std::shared_ptr<RecordingAdNetwork> ads;
    std::shared_ptr<RecordingVideoAds> video;
};

}  // namespace hop::test
