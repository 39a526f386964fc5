// The main loop a game starts the engine with, and where a game's assets are found.
#include "hop/platform/window/game_loop.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "hop/platform/base/debug.h"
#include "hop/platform/data/assets.h"
#include "hop/platform/runtime/engine.h"

namespace hop::test {
namespace {
namespace fs = std::filesystem;

TEST(GameLoopTest, ParsesItsFlagsAndRefusesBadValues) {
    struct Case {
        std::vector<const char*> args;
        bool ok;
        // What an accepted command line sets; not read when it is refused.
        bool headless = false;
        int frames = 0;
        const char* screenshot = "";
    };
    const Case cases[] = {
        {.args = {"game"}, .ok = true, .headless = false, .frames = 0, .screenshot = ""},
        {.args = {"game", "--headless", "--frames", "30", "--screenshot", "a.png"},
         .ok = true,
         .headless = true,
         .frames = 30,
         .screenshot = "a.png"},
        // The game's own flags stay.
        {.args = {"game", "--level", "2", "--headless"}, .ok = true, .headless = true},
        {.args = {"game", "--frames"}, .ok = false},
        {.args = {"game", "--frames", "-1"}, .ok = false},
        {.args = {"game", "--frames", "12x"}, .ok = false},
        {.args = {"game", "--frames", "99999999999"}, .ok = false},
        {.args = {"game", "--screenshot"}, .ok = false},
    };
    for (const Case& c : cases) {
        std::vector<char*> argv;
        for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
        GameLoopOptions o;
        std::string error;
        const std::string line = c.args.size() > 1 ? std::string(c.args[1]) : "(none)";
        ASSERT_EQ(ParseGameLoopArgs(static_cast<int>(argv.size()), argv.data(), o, error), c.ok)
            << line;
        if (!c.ok) {
            EXPECT_FALSE(error.empty()) << line;
            continue;
        }
        EXPECT_EQ(o.headless, c.headless) << line;
        EXPECT_EQ(o.frames, c.frames) << line;
        EXPECT_EQ(o.screenshot, c.screenshot) << line;
    }
}

TEST(GameLoopTest, HeadlessRunsItsFramesAndWritesTheLastOne) {
    Debug::SetQuiet(true);
    auto engine = std::make_shared<Engine>();
    engine->CreateScene("loop");
    const fs::path png =
        fs::temp_directory_path() / ("hop-loop-" + std::to_string(getpid()) + ".png");
    GameLoopOptions o;
    o.headless = true;
    o.frames = 5;
    o.screenshot = png.string();
    EXPECT_EQ(RunGameLoop(engine, o), 0);
    EXPECT_EQ(engine->framesRun(), 5);
    std::error_code ec;
    EXPECT_GT(fs::file_size(png, ec), 0u);
    fs::remove(png, ec);
    // A file that cannot be written is an error, not a silent success.
    o.screenshot = (fs::temp_directory_path() / "no-such-dir" / "x" / "shot.png").string();
    EXPECT_EQ(RunGameLoop(engine, o), 1);
}

// Installed assets (<prefix>/share/<game name> beside <prefix>/bin) hide the development roots a
// game registers for its build tree; without them the development roots are searched last.
TEST(GameAssetsTest, DevelopmentRootsServeOnlyABinaryWithoutInstalledAssets) {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    ASSERT_FALSE(ec);
    const std::string name = "hop-assets-test-" + std::to_string(getpid());
    const fs::path installed = exe.parent_path().parent_path() / "share" / name;
    const fs::path dev = fs::temp_directory_path() / (name + "-dev");
    const std::vector<fs::path> gameRoots = Assets::DevelopmentRoots();
    const std::vector<fs::path> before = Assets::Roots();
    Assets::SetDevelopmentRoots({dev});
    Assets::SetGameName(name);
    std::vector<fs::path> roots = Assets::Roots();
    EXPECT_FALSE(Assets::InstalledRoot());
    EXPECT_EQ(roots.back(), dev);

    fs::create_directories(installed / "scenes");
    Assets::SetGameName(name);  // looked up again for the (same) name
    roots = Assets::Roots();
    fs::remove_all(installed, ec);
    fs::remove(installed.parent_path(), ec);  // share/ itself when the test made it
    ASSERT_TRUE(Assets::InstalledRoot());
    EXPECT_EQ(*Assets::InstalledRoot(), installed);
    EXPECT_EQ(std::count(roots.begin(), roots.end(), dev), 0);
    EXPECT_EQ(std::count(roots.begin(), roots.end(), installed), 1);

    // Back to the game's own settings (the test program links the game's library).
    Assets::SetGameName("hopball");
    Assets::SetDevelopmentRoots(gameRoots);
    EXPECT_EQ(Assets::Roots(), before);
}

}  // namespace
}  // namespace hop::test
