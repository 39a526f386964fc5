// Hot reload: an edited scene or prefab file is loaded again while the game runs; a broken edit
// keeps the running scene and shows its error on screen until a good edit loads.
#include "hop/effects/hot_reload.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "common/engine_fixture.h"
#include "hop/platform/core/game_object.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/core/transform.h"
#include "hop/platform/render/gui.h"

namespace hop::test {
namespace fs = std::filesystem;
namespace {

class GUICount : public Behaviour {
  public:
    std::size_t calls = 0;
    void OnGUI() override { calls = GUI::callCount(); }
};
HOP_REGISTER_COMPONENT_NAMED(GUICount, "HotReloadGUICount")

class HotReloadTest : public EngineTest {
  protected:
    EngineOptions Options() override {
        root = fs::temp_directory_path() / ("hop-hot-" + std::to_string(std::random_device{}()));
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "prefabs");
        Write("prefabs/glow.json", R"({ "name": "Glow", "tag": "Before" })");
        Write("scenes/hot.json", Scene(1));
        EngineOptions o;
        o.assetRoots = {root.string()};
        return o;
    }
    void TearDown() override {
        EngineTest::TearDown();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // Every edit changes the file's size: a file system may keep times too coarse to tell two
    // writes a few milliseconds apart.
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(root / rel, std::ios::trunc) << text;
    }
    static std::string Scene(int x, const std::string& components = "") {
        return R"({ "names": ["hot"], "objects": [
            { "name": "Star", "position": [)" +
               std::to_string(x) + R"(, 2, 0], "components": [)" + components + R"(] },
            { "name": "Probe", "components": [ { "type": "HotReloadGUICount" } ] },
            { "prefab": "prefabs/glow" } ] })";
    }
    // Frames enough for one look at the files.
    void Poll() { engine->RunFrames(static_cast<int>(HotReload::kPoll * 60) + 2); }
    float StarX() { return GameObject::Find("Star")->transform()->position().x; }

    fs::path root;
};

TEST_F(HotReloadTest, EditsShowWhileRunningAndABrokenEditKeepsTheScene) {
    ASSERT_TRUE(engine->LoadSceneNow("hot"));
    auto* reload = engine->GetSystem<HotReload>();
    ASSERT_NE(reload, nullptr);
    EXPECT_FALSE(reload->enabled());  // off unless asked for
    Write("scenes/hot.json", Scene(15));
    Poll();
    EXPECT_EQ(StarX(), 1.0f);

    reload->SetEnabled(true);
    Poll();  // nothing changed since it was enabled
    EXPECT_EQ(reload->reloads(), 0);
    Write("scenes/hot.json", Scene(250));
    Poll();
    EXPECT_EQ(reload->reloads(), 1);
    EXPECT_EQ(StarX(), 250.0f);
    Write("prefabs/glow.json", R"({ "name": "Glow", "tag": "Afterwards" })");
    Poll();
    EXPECT_EQ(GameObject::Find("Glow")->tag, "Afterwards");

    // Broken: the running scene stays, the error is on screen.
    const hop::Scene* kept = engine->activeScene();
    Write("scenes/hot.json", Scene(35, R"({ "type": "Nope" })"));
    Poll();
    EXPECT_EQ(engine->activeScene(), kept);
    EXPECT_EQ(StarX(), 250.0f);
    EXPECT_NE(reload->error().find("$.objects[\"Star\"].components[0].type: unknown component "
                                   "type \"Nope\""),
              std::string::npos)
        << reload->error();
    EXPECT_EQ(reload->error().rfind("hot reload: the scene \"hot\" was kept: ", 0), 0u);
    EXPECT_EQ(FindObjectOfType<GUICount>()->calls, 2u);  // the panel and its text

    // Mended: loaded again, the panel goes.
    Write("scenes/hot.json", Scene(45000));
    Poll();
    EXPECT_EQ(StarX(), 45000.0f);
    EXPECT_TRUE(reload->error().empty());
    EXPECT_EQ(FindObjectOfType<GUICount>()->calls, 0u);
    EXPECT_EQ(reload->reloads(), 3);

    // Another scene file broken: the running scene loads again, and the error is shown.
    Write("scenes/other.json", R"({ "names": ["other"], )");
    Poll();
    EXPECT_EQ(reload->reloads(), 4);
    EXPECT_NE(reload->error().find("loaded again with an error: "), std::string::npos)
        << reload->error();
    EXPECT_NE(reload->error().find("other.json: not valid JSON"), std::string::npos)
        << reload->error();
    fs::remove(root / "scenes/other.json");
    Poll();
    EXPECT_TRUE(reload->error().empty()) << reload->error();
}

}  // namespace
}  // namespace hop::test
