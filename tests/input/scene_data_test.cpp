// The tracker and colliders as scene data: registered names and reflected fields.
#include <gmock/gmock.h>

#include "hop/platform/data/scene_loader.h"
#include "input/touch_fixture.h"

namespace hop::test {
namespace {

using SceneDataTest = TouchTest;

// Loads a scene from text, checks that the fields reached the components, then presses a finger to
// show that the loaded values drive the hit test.
TEST_F(SceneDataTest, SceneFileSetsTrackerAndColliderFields) {
    const char* text = R"({ "names": ["touch"], "objects": [
        { "name": "Main Camera", "tag": "MainCamera", "position": [10, 5, -10],
          "components": [ { "type": "Camera", "orthographicSize": 8 } ] },
        { "name": "Input", "components": [ { "type": "DragObserver", "Cam": { "object": "Main Camera" },
            "LayerMask": 33, "EmulateMouse": true, "UsePhysics": true, "UseObserverColliders": true,
            "RayDepth": 50 } ] },
        { "name": "touchPlay", "layer": 5, "position": [10, 5, 0],
          "components": [ { "type": "ObserverCollider", "ColliderSize": [2, 1, 0], "ColliderPos": [0.5, 0, 0],
                            "IsDraggable": true } ] } ] })";
    engine->SetScene(SceneLoader::LoadText(text, "touch.json"));
    // The fixture's observer belongs to the scene just replaced, so the tracker is looked up
    // again.
    auto* o = DragObserver::Instance();
    ASSERT_NE(o, nullptr);
    // The file names an object, and the reference resolves to the Camera on it.
    EXPECT_EQ(o->Cam.get(), engine->activeScene()->Find("Main Camera")->GetComponent<Camera>());
    // 33 is 1 + 32, bits 0 and 5, so the button on layer 5 passes the mask.
    EXPECT_EQ(o->LayerMask, 33);
    EXPECT_FALSE(o->EmulateMouse) << "not in the editor";
    EXPECT_TRUE(o->UsePhysics);
    EXPECT_FLOAT_EQ(o->RayDepth, 50);
    auto* c = engine->activeScene()->Find("touchPlay")->GetComponent<ObserverCollider>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->ColliderSize(), Vector3(2, 1, 0));
    EXPECT_EQ(c->ColliderPos(), Vector3(0.5f, 0, 0));
    EXPECT_TRUE(c->IsDraggable);

    std::string pressed;
    c->TouchDown += ObserverColliderTouchEventHandler::FromCallable(
        [&pressed](ObserverTouch& t) { pressed = t.TouchCollider->gameObject()->name; });
    // ColliderPos moves the box centre to 10.5, so it spans 9.5 <= x < 11.5. Without that offset
    // it would end at 11 and this press would miss.
    Down(1, 11.25f, 5);
    Frame();
    EXPECT_EQ(pressed, "touchPlay");
}

}  // namespace
}  // namespace hop::test
