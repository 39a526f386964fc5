// Scene files, prefabs, Instantiate's copy and remapping, and loading by any listed name.
#include <filesystem>
#include <fstream>
#include <random>

#include "common/engine_fixture.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/data/reflect.h"
#include "hop/platform/data/scene_loader.h"

namespace hop::test {
namespace {
namespace fs = std::filesystem;

// Exercises scene loading from JSON text down to live objects. The fixture owns a scratch
// directory that the engine is given as an asset root; a test writes files there, loads them by
// name or passes text straight to SceneLoader, then looks up the resulting objects. Holder is the
// component that files and copies fill in: Reflect ties its fields to their file keys, and Awake
// notes whether the target reference was already set. Accepted files are checked value by value,
// refused ones by their message and by the old scene still running.
class Holder : public Behaviour {
  public:
    float speed = 1;
    int32_t count = 0;
    std::string label;
    Vector3 offset;
    Vector2 size;
    Rect area;
    Bounds box;
    Color tint;
    Ref<GameObject> target;
    Ref<Holder> peer;
    std::vector<Ref<GameObject>> list;
    // Stays -1 until Awake runs, then 0 for an empty target or 1 for a set one. Reflect leaves it
    // out, so the value comes from Awake and not from a file.
    int awakeSawTarget = -1;
    void Awake() override { awakeSawTarget = target ? 1 : 0; }
    // The strings are the keys a scene file uses, so renaming one breaks the JSON in these tests.
    // A key that isn't visited here is refused: "sped" gives "unknown field of Holder".
    void Reflect(FieldVisitor& v) override {
        v("speed", speed);
        v("count", count);
        v("label", label);
        v("offset", offset);
        v("size", size);
        v("area", area);
        v("box", box);
        v("tint", tint);
        v("target", target);
        v("peer", peer);
        v("list", list);
    }
};
// Lets the loader turn "type": "Holder" into this class; a type name without a registration, such
// as "Nope" below, is refused.
HOP_REGISTER_COMPONENT(Holder)

// A scratch asset directory for one test.
class TempAssets {
  public:
    // The random suffix keeps runs on the same machine apart. Both folders are made up front
    // because Write opens files with ofstream, which doesn't create directories.
    TempAssets() {
        std::random_device rd;
        root = fs::temp_directory_path() / ("hop-assets-" + std::to_string(rd()));
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "prefabs");
    }
    // The error_code overload reports failure through ec instead of throwing; an exception leaving
    // a destructor would end the whole test program.
    ~TempAssets() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // Replaces the file if it exists. The stream is a temporary, so it is flushed and closed by
    // the end of the statement and a load on the next line reads the full text. The folder in rel
    // must already exist.
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(root / rel) << text;
    }
    fs::path root;
};

class SceneDataTest : public EngineTest {
  protected:
    // Reads assets, a member of this derived class, so it can only be called once the fixture is
    // constructed, not from the EngineTest constructor.
    EngineOptions Options() override {
        EngineOptions o;
        o.assetRoots = {assets.root.string()};
        return o;
    }
    TempAssets assets;
};

// The scene is requested by the second of its two names. The checks then follow the file: plain
// fields, references to objects, components and prefabs, and a prefab placed as an object.
TEST_F(SceneDataTest, LoadsByAliasWithFieldsAndReferencesBeforeAwake) {
    // Used in two ways below: as a reference in Ball's list, and as a placed object that overrides
    // the name and position.
    assets.Write("prefabs/gate.json", R"({ "name": "Gate", "children": [ { "name": "Bar" } ] })");
    // Ball refers to Root/Other, which comes later in the file, so references can't be resolved
    // while objects are still being read in order. They need the whole tree first, yet must be set
    // before Awake.
    assets.Write("scenes/play.json", R"({
      "names": ["gamePlay", "gameplay"],
      "objects": [
        { "name": "Root", "position": [1, 2], "children": [
          { "name": "Ball", "tag": "Player", "layer": 3, "rotation": [0, 0, 90], "components": [
            { "type": "Holder", "speed": 2.5, "count": 7, "label": "hi", "offset": [1, 2, 3],
              "tint": "#ff000080", "target": { "object": "Root/Other" }, "peer": { "object": "Root/Other" },
              "list": [ { "prefab": "prefabs/gate" }, null ] } ] },
          { "name": "Other", "active": false, "components": [ { "type": "Holder", "enabled": false } ] } ] },
        { "prefab": "prefabs/gate", "name": "Gate2", "position": [5, 0, 0] } ] })");
    ASSERT_TRUE(engine->LoadSceneNow("gameplay"));
    Scene* s = engine->activeScene();
    // The scene takes the first name listed, whichever name it was loaded by.
    EXPECT_EQ(s->name(), "gamePlay");
    GameObject* ball = GameObject::Find("Root/Ball");
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->tag, "Player");
    EXPECT_EQ(ball->layer, 3);
    // Ball gives no position of its own, so its world x is Root's 1. Root's position has two
    // numbers, which is accepted for a Vector3.
    EXPECT_NEAR(ball->transform()->position().x, 1, 1e-5);
    EXPECT_NEAR(ball->transform()->eulerAngles().z, 90, 1e-3);
    auto* h = ball->GetComponent<Holder>();
    ASSERT_NE(h, nullptr);
    EXPECT_FLOAT_EQ(h->speed, 2.5f);
    EXPECT_EQ(h->count, 7);
    EXPECT_EQ(h->label, "hi");
    // The last two hex digits of #ff000080 are alpha: 0x80 is 128, and 128/255 is about 0.502.
    EXPECT_NEAR(h->tint.a, 128.0f / 255, 1e-4);
    EXPECT_EQ(h->awakeSawTarget, 1) << "references are set before Awake";
    ASSERT_TRUE(h->target);
    EXPECT_EQ(h->target->name, "Other");
    // A path reference also reaches an object that is inactive, and the one to its disabled
    // component below resolves as well.
    EXPECT_FALSE(h->target->activeSelf());
    ASSERT_TRUE(h->peer);
    EXPECT_FALSE(h->peer->enabled());
    // The null entry keeps its place as an empty reference, so the list has two elements and the
    // indexes match the file.
    ASSERT_EQ(h->list.size(), 2u);
    EXPECT_EQ(h->list[0]->name, "Gate");
    EXPECT_FALSE(h->list[1]);
    // The placed prefab is found under its overriding name, while its child keeps the name from
    // the prefab file. Bar has no position, so it sits at the 5 given to its parent.
    GameObject* gate2 = GameObject::Find("Gate2/Bar");
    ASSERT_NE(gate2, nullptr);
    EXPECT_NEAR(gate2->transform()->position().x, 5, 1e-5);
    // The lookup goes by the reflected name and gives a pointer to the field itself; count exists
    // but is an int32_t, so it gives null.
    EXPECT_FLOAT_EQ(*FindFloatField(*h, "speed"), 2.5f);
    EXPECT_EQ(FindFloatField(*h, "count"), nullptr);

    // An unknown name is told the scenes there are and where they were looked for.
    LogCapture log;
    EXPECT_FALSE(engine->LoadSceneNow("gamplay"));
    ASSERT_EQ(log.texts(LogLevel::Error).size(), 1u);
    const std::string msg = log.texts(LogLevel::Error)[0];
    // Searching backwards from position 0 can only match at the very start, so a result of 0 means
    // the message begins with this text.
    EXPECT_EQ(msg.rfind("Scene 'gamplay' couldn't be loaded: no scene file lists that name. "
                        "Known scenes: ",
                        0),
              0u)
        << msg;
    EXPECT_NE(msg.find("gamePlay (also gameplay)"), std::string::npos) << msg;
    EXPECT_NE(msg.find(". Searched: " + (assets.root / "scenes").string()), std::string::npos)
        << msg;
    // A failed load leaves the active scene in place, as the same object.
    EXPECT_EQ(engine->activeScene(), s);
}

TEST_F(SceneDataTest, CatalogueFollowsAFileRewrittenInPlace) {
    // The catalogue keeps the names it has read; a file rewritten at once, even to the same
    // size, is listed with its new names, and one that breaks is reported and left out each time.
    auto names = [this] {
        // Keeps just the entries from this test's scenes folder, so a scene listed from elsewhere
        // can't upset the comparisons.
        std::vector<std::string> out;
        for (const SceneEntry& e : SceneLoader::Catalogue())
            if (e.file.parent_path() == assets.root / "scenes")
                out.insert(out.end(), e.names.begin(), e.names.end());
        return out;
    };
    assets.Write("scenes/a.json", R"({ "names": ["one"] })");
    EXPECT_EQ(names(), std::vector<std::string>{"one"});
    // "one" and "two" have equal length and the second write follows at once, so neither the file
    // size nor a coarse modification time is enough to notice the change.
    assets.Write("scenes/a.json", R"({ "names": ["two"] })");
    EXPECT_EQ(names(), std::vector<std::string>{"two"});
    assets.Write("scenes/a.json", R"({ "names": ["two" })");
    // Two passes show that a broken file isn't remembered as already reported. Each pass calls
    // names() once and expects exactly one message.
    for (int i = 0; i < 2; ++i) {
        LogCapture log;
        EXPECT_TRUE(names().empty());
        ASSERT_EQ(log.texts().size(), 1u);
        EXPECT_NE(log.texts()[0].find("a.json: not valid JSON"), std::string::npos);
    }
}

TEST_F(SceneDataTest, BrokenFilesAreRefusedWholeWithFileAndPath) {
    // Contains itself as a child; the next file does so through a component's field. The two
    // routes need separate cases because a prefab can be pulled in by either.
    assets.Write("prefabs/loop.json",
                 R"({ "name": "L", "children": [ { "prefab": "prefabs/loop" } ] })");
    assets.Write(
        "prefabs/self.json",
        R"({ "name": "S", "components": [ { "type": "Holder", "target": { "prefab": "prefabs/self" } } ] })");
    // Every opening is matched by a closing, so the text is well-formed JSON and the depth is what
    // gets it refused. 20000 levels would also strain a parser that recursed before checking the
    // bound.
    std::string deep = R"({ "names": ["b"], "objects": [ )";
    for (int i = 0; i < 20000; ++i) deep += R"({ "name": "n", "children": [ )";
    for (int i = 0; i < 20000; ++i) deep += "] }";
    deep += "] }";
    // Expected text is a fragment of the message. Paths start at $ and show an object by its name,
    // or by its index when it has none, as in $.objects[1]. The number cases differ in where they
    // fail: 1e400 exceeds a double and is refused as JSON, 1e39 fits a double but exceeds a
    // float's maximum of about 3.4e38, and 5000000000 exceeds the int32_t maximum of 2147483647.
    struct Case {
        const char* text;
        const char* expect;
    } cases[] = {
        {R"({ "names": ["b"], "objects": [ )", "not valid JSON"},
        {R"({ "names": ["b"], "objects": [ { "name": "A", "components": [ { "type": "Nope" } ] } ] })",
         "$.objects[\"A\"].components[0].type: unknown component type \"Nope\""},
        {R"({ "names": ["b"], "objects": [ { "name": "A", "components": [ { "type": "Holder", "sped": 1 } ] } ] })",
         "$.objects[\"A\"].components[0].sped: unknown field of Holder"},
        {R"({ "names": ["b"], "objects": [ { "name": "A", "components": [ { "type": "Holder", "speed": "fast" } ] } ] })",
         "$.objects[\"A\"].components[0].speed: expected a number, got a string"},
        {R"({ "names": ["b"], "objects": [ { "name": "A", "components": [ { "type": "Holder", "target": { "object": "A/Missing" } } ] } ] })",
         "$.objects[\"A\"].components[0].target: no object at path \"A/Missing\""},
        {R"({ "names": ["b"], "objects": [ { "name": "A", "children": [ { "name": "B" } ], "components": [ { "type": "Holder", "peer": { "object": "A/B" } } ] } ] })",
         "object \"A/B\" has no component of the type this field needs"},
        {R"({ "names": ["b"], "objects": [ { "name": "A" }, { "name": "StarA", "children": [ { "name": "Glow", "components": [ { "type": "Holder" }, { "type": "Holder", "speed": [] } ] } ] } ] })",
         "$.objects[\"StarA\"].children[\"Glow\"].components[1].speed: expected a number"},
        {R"({ "names": ["b"], "objects": [ { "name": "A" }, { "tag": "t" } ] })",
         "$.objects[1]: missing \"name\""},
        {R"({ "names": ["b"], "objects": [ { "name": "A", "layer": 40 } ] })",
         "$.objects[\"A\"].layer: expected an integer from 0 to 31"},
        {R"({ "names": ["b"], "objects": [ { "prefab": "prefabs/none" } ] })",
         "missing prefab \"prefabs/none\""},
        {R"({ "objects": [] })", "$.names"},
        {R"({ "names": ["b"], "objects": [ { "name": "A", "position": [1e400, 0, 0] } ] })",
         "not valid JSON"},
        {R"({ "names": ["b"], "objects": [ { "name": "A", "position": [1e39, 0, 0] } ] })",
         "$.objects[\"A\"].position[0]: expected a number within the range of a float"},
        {R"({ "names": ["b"], "objects": [ { "name": "A", "components": [ { "type": "Holder", "count": 5000000000 } ] } ] })",
         "$.objects[\"A\"].components[0].count: expected a 32-bit integer"},
        {R"({ "names": ["b"], "objects": [ { "prefab": "prefabs/loop" } ] })",
         "prefab \"prefabs/loop\" includes itself"},
        {R"({ "names": ["b"], "objects": [ { "prefab": "prefabs/self" } ] })",
         "prefab \"prefabs/self\" includes itself"},
        {deep.c_str(), "nested deeper than 64 levels"},
        {R"({ "names": ["b"], "objects": [ { "name": "A", "components": [ { "type": "Holder", "size": [1, 2, 3] } ] } ] })",
         "$.objects[\"A\"].components[0].size: expected [x, y]"},
        {R"({ "names": ["b"], "objects": [ { "name": "A", "components": [ { "type": "Holder", "area": [0, 0, 1] } ] } ] })",
         "$.objects[\"A\"].components[0].area: expected [x, y, width, height], got an array"},
        {R"({ "names": ["b"], "objects": [ { "name": "A", "components": [ { "type": "Holder", "box": { "center": [0, 0] } } ] } ] })",
         "$.objects[\"A\"].components[0].box: missing \"size\""},
        {R"({ "names": ["b"], "objects": [ { "name": "A", "components": [ { "type": "Holder", "list": { "object": "A" } } ] } ] })",
         "$.objects[\"A\"].components[0].list: expected an array, got an object"},
        {R"({ "names": ["b"], "objects": [ { "name": "A", "components": [ { "type": "Holder", "list": [ { "object": "A" }, 3 ] } ] } ] })",
         "$.objects[\"A\"].components[0].list[1]: expected {\"object\": \"path\"}"},
    };
    for (const Case& c : cases) {
        try {
            // The second argument is just the name that messages begin with; no broken.json exists
            // on disk.
            SceneLoader::LoadText(c.text, "broken.json");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const LoadError& e) {
            std::string msg = e.what();
            EXPECT_EQ(msg.rfind("broken.json: ", 0), 0u) << msg;
            EXPECT_NE(msg.find(c.expect), std::string::npos) << msg;
        }
    }
    // A broken scene requested at run time leaves the running scene as it was.
    Make("Survivor");
    // Uses the unknown component case, which is valid JSON and lists the name "b". The catalogue
    // can therefore find it and the failure comes while loading; cases[0] would be left out of the
    // catalogue and fail as an unknown name.
    assets.Write("scenes/bad.json", cases[1].text);
    LogCapture log;
    // This only queues the change; the file is loaded, and refused, during the Frame call.
    SceneManager::LoadScene("b");
    engine->Frame();
    EXPECT_NE(GameObject::Find("Survivor"), nullptr);
    ASSERT_EQ(log.texts(LogLevel::Error).size(), 1u);
}

// Nesting is counted across files, one depth for the whole build: a chain of prefab files each
// holding the next (as a child, or through a component's reference) stops at the bound with a
// message instead of running the stack out; prefabs that each hold several of the next stop at
// the object bound instead of taking memory without end. A chain within the bounds loads.
TEST_F(SceneDataTest, PrefabChainsAreBoundedAcrossFiles) {
    struct Case {
        const char* name;
        int files;
        int copies;          // instances of the next prefab in each
        bool byField;        // held through a component's reference instead of as a child
        const char* expect;  // "" when it loads
    };
    // Two chains of 150 files pass the bound of 100 levels. The fan is just 7 files deep, but ten
    // copies at each step would make 1 + 10 + ... + 1000000 = 1111111 objects, so the object bound
    // has to stop it. The chain of 40 stays inside both.
    const Case cases[] = {
        {.name = "child",
         .files = 150,
         .copies = 1,
         .byField = false,
         .expect = "nested deeper than 100 levels (prefab files included)"},
        {.name = "field",
         .files = 150,
         .copies = 1,
         .byField = true,
         .expect = "nested deeper than 100 levels (prefab files included)"},
        {.name = "fan",
         .files = 7,
         .copies = 10,
         .byField = false,
         .expect = "more than 100000 objects"},
        {.name = "short", .files = 40, .copies = 1, .byField = false, .expect = ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < c.files; ++i) {
            // File i holds file i + 1, so child0 holds child1 and so on. The last file holds
            // nothing, which ends the chain without a missing prefab.
            const std::string next = "prefabs/" + std::string(c.name) + std::to_string(i + 1);
            std::string held;
            for (int k = 0; k < c.copies && i + 1 < c.files; ++k)
                held += std::string(k ? ", " : "") + R"({ "prefab": ")" + next + R"(" })";
            // The last file of the field chain takes the children branch with an empty array, as
            // it has no next prefab to refer to.
            const std::string body =
                c.byField && i + 1 < c.files
                    ? R"("components": [ { "type": "Holder", "target": { "prefab": ")" + next +
                          R"(" } } ])"
                    : R"("children": [ )" + held + " ]";
            assets.Write("prefabs/" + std::string(c.name) + std::to_string(i) + ".json",
                         R"({ "name": "P", )" + body + " }");
        }
        const std::string scene = R"({ "names": ["b"], "objects": [ { "prefab": "prefabs/)" +
                                  std::string(c.name) + R"(0" } ] })";
        std::string error;
        try {
            SceneLoader::LoadText(scene, "chain.json");
        } catch (const LoadError& e) {
            error = e.what();
        }
        if (*c.expect == 0) {
            EXPECT_EQ(error, "");
        } else {
            EXPECT_NE(error.find(c.expect), std::string::npos) << error.substr(0, 300);
            // The message starts with the scene that was asked for, even though the bound is
            // reached inside a prefab file.
            EXPECT_EQ(error.rfind("chain.json: ", 0), 0u) << error.substr(0, 300);
        }
        // Prefabs read for this case are dropped before the next one starts.
        Assets::ClearCache();
    }
}

TEST_F(SceneDataTest, InstantiateCopiesFieldsAndRemapsInnerReferences) {
    GameObject* outside = Make("Outside");
    GameObject* root = Make("Root");
    GameObject* child = Make("Child", root->transform());
    // The references are filled in after AddComponent, so the originals can't serve as a model for
    // what the copy's Awake should see.
    auto* h = root->AddComponent<Holder>();
    auto* ch = child->AddComponent<Holder>();
    h->speed = 4;
    h->target = child;  // inside the tree: remapped
    h->peer = ch;       // inside, a component: remapped
    h->list = {outside, child};
    ch->target = outside;  // outside the tree: kept
    // Differs from the position passed to Instantiate, so the final check on x proves that the
    // argument wins over the copied 3.
    root->transform()->SetPosition({3, 0, 0});

    GameObject* copy = Instantiate(root, Vector3{7, 1, 0}, Quaternion::identity());
    ASSERT_NE(copy, nullptr);
    auto* hc = copy->GetComponent<Holder>();
    // Searched for under the copy, because after the call two objects named "Child" exist and a
    // scene-wide lookup could return the original.
    GameObject* childCopy = copy->transform()->Find("Child")->gameObject();
    EXPECT_FLOAT_EQ(hc->speed, 4);
    EXPECT_EQ(hc->target.get(), childCopy);
    EXPECT_EQ(hc->peer.get(), childCopy->GetComponent<Holder>());
    // List elements are remapped one by one: the outside object is kept while the child beside it
    // becomes the copied child.
    EXPECT_EQ(hc->list[0].get(), outside);
    EXPECT_EQ(hc->list[1].get(), childCopy);
    EXPECT_EQ(childCopy->GetComponent<Holder>()->target.get(), outside);
    EXPECT_EQ(hc->awakeSawTarget, 1) << "the copy wakes once complete";
    EXPECT_NEAR(copy->transform()->position().x, 7, 1e-5);
}

TEST_F(SceneDataTest, DontDestroyOnLoadSurvivesASceneChange) {
    assets.Write("scenes/next.json", R"({ "names": ["next"], "objects": [ { "name": "N" } ] })");
    GameObject* keep = Make("Keep");
    // The Ref turns false when its object is destroyed, so it can still be tested after the scene
    // change; a raw pointer would dangle.
    Ref<GameObject> gone(Make("Gone"));
    DontDestroyOnLoad(keep);
    SceneManager::LoadScene("next");
    EXPECT_TRUE(gone) << "loads happen at the end of the frame";
    engine->Frame();
    EXPECT_FALSE(gone);
    // Both are found together: the kept object carried over, and the one from the new scene.
    EXPECT_NE(GameObject::Find("Keep"), nullptr);
    EXPECT_NE(GameObject::Find("N"), nullptr);
}

}  // namespace
}  // namespace hop::test
