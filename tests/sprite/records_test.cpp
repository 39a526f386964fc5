// Frame, clip and asset records, and the import of sprite-sheet exports.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "hop/platform/data/assets.h"
#include "hop/platform/data/scene_loader.h"
#include "hop/sprite/sprite_sheet_import.h"
#include "sprite_fixture.h"

namespace hop::test {
namespace {

// Checks sprite records at two levels: frames and clips built straight from their constructors,
// then the same records read from JSON exports through Assets::Load. The import tests write their
// exports into a temporary asset root, so each load goes through name lookup, parsing and
// validation. Loads are cached by name, which is why a test that rewrites a file clears the cache
// first. The last test runs against the engine's own asset roots instead. Rectangles are compared
// by their two end points rather than by size, so a reversed or flat one can be stated directly.
void ExpectRect(const Rect& r, float x, float y, float xMax, float yMax) {
    EXPECT_NEAR(r.x, x, 1e-5f);
    EXPECT_NEAR(r.y, y, 1e-5f);
    EXPECT_NEAR(r.xMax(), xMax, 1e-5f);
    EXPECT_NEAR(r.yMax(), yMax, 1e-5f);
}

// Ten stage pixels make one unit and y is flipped from 32. The pivot is position minus anchor:
// (320 - 80) / 10 = 24 and 32 - (200 - 40) / 10 = 16. The anchor is the image's centre here, so
// Correct is zero and FramePos equals the pivot.
TEST(Animation2DFrameTest, WorkedExampleAndItsMirror) {
    Animation2DFrame f = ExampleFrame();
    ExpectRect(f.uvRect, 0, 0.75f, 0.5f, 1);
    EXPECT_NEAR(f.Correct.x, 0, 1e-6f);
    EXPECT_NEAR(f.Correct.y, 0, 1e-6f);
    EXPECT_NEAR(f.FramePos.x, 24, 1e-5f);
    EXPECT_NEAR(f.FramePos.y, 16, 1e-5f);
    // ptRect holds two corners, not an area: x, y is A0 and xMax, yMax is B0. Both lie on the
    // bottom edge, half of 16 and half of 8 units from the centre, hence the equal y values.
    ExpectRect(f.ptRect, -8, -4, 8, -4);
    EXPECT_EQ(static_cast<int>(f.Flags), 2);
    EXPECT_FALSE(f.WindingCCW());
    EXPECT_EQ(f.MaterialIndex, 0);

    Animation2DFrame m = ExampleFrame(-1);
    // A negative scaleX swaps the horizontal ends of both rectangles, so the uv width is negative.
    // The flag value changes from 2 to 1 and the winding turns with it.
    ExpectRect(m.uvRect, 0.5f, 0.75f, 0, 1);
    ExpectRect(m.ptRect, 8, -4, -8, -4);
    EXPECT_EQ(static_cast<int>(m.Flags), 1);
    EXPECT_TRUE(m.WindingCCW());
}

TEST(Animation2DFrameTest, RotationFlipAndOffCentreAnchor) {
    // A quarter turn clockwise: A0 (-8, -4) becomes (-h/2, w/2) = (-4, 8), B0 (8, -4) becomes (-4,
    // -8).
    Animation2DFrame r = ExampleFrame(1, 1, 90);
    ExpectRect(r.ptRect, -4, 8, -4, -8);

    // Negative scaleY alone: not mirrored, corners above the centre.
    Animation2DFrame v = ExampleFrame(1, -1);
    EXPECT_EQ(static_cast<int>(v.Flags), 2);
    EXPECT_GT(v.ptRect.y, 0);
    EXPECT_GT(v.ptRect.yMax(), 0);

    // Anchor at the image's top-left corner, turned 90 degrees: the centre, (8, -4) from the anchor
    // before the turn, lies (-4, -8) from it after; the pivot stays at position - anchor.
    Animation2DFrame a(2, "a", 100, 1, 1, 90, 0, 0, "", 100, 50, 320, 320, 160, 80, 160, 80);
    // With the anchor at (0, 0) the pivot is (100 / 10, 32 - 50 / 10) = (10, 27). FramePos is that
    // pivot plus Correct, here (6, 19), so subtracting Correct must give the pivot back.
    EXPECT_EQ(a.MaterialIndex, 2);
    EXPECT_NEAR(a.Correct.x, -4, 1e-5f);
    EXPECT_NEAR(a.Correct.y, -8, 1e-5f);
    EXPECT_NEAR(a.FramePos.x - a.Correct.x, 10, 1e-5f);
    EXPECT_NEAR(a.FramePos.y - a.Correct.y, 32 - 5, 1e-5f);
    // Image at (160, 80) in the sheet: u from 0.5, v from 1 - 0.25 - 0.25.
    ExpectRect(a.uvRect, 0.5f, 0.5f, 1, 0.75f);
}

TEST(Animation2DEventTest, ConstructorsSlotsAndFlagBits) {
    Animation2DEvent none;
    EXPECT_EQ(none.Frames, nullptr);
    EXPECT_EQ(none.FrameCount(), 0);

    // Arguments are fps, flag bits and slot count. Bit 1 loops, bit 2 hides after the stop and bit
    // 4 keeps the sound going, so 3 sets the first two and leaves the third clear.
    Animation2DEvent slots(12, 3, 4);
    ASSERT_NE(slots.Frames, nullptr);
    EXPECT_EQ(slots.FrameCount(), 4);
    // A filled frame has flags 1 or 2 depending on its mirroring, so 0 marks a slot that holds no
    // frame yet.
    EXPECT_EQ(static_cast<int>((*slots.Frames)[2].Flags), 0);  // empty until filled
    slots.SetFrame(2, ExampleFrame());
    EXPECT_EQ(static_cast<int>((*slots.Frames)[2].Flags), 2);
    // Four slots take indices 0 to 3. SetFrame does not grow the list; an index past the end
    // throws.
    EXPECT_THROW(slots.SetFrame(4, ExampleFrame()), std::out_of_range);
    EXPECT_TRUE(slots.Loop());
    EXPECT_TRUE(slots.HideAfterStop());
    EXPECT_FALSE(slots.DontStopWav());

    auto shared = std::make_shared<Animation2DFrames>(2);
    Animation2DEvent reverse(10, AnimationFlags::EVENT_REVERSE, shared);
    EXPECT_EQ(reverse.Frames, shared);  // shared, not copied
    EXPECT_FALSE(reverse.Loop());
    EXPECT_FALSE(reverse.HideAfterStop());
    EXPECT_TRUE(Animation2DEvent(1, 4, 0).DontStopWav());

    AnimationAsset asset;
    asset.Events.push_back(reverse);
    EXPECT_EQ(asset.Item(0).Fps, 10);
    EXPECT_THROW(asset.Item(1), std::out_of_range);
}

// Exports read through the asset loader, from a temporary asset directory.
class SpriteImportTest : public EngineTest {
  protected:
    // Builds the asset directory before the engine gets its options, and makes it the sole asset
    // root. The process id in the path keeps test processes running side by side out of each
    // other's files.
    EngineOptions Options() override {
        dir = std::filesystem::temp_directory_path() /
              ("hop-sprite-import-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "materials");
        std::filesystem::create_directories(dir / "sprites");
        Write("materials/sheet.json", R"({ "shader": "Sprites/Default" })");
        EngineOptions o;
        o.assetRoots = {dir.string()};
        return o;
    }
    // The engine is torn down before the cache is cleared and the files go. Clearing matters
    // because later tests in this process may load the same names from different text.
    void TearDown() override {
        EngineTest::TearDown();
        Assets::ClearCache();
        std::filesystem::remove_all(dir);
    }
    // The subdirectory must already exist, since a stream that fails to open drops the text
    // silently.
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(dir / rel) << text;
    }
    // Splices the given text in as frame 1 of clip 0, after a valid frame 0, so error messages
    // must name the second frame. The text is inserted raw and need not be an object, which lets a
    // case pass a bare 7.
    static std::string Export(const std::string& frame) {
        return R"({ "materials": ["materials/sheet"], "clips": [ { "fps": 10, "flags": 1, "frames": [
            { "name": "good", "sheet": [320, 320], "image": [0, 0, 160, 80], "anchor": [80, 40],
              "position": [320, 200] }, )" +
               frame + " ] } ] }";
    }
    std::filesystem::path dir;
};

TEST_F(SpriteImportTest, ReadsAnExportIntoFrameRecords) {
    Write("sprites/spin.anim.json",
          Export(R"({ "name": "mirrored", "material": 0, "sheet": [320, 320],
        "image": [0, 0, 160, 80], "anchor": [80, 40], "position": [320, 200], "scale": [-1, 1], "angle": 0,
        "opacity": 50, "wav": "pop" })"));
    // The name leaves out the extension: "sprites/spin" finds sprites/spin.anim.json under the
    // root.
    auto asset = Assets::Load<AnimationAsset>("sprites/spin");
    ASSERT_NE(asset, nullptr);
    ASSERT_EQ(asset->Materials.size(), 1u);
    ASSERT_NE(asset->Materials[0], nullptr);
    ASSERT_EQ(asset->EventCount(), 1);
    const Animation2DEvent& clip = asset->Item(0);
    EXPECT_FLOAT_EQ(clip.Fps, 10);
    EXPECT_TRUE(clip.Loop());
    ASSERT_EQ(clip.FrameCount(), 2);
    // Frame 0 gives no material, scale or angle, so this also checks that the defaults produce the
    // unscaled, unturned geometry.
    ExpectRect((*clip.Frames)[0].ptRect, -8, -4, 8, -4);
    ExpectRect((*clip.Frames)[1].uvRect, 0.5f, 0.75f, 0, 1);

    // A scene refers to it by name.
    auto scene =
        SceneLoader::LoadText(R"({ "names": ["s"], "objects": [ { "name": "Sprite", "components": [
        { "type": "MeshRenderer" }, { "type": "MeshFilter" },
        { "type": "Animation2D", "EventsAsset": { "asset": "sprites/spin" }, "Autoplay": true } ] } ] })",
                              "s.json");
    auto* a = scene->Find("Sprite")->GetComponent<Animation2D>();
    // Compares pointers: the scene must receive the very asset loaded above, from the cache, not a
    // second copy.
    EXPECT_EQ(a->EventsAsset, asset);
    EXPECT_TRUE(a->Autoplay);
}

TEST_F(SpriteImportTest, BadExportsAreRefusedNamingFileClipAndFrame) {
    struct Case {
        const char* frame;
        const char* message;
    };
    // Frames without a name are reported by index alone, without the bracketed part. Material 3 is
    // out of range because the export lists one material, leaving 0 as the valid index.
    const Case cases[] = {
        {R"({ "name": "zero", "sheet": [0, 320], "image": [0, 0, 16, 8], "anchor": [0, 0], "position": [0, 0] })",
         "clip 0, frame 1 (\"zero\"): \"sheet\" must be 2 positive integers"},
        {R"({ "name": "far", "material": 3, "sheet": [32, 32], "image": [0, 0, 16, 8], "anchor": [0, 0], "position": [0, 0] })",
         "clip 0, frame 1 (\"far\"): \"material\" must be an index into \"materials\""},
        {R"({ "sheet": [32, 32], "anchor": [0, 0], "position": [0, 0] })",
         "clip 0, frame 1: \"image\" is missing"},
        {R"({ "name": "nan", "sheet": [32, 32], "image": [0, 0, 16, 8], "anchor": [0.5, 0], "position": [0, 0] })",
         "\"anchor\" must be 2 integers"},
        {R"(7)", "clip 0, frame 1: expected an object"},
        // Finite in JSON, infinite as a float: the frame's geometry would be NaN.
        {R"({ "name": "huge", "sheet": [32, 32], "image": [0, 0, 1e39, 8], "anchor": [0, 0], "position": [0, 0] })",
         "clip 0, frame 1 (\"huge\"): \"image\" must be 4 numbers"},
        {R"({ "sheet": [32, 32], "image": [0, 0, 16, 8], "anchor": [0, 0], "position": [0, 0], "scale": [-1e39, 1] })",
         "clip 0, frame 1: \"scale\" must be 2 numbers"},
        {R"({ "sheet": [32, 32], "image": [0, 0, 16, 8], "anchor": [0, 0], "position": [0, 0], "angle": 1e39 })",
         "clip 0, frame 1: \"angle\" must be a number of degrees"},
    };
    for (const Case& c : cases) {
        // Every case reuses the name "sprites/bad", so a cached result would hide the new text.
        Assets::ClearCache();
        Write("sprites/bad.anim.json", Export(c.frame));
        try {
            Assets::Load<AnimationAsset>("sprites/bad");
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.frame;
        } catch (const AssetError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("bad.anim.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
    // Returns an empty string when the load is refused with the expected message, and otherwise
    // "accepted" or the actual message. Comparing with "" therefore prints what went wrong.
    auto refused = [&](const std::string& text, const char* message) {
        Assets::ClearCache();
        Write("sprites/bad.anim.json", text);
        try {
            Assets::Load<AnimationAsset>("sprites/bad");
            return std::string("accepted");
        } catch (const AssetError& e) {
            std::string what = e.what();
            return what.find(message) != std::string::npos ? std::string() : what;
        }
    };
    EXPECT_EQ(refused("{ \"materials\": [", "not valid JSON"), "");
    // 1e400 exceeds even a double, so the parser itself rejects it. The 1e39 used elsewhere fits a
    // double but not a float and has to be caught by the field checks.
    EXPECT_EQ(refused("{ \"materials\": [], \"fps\": 1e400 }", "not valid JSON"), "")
        << "a number out of range";
    EXPECT_EQ(refused(R"({ "materials": ["materials/none"], "clips": [] })",
                      "materials[0]: missing material"),
              "");
    // The frame list is empty too, so expecting the fps message also fixes the order: fps is
    // checked before frames.
    EXPECT_EQ(
        refused(R"({ "materials": ["materials/sheet"], "clips": [ { "fps": -1, "frames": [] } ] })",
                "clip 0: \"fps\""),
        "");
    EXPECT_EQ(
        refused(
            R"({ "materials": ["materials/sheet"], "clips": [ { "fps": 1e39, "frames": [] } ] })",
            "clip 0: \"fps\""),
        "");
    EXPECT_EQ(
        refused(R"({ "materials": ["materials/sheet"], "clips": [ { "fps": 5, "frames": [] } ] })",
                "clip 0: \"frames\" must be a non-empty array"),
        "");
}

}  // namespace
}  // namespace hop::test

namespace hop::test {
namespace {

// Every sprite-sheet export shipped under assets/sprites loads, and the tap hint prefab plays.
class ShippedSpritesTest : public EngineTest {};

TEST_F(ShippedSpritesTest, ExportsLoadAndTheTapHintPlays) {
    int found = 0;
    for (const auto& root : Assets::Roots()) {
        // With an error code, a root that has no sprites directory gives an empty iteration
        // instead of an exception.
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(root / "sprites", ec)) {
            const std::string file = entry.path().filename().string();
            const std::string ext = ".anim.json";
            // The length test comes first so that the unsigned subtraction cannot wrap. It also
            // skips a file named just ".anim.json", which would leave an empty asset name.
            if (file.size() <= ext.size() ||
                file.compare(file.size() - ext.size(), ext.size(), ext) != 0)
                continue;
            // Cuts the ten-character extension: "spin.anim.json" has 14 characters, keeps 4 and
            // becomes "sprites/spin".
            const std::string name = "sprites/" + file.substr(0, file.size() - ext.size());
            EXPECT_NO_THROW(Assets::Load<AnimationAsset>(name)) << name;
            ++found;
        }
    }
    // Without a minimum count the test would pass when no export was found at all.
    EXPECT_GE(found, 2);

    auto prefab = Assets::Load<Prefab>("prefabs/tap-pulse");
    GameObject* hint = Instantiate(prefab->root());
    ASSERT_NE(hint, nullptr);
    engine->RunFrames(2);
    auto* a = hint->GetComponent<Animation2D>();
    ASSERT_NE(a, nullptr);
    // Nothing here calls a play method, so the prefab has to start its animation by itself within
    // the two frames run above.
    EXPECT_TRUE(a->IsPlaying());
}

}  // namespace
}  // namespace hop::test
