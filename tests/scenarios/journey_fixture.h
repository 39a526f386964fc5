#pragma once
// Whole-scene runs: a headless engine with the real scene files, driven through the platform's
// input as a player would (fingers, keys), with recording fakes for the outside facilities.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/menu/screen_button.h"
#include "hop/input/observer_collider.h"
#include "hop/platform/base/application.h"
#include "hop/platform/base/debug.h"
#include "hop/platform/base/screen.h"
#include "hop/platform/core/game_object.h"
#include "hop/platform/core/scene_manager.h"
#include "hop/platform/render/camera.h"
#include "hop/platform/runtime/engine.h"
#include "hop/platform/runtime/player_prefs.h"
#include "hop/platform/services/recording_services.h"
#include "hop/platform/services/services.h"

namespace hop::test {

class SceneTest : public ::testing::Test {
  protected:
    void TearDown() override {
        engine.reset();
        Application::SetReachabilityOverride(std::nullopt);
    }

    // Starts an engine on `platform` and loads `scene`; prefs are in memory, empty unless set
    // through `prefs` before the load.
    // The network is reachable unless `online` is false.
    void Start(const char* scene, RuntimePlatform platform = RuntimePlatform::Desktop,
               std::initializer_list<std::pair<const char*, int>> prefs = {}, bool online = true) {
        Debug::SetQuiet(true);
        Screen::SetSize(540, 960);
        EngineOptions o;
        o.platform = platform;
        engine.reset();
        engine = std::make_unique<Engine>(o);
        Application::SetReachabilityOverride(online
                                                 ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                 : NetworkReachability::NotReachable);
        services = std::make_shared<RecordingGameServices>();
        ads = std::make_shared<RecordingAdNetwork>();
        video = std::make_shared<RecordingVideoAds>();
        Services::SetGameServices(services);
        Services::SetAds(ads);
        Services::SetVideoAds(video);
        if (beforeLoad) beforeLoad();
        for (auto& [k, v] : prefs) PlayerPrefs::SetInt(k, v);
        ASSERT_TRUE(engine->LoadSceneNow(scene));
        engine->Frame();
    }

    GameObject* Find(const char* path) const { return engine->activeScene()->Find(path, true); }
    bool Active(const char* path) const {
        GameObject* g = Find(path);
        return g && g->activeInHierarchy();
    }

    // A finger pressed and lifted at a screen point, over two frames.
    void TapAt(Vector2 p, int finger = 5) {
        engine->input().FingerDown(finger, p);
        engine->Frame();
        engine->input().FingerUp(finger, p);
        engine->Frame();
    }
    Vector2 CentreOf(const char* path) const {
        GameObject* g = Find(path);
        EXPECT_NE(g, nullptr) << path;
        if (!g) return {};
        if (auto* b = g->GetComponent<ScreenButton>()) {
            const Rect r = b->layout.screenRect();
            return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        }
        auto* c = g->GetComponent<ObserverCollider>();
        EXPECT_NE(c, nullptr) << path << " is neither a screen button nor a touchable collider";
        if (!c || !Camera::main()) return {};
        const Vector3 s = Camera::main()->WorldToScreenPoint(c->RecalculateBounds().center);
        return {s.x, s.y};
    }
    // Taps the control (a screen button or a touchable collider) at its centre.
    void Tap(const char* path) { TapAt(CentreOf(path)); }
    void PressKey(KeyCode k, int frames = 3) {
        engine->input().Key(k, true);
        engine->Frame();
        engine->input().Key(k, false);
        engine->RunFrames(frames);
    }
    std::string SceneName() const { return engine->activeScene()->name(); }

    std::unique_ptr<Engine> engine;
    // Runs after the fakes are installed and before the scene loads (to set their answers).
    std::function<void()> beforeLoad;
    std::shared_ptr<RecordingGameServices> services;
    std::shared_ptr<RecordingAdNetwork> ads;
    std::shared_ptr<RecordingVideoAds> video;
};

}  // namespace hop::test
