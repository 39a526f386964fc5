// Hostile data files, one table for every loader: nesting deeper than the limit, numbers no float
// holds, integers wider than their field, files that are not regular or are too large. Each is
// refused with one short line naming the file; nothing crashes.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "common/engine_fixture.h"
#include "game/common_functions.h"
#include "hop/platform/data/atomic_file.h"
#include "hop/platform/data/scene_loader.h"
#include "hop/platform/render/material.h"
#include "hop/platform/render/mesh.h"
#include "hop/sprite/sprite_sheet_import.h"

namespace hop::test {
namespace {
namespace fs = std::filesystem;

// Gives each test an empty scratch directory. The members are public because the loader table
// below reaches Write() through a BadInput reference from outside the class.
class BadInput : public EngineTest {
  public:
    void SetUp() override {
        EngineTest::SetUp();
        // The process id keeps test processes running at the same time out of each other's files.
        // Ids are reused, so leftovers of an earlier run are removed first.
        dir = fs::temp_directory_path() / ("hop-bad-input-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        EngineTest::TearDown();
        fs::remove_all(dir);
    }
    std::string Write(const std::string& name, const std::string& text) {
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the path is handed to a loader.
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
    fs::path dir;
};

// Calls a loader on text; the message of what it refused with ("" when it accepted).
using Loader = std::function<std::string(BadInput&, const std::string& text)>;

// Turns a loader that throws into one that returns its message. Exceptions not derived from
// std::exception pass through and fail the test.
std::string Refusal(const std::function<void()>& load) {
    try {
        load();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

// NumbersOutOfTheirFieldsRangeAreRefused picks loaders by position: 0 scene, 1 prefab, 2 sprite
// sheet, 3 material, 4 mesh, 5 settings. Reordering or inserting entries means renumbering its
// cases. Material and mesh are loaded from disk, so their text is written out first under the same
// file.json that the others get as a label; one check for the name then fits all.
const struct {
    const char* kind;
    Loader load;
} kLoaders[] = {
    {"scene",
     [](BadInput&, const std::string& t) {
         return Refusal([&] { SceneLoader::LoadText(t, "file.json"); });
     }},
    {"prefab",
     [](BadInput&, const std::string& t) {
         return Refusal([&] { SceneLoader::LoadPrefabText(t, "file.json"); });
     }},
    {"sprite sheet",
     [](BadInput&, const std::string& t) {
         return Refusal([&] { SpriteSheetImport::FromText(t, "file.json"); });
     }},
    {"material",
     [](BadInput& f, const std::string& t) {
         const std::string file = f.Write("file.json", t);
         return Refusal([&] { Material::LoadFile("m", file); });
     }},
    {"mesh",
     [](BadInput& f, const std::string& t) {
         const std::string file = f.Write("file.json", t);
         return Refusal([&] { Mesh::LoadFile(file); });
     }},
    {"settings",
     [](BadInput&, const std::string& t) {
         LogCapture log;
         // Settings report failure by returning false and logging, so the last error logged stands
         // in for an exception message. A refusal without any log line gives "?", which then fails
         // the check for the file name.
         if (CommonFunctions::LoadSettingsText(t, "file.json")) return std::string();
         return log.texts(LogLevel::Error).empty() ? std::string("?")
                                                   : log.texts(LogLevel::Error).back();
     }},
};

TEST_F(BadInput, DeepNestingIsRefusedByEveryLoaderWithAShortMessage) {
    // As an object's value ("layer", a component field, "importSettings"), and as the whole file.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    for (const auto& l : kLoaders) {
        // The same limit has to hold wherever the nesting sits, also under keys that a given
        // loader may not know.
        for (const std::string& text : {deep, "{\"layer\": " + deep + "}",
                                        "{\"names\": [\"a\"], \"importSettings\": " + deep + "}"}) {
            const std::string msg = l.load(*this, text);
            EXPECT_NE(msg.find("file.json"), std::string::npos) << l.kind << ": " << msg;
            EXPECT_NE(msg.find("nested deeper than 64 levels"), std::string::npos)
                << l.kind << ": " << msg;
            // The input is over 200,000 characters long, so a message that quoted it whole would
            // fail here.
            EXPECT_LT(msg.size(), 300u) << l.kind;
        }
    }
}

TEST_F(BadInput, NumbersOutOfTheirFieldsRangeAreRefused) {
    // 1e300 fits a double but not a float, whose largest value is about 3.4e38. 4294967297 is 2^32
    // + 1 and would become 1 if cut to 32 bits, a valid layer and a valid importSettings, so a
    // silent cut would go unnoticed. 18446744073709551615 is 2^64 - 1, which would turn into -1,
    // and 18446744073709551617 no longer fits 64 bits at all.
    const struct {
        std::size_t loader;  // index into kLoaders
        const char* text;
        // A fragment of the message, usually starting with the path of the offending value; the
        // rest of the wording is left open.
        const char* expect;
    } cases[] = {
        {3, R"({"floats": {"_Alpha": 1e300}})", "$.floats._Alpha: expected a finite number"},
        {3, R"({"colors": {"_Color": [1e300, 0, 0]}})", "$.colors._Color"},
        {3, R"({"offsets": {"_MainTex": [0, -1e300]}})", "$.offsets._MainTex"},
        {4, R"({"vertices": [[0, 1e300, 0]]})", "$.vertices[0]: expected a finite number"},
        {4, R"({"vertices": [[0, 0]], "triangles": [0, 0, 18446744073709551615]})",
         "$.triangles[2]"},
        {2, R"({"importSettings": 4294967297, "materials": ["materials/bg-day"], "clips": []})",
         "importSettings: expected 0 (Simple) or 1"},
        {2, R"({"importSettings": 18446744073709551617})", "importSettings: expected 0"},
        {0, R"({"names": ["a"], "objects": [{"name": "x", "position": [1e300, 0]}]})",
         "$.objects[\"x\"].position[0]: expected a number within the range of a float"},
        {0, R"({"names": ["a"], "objects": [{"name": "x", "layer": 4294967297}]})",
         "$.objects[\"x\"].layer: expected an integer from 0 to 31"},
        {5, R"({"totalLevels": 4294967297})", "\"totalLevels\" is out of range"},
    };
    for (const auto& c : cases) {
        const std::string msg = kLoaders[c.loader].load(*this, c.text);
        EXPECT_NE(msg.find("file.json"), std::string::npos) << c.text << " -> " << msg;
        EXPECT_NE(msg.find(c.expect), std::string::npos) << c.text << " -> " << msg;
    }
}

TEST_F(BadInput, ABadValueIsQuotedByAShortExcerpt) {
    // Used twice: as a value where a layer number belongs, and as the name of a field that objects
    // do not have.
    const std::string longText(100000, 'x');
    const std::string msg = kLoaders[0].load(
        *this, R"({"names": ["a"], "objects": [{"name": "x", "layer": [")" + longText + R"("]}]})");
    // Only the start of the message is printed on failure, since a message that is too long is the
    // very thing being tested.
    EXPECT_NE(msg.find("$.objects[\"x\"].layer"), std::string::npos) << msg.substr(0, 200);
    EXPECT_LT(msg.size(), 300u);
    const std::string key = kLoaders[0].load(
        *this, R"({"names": ["a"], "objects": [{"name": "x", ")" + longText + R"(": 1}]})");
    EXPECT_LT(key.size(), 300u) << "an unknown key is quoted by its start";
}

TEST_F(BadInput, FilesThatAreNotRegularOrTooLargeAreRefusedWithoutReading) {
    const std::string fifo = (dir / "fifo.json").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The device sits behind a link, so the file type has to be judged by the target and not by
    // the link itself.
    fs::create_symlink("/dev/zero", dir / "zero.json");
    fs::create_directories(dir / "dir.json");
    // One byte over the cap, 1048577 bytes, the smallest size that must be refused.
    const std::string big = Write("big.json", std::string(kPlayerFileCap + 1, ' '));
    const struct {
        std::string path;
        std::size_t cap;
        const char* expect;
    } cases[] = {
        {fifo, kAssetFileCap, "not a regular file"},  // would block for ever if opened plainly
        {(dir / "zero.json").string(), kAssetFileCap, "not a regular file"},  // endless
        {(dir / "dir.json").string(), kAssetFileCap, ""},
        {big, kPlayerFileCap, "larger than 1048576 bytes"},
    };
    for (const auto& c : cases) {
        const FileRead r = ReadFile(c.path, c.cap);
        EXPECT_EQ(r.status, FileRead::Status::Failed) << c.path;
        EXPECT_NE(r.error.find(c.expect), std::string::npos) << c.path << ": " << r.error;
    }
    // The file just refused under the player cap is read under the larger asset cap.
    EXPECT_TRUE(ReadFile(big, kAssetFileCap).ok()) << "the cap is the caller's";
    // A file that does not exist has its own status, so callers can tell it from one that is there
    // but cannot be read.
    EXPECT_EQ(ReadFile((dir / "none.json").string(), kAssetFileCap).status,
              FileRead::Status::Missing);
    // Through a loader: the message names the file and the reason.
    const std::string msg = Refusal([&] { SceneLoader::LoadFile(dir / "zero.json"); });
    EXPECT_NE(msg.find("zero.json: cannot be read (not a regular file)"), std::string::npos) << msg;
}

}  // namespace
}  // namespace hop::test
