// The preferences store on disk, and the per-frame touch phases of the input device.
#include <filesystem>
#include <fstream>
#include <random>

#include "common/engine_fixture.h"
#include "hop/platform/runtime/player_prefs.h"

namespace hop::test {
namespace {
namespace fs = std::filesystem;

// Creates a directory of its own for one run: the random number in the name keeps two runs from
// sharing a store. The caller removes it.
fs::path TempDir() {
    std::random_device rd;
    fs::path p = fs::temp_directory_path() / ("hop-prefs-" + std::to_string(rd()));
    fs::create_directories(p);
    return p;
}

TEST(PlayerPrefsTest, SurvivesReopenAndCorruptFileIsMovedAside) {
    fs::path dir = TempDir();
    PlayerPrefs::Open(dir.string());
    EXPECT_EQ(PlayerPrefs::GetInt("score", -1), -1);
    PlayerPrefs::SetInt("score", 12);
    PlayerPrefs::SetInt("world", 1);
    // Opening the same directory again makes the store start from its file, so the 12 read next
    // has been through the disk.
    PlayerPrefs::Open(dir.string());
    EXPECT_EQ(PlayerPrefs::GetInt("score"), 12);
    EXPECT_TRUE(PlayerPrefs::HasKey("world"));
    for (const auto& e : fs::directory_iterator(dir)) {
        // The lock file may stay beside the store. Any name other than that and prefs.json fails
        // the check.
        if (e.path().filename() != ".lock") {
            EXPECT_EQ(e.path().filename(), "prefs.json") << "no temporary file is left behind";
        }
    }

    // Three kinds of bad content: an object cut off before its closing brace, well-formed JSON
    // whose root is an array instead of an object, and brackets nested very deep and never
    // balanced.
    for (const char* bad :
         {"{\"score\": 1", "[1,2]",
          "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]"}) {
        std::ofstream(dir / "prefs.json") << bad;
        // A new capture in each pass keeps the warning count at one per bad file instead of adding
        // up over the loop.
        LogCapture log;
        PlayerPrefs::Open(dir.string());
        EXPECT_FALSE(PlayerPrefs::HasKey("score")) << bad;
        ASSERT_EQ(log.texts(LogLevel::Warning).size(), 1u) << bad;
        EXPECT_FALSE(fs::exists(dir / "prefs.json"));
        // The write has to reach the disk at once, since the next line looks for the file. The
        // following pass then overwrites that file with its own bad text.
        PlayerPrefs::SetInt("world", 2);  // starts a fresh file
        EXPECT_TRUE(fs::exists(dir / "prefs.json"));
    }
    int aside = 0;
    for (const auto& e : fs::directory_iterator(dir))
        aside += e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0;
    // One file set aside is enough here, so the check does not depend on the three passes getting
    // different names.
    EXPECT_GE(aside, 1);
    PlayerPrefs::Open("");
    fs::remove_all(dir);
}

using InputDeviceTest = EngineTest;

TEST_F(InputDeviceTest, FingerPhasesAcrossFramesAndATapWithinOneFrame) {
    InputDevice& in = engine->input();
    // The touch list is empty between presses, so the count is asked before touch 0 is read.
    auto phase = [] {
        return Input::touchCount() ? Input::GetTouch(0).phase : TouchPhase::Canceled;
    };
    in.FingerDown(3, {10, 20});
    engine->Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    EXPECT_EQ(phase(), TouchPhase::Began);
    in.FingerMove(3, {15, 20});
    engine->Frame();
    EXPECT_EQ(phase(), TouchPhase::Moved);
    // The delta is the move since the previous frame: 15 - 10 = 5 along x.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5, 0));
    engine->Frame();
    EXPECT_EQ(phase(), TouchPhase::Stationary);
    in.FingerUp(3);
    engine->Frame();
    EXPECT_EQ(phase(), TouchPhase::Ended);
    // The release carries no position, so the ended touch still reports the last one it moved to.
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(15, 20));
    engine->Frame();
    EXPECT_EQ(Input::touchCount(), 0);

    // Both events arrive before one frame. The device spreads them over two, Began and then Ended,
    // so that game code polling once a frame sees both.
    in.FingerDown(1, {1, 1});
    in.FingerUp(1);
    engine->Frame();
    EXPECT_EQ(phase(), TouchPhase::Began) << "a press shorter than a frame is not lost";
    engine->Frame();
    EXPECT_EQ(phase(), TouchPhase::Ended);

    in.FingerDown(2, {1, 1});
    engine->Frame();
    in.CancelAllFingers();
    engine->Frame();
    EXPECT_EQ(phase(), TouchPhase::Canceled);

    in.MouseButton(0, true);
    in.Key(KeyCode::Escape, true);
    engine->Frame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    engine->Frame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
}

}  // namespace
}  // namespace hop::test
