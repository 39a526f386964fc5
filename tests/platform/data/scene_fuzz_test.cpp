// Mutated copies of the real scene files: the loader refuses them with a LoadError or loads them,
// and never crashes or lets another exception out.
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "common/engine_fixture.h"
#include "hop/platform/data/scene_loader.h"

namespace hop::test {
namespace {
using json = nlohmann::json;

// Values that stand in for any node of a file.
json Replacement(std::mt19937& rng) {
    static const json kValues[] = {
        nullptr,
        true,
        0,
        -1,
        31,
        32,
        5000000000LL,
        1e39,
        -1e39,
        0.5,
        "",
        "#zzzzzz",
        "#ffffff",
        "../scenes/demo",
        "/etc/passwd",
        "materials/none",
        json::array(),
        json::object(),
        json::array({1e38, 1e38, 1e38}),
        json::array({1, 2, 3, 4, 5}),
        json{{"object", "Nowhere"}},
        json{{"asset", "../x"}},
        json{{"prefab", "/abs"}},
        json{{"asset", "meshes/quad"}},
    };
    return kValues[rng() % std::size(kValues)];
}

// Every node of the tree, for picking one at random.
void Collect(json& j, std::vector<json*>& out) {
    out.push_back(&j);
    if (j.is_structured())
        for (auto& child : j) Collect(child, out);
}

std::string Mutate(const json& original, std::mt19937& rng) {
    json j = original;
    for (int edits = 1 + static_cast<int>(rng() % 3); edits-- > 0;) {
        std::vector<json*> nodes;
        Collect(j, nodes);
        json& n = *nodes[rng() % nodes.size()];
        switch (rng() % 4) {
            case 0:  // drop a key or an element
                if (n.is_object() && !n.empty())
                    n.erase(n.begin());
                else if (n.is_array() && !n.empty())
                    n.erase(n.begin() + static_cast<long>(rng() % n.size()));
                break;
            case 1:  // an unknown key
                if (n.is_object()) n["bogus"] = Replacement(rng);
                break;
            default:
                n = Replacement(rng);
        }
    }
    std::string text = j.dump();
    switch (rng() % 8) {
        case 0:  // cut short
            text.resize(rng() % text.size());
            break;
        case 1:  // a number beyond a double
            if (auto at = text.find_first_of("123456789", rng() % text.size());
                at != std::string::npos)
                text.insert(at + 1, "e400");
            break;
        default:
            break;
    }
    return text;
}

class SceneFuzzTest : public EngineTest {};

TEST_F(SceneFuzzTest, MutatedSceneFilesGiveALoadErrorOrAScene) {
    const std::vector<SceneEntry> scenes = SceneLoader::Catalogue();
    ASSERT_FALSE(scenes.empty());
    std::mt19937 rng(12345);
    int refused = 0, loaded = 0;
    for (const SceneEntry& e : scenes) {
        std::ifstream in(e.file);
        std::stringstream buf;
        buf << in.rdbuf();
        const json original = json::parse(buf.str());
        for (int i = 0; i < 300; ++i) {
            const std::string text = Mutate(original, rng);
            try {
                SceneLoader::LoadText(text, "fuzzed.json");
                ++loaded;
            } catch (const LoadError& err) {
                ++refused;
                EXPECT_EQ(std::string(err.what()).rfind("fuzzed.json: ", 0), 0u) << err.what();
            } catch (const std::exception& err) {
                ADD_FAILURE() << "not a LoadError: " << err.what() << "\n" << text;
            }
        }
    }
    EXPECT_GT(refused, 0);
    EXPECT_GT(loaded, 0);
}

}  // namespace
}  // namespace hop::test
