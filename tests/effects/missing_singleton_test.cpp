// A scene-wide component missing from the scene is reported with the scene's name, once per scene
// load, however often it is looked for.
#include <gtest/gtest.h>

#include <string>

#include "common/engine_fixture.h"
#include "hop/animate/animate.h"
#include "hop/effects/fade_effects.h"
#include "hop/effects/micro_sound_system.h"
#include "hop/input/drag_observer.h"
#include "hop/platform/data/scene_loader.h"

namespace hop::test {
namespace {

using MissingSingletonTest = EngineTest;

// A scene with a sprite and a touch tracker but no camera (so the tracker has no Cam either).
std::string SceneText(const std::string& name) {
    // The name is pasted into the JSON unescaped, so it has to be free of quotes and backslashes.
    return R"({ "names": [")" + name + R"("], "objects": [
    { "name": "Touch", "components": [ { "type": "DragObserver" } ] },
    { "name": "Sprite", "components": [ { "type": "MeshFilter", "mesh": { "asset": "meshes/quad" } },
                                        { "type": "MeshRenderer" } ] } ] })";
}

// Each lookup is repeated in five frames of two scenes, and every message must appear once per
// scene. That shows both halves of the rule: repeats within a scene are silent, and loading
// another scene makes the report due again.
TEST_F(MissingSingletonTest, ReportedOncePerSceneLoadWithTheSceneName) {
    struct Case {
        const char* text;
        LogLevel level;
        // True when the thing was found. A plain function pointer is enough because the lambdas
        // capture nothing.
        bool (*lookUp)();
    };
    // The first three look up a component that the scene lacks. The tracker does exist, so its
    // case has to go as far as a hit test to need the camera. The last message comes from running
    // a frame and not from a lookup, so its function just returns false.
    const Case cases[] = {
        {"Could not locate an Animate object. You have to have exactly one Animate in the scene.",
         LogLevel::Info, [] { return Animate::Instance() != nullptr; }},
        {"Could not locate an FadeEffects object. You have to have exactly one FadeEffects in the "
         "scene.",
         LogLevel::Info, [] { return FadeEffects::Instance() != nullptr; }},
        {"Could not locate an MicroSoundSystem object. You have to have exactly one "
         "MicroSoundSystem in the scene.",
         LogLevel::Info, [] { return MicroSoundSystem::Instance() != nullptr; }},
        {"[DragObserver] Cam is not set: touches cannot be placed in the world.", LogLevel::Error,
         [] {
             Vector3 p{10, 10, 0};
             return DragObserver::Instance()->DefaultHitTest(p) != nullptr;
         }},
        {"No enabled camera in the scene: its renderers are not drawn. Add a Camera (tagged "
         "\"MainCamera\" for the code that looks for one).",
         LogLevel::Warning, [] { return false; }},
    };
    LogCapture log;
    for (const char* name : {"first", "second"}) {
        engine->SetScene(SceneLoader::LoadText(SceneText(name), "missing.json"));
        for (int frame = 0; frame < 5; ++frame) {
            // All lookups run before the frame, so the first round already asks in a scene that
            // has not run yet.
            for (const Case& c : cases) EXPECT_FALSE(c.lookUp());
            engine->Frame();
        }
    }
    for (const Case& c : cases)
        for (const char* name : {"first", "second"}) {
            // The expected line is the message plus the scene's name, so a report made under the
            // wrong scene is not counted.
            const std::string line = std::string(c.text) + " (scene \"" + name + "\")";
            EXPECT_EQ(log.Count(line), 1u) << line;
            for (const LogLine& l : log.lines()) {
                if (l.text == line) {
                    // Count() compares the text alone; the level needs its own check on the
                    // matching line.
                    EXPECT_EQ(l.level, c.level) << line;
                }
            }
        }
    // Five messages for each of two scenes make ten lines. The total catches extra output that the
    // per-message counts would miss, such as a report with different wording.
    EXPECT_EQ(log.lines().size(), 2 * std::size(cases)) << ::testing::PrintToString(log.texts());

    // The tracker itself, missing: its error names the scene too, once.
    engine->CreateScene("empty");
    // Drops the ten lines from before, so the comparison below sees only what the lookups in the
    // empty scene log.
    log.Clear();
    // The result is null each time, but only the first of the three calls may log.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(DragObserver::Instance(), nullptr);
    EXPECT_EQ(log.texts(LogLevel::Error),
              std::vector<std::string>{"[DragObserver] Could not locate an DragObserver object. "
                                       "You have to have exactly one DragObserver in the scene. "
                                       "(scene \"empty\")"});
}

}  // namespace
}  // namespace hop::test
