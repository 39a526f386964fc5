/*
 * Checks that AutomaticPositioning moves an object sideways so that its distance from the nearer
 * screen edge, measured on a base aspect, is kept on the actual screen. The work happens when the
 * component is enabled, so the screen size, the camera and the component's fields must be set
 * before Place activates the object. The tests then read the position back, run a frame to see
 * that nothing moves a second time, and try the manual, switched-off and missing-camera paths. The
 * screen size is set through Screen and not through the engine, so TearDown puts it back.
 */
#include "hop/effects/automatic_positioning.h"

#include "common/engine_fixture.h"
#include "hop/platform/base/screen.h"
#include "hop/platform/data/scene_loader.h"
#include "hop/platform/render/camera.h"

namespace hop::test {
namespace {

class AutomaticPositioningTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* cam = Make("Main Camera");
        // The tag is how a component without a UICamera finds this camera; the missing-camera test
        // takes it away.
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
    }
    void TearDown() override {
        Screen::SetSize(540, 960);
        EngineTest::TearDown();
    }
    // An object at `pos` whose positioning component is set up by `configure` before it is enabled.
    AutomaticPositioning* Place(Vector3 pos, Transform* parent = nullptr,
                                void (*configure)(AutomaticPositioning&) = nullptr) {
        GameObject* go = Make("Item", parent);
        go->transform()->SetLocalPosition(pos);
        // The object is inactive while the component is added, so enabling waits until configure
        // has set the fields. Adding it to an active object would position it with the defaults.
        go->SetActive(false);
        auto* ap = go->AddComponent<AutomaticPositioning>();
        if (configure) configure(*ap);
        go->SetActive(true);
        return ap;
    }
    Camera* camera = nullptr;
};

TEST_F(AutomaticPositioningTest, KeepsDistanceFromNearerEdge) {
    struct Case {
        const char* name;
        int width, height;
        // expectedOrig is the distance from the nearer edge at the base aspect, and expectedX is
        // where that distance puts the object on the actual screen.
        float size, x, expectedX, expectedOrig;
        Vector2 aspect;
    };
    // For "9:19.5 right" the base half width is 2.8114085, so x = 2 lies 0.8114085 from the edge.
    // The actual half width is 5 * 540 / 1170 = 2.3076923, and 2.3076923 - 0.8114085 gives
    // 1.4962838. Objects on the left get the same result with the sign turned. Size 10 doubles
    // both half widths: 4.6153846 - 3.622817 = 0.9925676. At x = 0 neither edge is nearer, and the
    // object stays put with a distance of 0.
    const Case cases[] = {
        {.name = "9:16 left",
         .width = 540,
         .height = 960,
         .size = 5,
         .x = -2.0f,
         .expectedX = -2.0010915f,
         .expectedOrig = 0.8114085f,
         .aspect = {9, 16}},
        {.name = "9:19.5 right",
         .width = 540,
         .height = 1170,
         .size = 5,
         .x = 2.0f,
         .expectedX = 1.4962838f,
         .expectedOrig = 0.8114085f,
         .aspect = {9, 16}},
        {.name = "9:19.5 left",
         .width = 540,
         .height = 1170,
         .size = 5,
         .x = -2.0f,
         .expectedX = -1.4962838f,
         .expectedOrig = 0.8114085f,
         .aspect = {9, 16}},
        {.name = "9:19.5 size 10",
         .width = 540,
         .height = 1170,
         .size = 10,
         .x = 2.0f,
         .expectedX = 0.9925676f,
         .expectedOrig = 3.622817f,
         .aspect = {9, 16}},
        {.name = "4:3 landscape",
         .width = 1024,
         .height = 768,
         .size = 5,
         .x = 3.0f,
         .expectedX = 3.0063267f,
         .expectedOrig = 3.66034f,
         .aspect = {4, 3}},
        {.name = "16:9 landscape",
         .width = 1920,
         .height = 1080,
         .size = 5,
         .x = -4.0f,
         .expectedX = -6.228549f,
         .expectedOrig = 2.66034f,
         .aspect = {4, 3}},
        {.name = "centred",
         .width = 540,
         .height = 1170,
         .size = 5,
         .x = 0.0f,
         .expectedX = 0.0f,
         .expectedOrig = 0.0f,
         .aspect = {9, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Screen and camera size come before Place, which positions the object at once. Items from
        // earlier rows stay in the scene but are not looked at again.
        Screen::SetSize(c.width, c.height);
        camera->orthographicSize = c.size;
        AutomaticPositioning* ap = Place({c.x, 1.5f, 2.0f});
        // Positioned on enabling, before any frame has run.
        Vector3 p = ap->transform()->position();
        EXPECT_NEAR(p.x, c.expectedX, 1e-5f);
        EXPECT_EQ(p.y, 1.5f);
        EXPECT_EQ(p.z, 2.0f);
        EXPECT_NEAR(ap->origPos(), c.expectedOrig, 1e-5f);
        EXPECT_EQ(ap->baseDeviceAspect().x, c.aspect.x);
        EXPECT_EQ(ap->baseDeviceAspect().y, c.aspect.y);
        EXPECT_TRUE(ap->isObjectPositionSet());
        EXPECT_EQ(ap->UICamera.get(), camera);
        engine->Frame();  // Start does not move it again
        EXPECT_NEAR(ap->transform()->position().x, c.expectedX, 1e-5f);
    }
}

TEST_F(AutomaticPositioningTest, ChildUsesLocalPositionAndExplicitCamera) {
    Screen::SetSize(540, 1170);
    GameObject* other = Make("UI Camera");
    auto* uiCam = other->AddComponent<Camera>();
    uiCam->orthographicSize = 10;
    // Place takes a plain function pointer, so the lambda cannot capture; a static local can be
    // used without a capture.
    static Camera* chosen;
    chosen = uiCam;
    GameObject* parent = Make("Panel");
    parent->transform()->SetPosition({1, 0, 0});
    AutomaticPositioning* ap =
        Place({2, 0, 0}, parent->transform(), [](AutomaticPositioning& a) { a.UICamera = chosen; });
    // The size 10 of the explicit camera gives 0.9925676, where the main camera's size 5 would
    // give 1.4962838. The result is a local position, so the parent's x of 1 is added only in
    // world space.
    EXPECT_NEAR(ap->transform()->localPosition().x, 0.9925676f, 1e-5f);
    EXPECT_NEAR(ap->transform()->position().x, 1.9925676f, 1e-5f);
}

TEST_F(AutomaticPositioningTest, PositionedOnceEvenWhenReEnabled) {
    Screen::SetSize(540, 1170);
    AutomaticPositioning* ap = Place({2, 0, 0});
    engine->Frame();
    const float once = ap->transform()->position().x;
    EXPECT_NEAR(once, 1.4962838f, 1e-5f);
    ap->SetEnabled(false);
    // The new screen makes a second positioning visible: by the landscape figures x would become
    // 8.8888889 - (6.66034 - 1.4962838), about 3.72. Enabling the component, activating the
    // object, calling SetPos and running a frame must all leave it alone.
    Screen::SetSize(1920, 1080);
    ap->SetEnabled(true);
    ap->gameObject()->SetActive(false);
    ap->gameObject()->SetActive(true);
    ap->SetPos();
    engine->Frame();
    EXPECT_EQ(ap->transform()->position().x, once);
}

TEST_F(AutomaticPositioningTest, ManualModeAppliesEachCallAndDisabledModeOnlyFindsCamera) {
    Screen::SetSize(540, 1170);
    AutomaticPositioning* manual =
        Place({2, 0, 0}, nullptr, [](AutomaticPositioning& a) { a.isRunAutomatic = false; });
    engine->Frame();
    EXPECT_EQ(manual->transform()->position().x, 2.0f);
    // kUnpositioned shows that no distance has been worked out yet, neither on enabling nor in a
    // frame.
    EXPECT_EQ(manual->origPos(), AutomaticPositioning::kUnpositioned);
    manual->SetPos();
    EXPECT_NEAR(manual->transform()->position().x, 1.4962838f, 1e-5f);
    manual->SetPos();  // applied again to the moved position: 2.3076923 - (2.8114085 - 1.4962838)
    EXPECT_NEAR(manual->transform()->position().x, 0.9925676f, 1e-5f);
    EXPECT_FALSE(manual->isObjectPositionSet());

    AutomaticPositioning* off = Place({2, 0, 0}, nullptr, [](AutomaticPositioning& a) {
        a.IsProportionatePositioningEnabled = false;
    });
    engine->Frame();
    EXPECT_EQ(off->transform()->position().x, 2.0f);
    // Switched off, the component still looks up the main camera, though it leaves the object
    // where it is.
    EXPECT_EQ(off->UICamera.get(), camera);
    EXPECT_EQ(off->origPos(), AutomaticPositioning::kUnpositioned);
}

TEST_F(AutomaticPositioningTest, MissingCameraIsReportedAndNothingMoves) {
    camera->gameObject()->tag = "Untagged";
    // The capture must be open before Place, since enabling the component may already report the
    // missing camera.
    LogCapture log;
    AutomaticPositioning* ap = Place({2, 0, 0});
    engine->Frame();
    EXPECT_EQ(ap->transform()->position().x, 2.0f);
    EXPECT_EQ(ap->origPos(), AutomaticPositioning::kUnpositioned);
    // An assertion that ends the test, because the next line reads the first entry.
    ASSERT_FALSE(log.texts(LogLevel::Error).empty());
    EXPECT_NE(log.texts(LogLevel::Error)[0].find("MainCamera"), std::string::npos);
}

TEST_F(AutomaticPositioningTest, FieldsComeFromSceneData) {
    Screen::SetSize(540, 1170);
    // The loaded camera has no tag, and its size 10 gives A a different result from a size 5
    // camera, so A's position shows that the UICamera reference was resolved. B differs in being
    // manual and must stay at 2.
    engine->SetScene(SceneLoader::LoadText(R"({ "names": ["t"], "objects": [
        { "name": "Cam", "components": [ { "type": "Camera", "orthographicSize": 10 } ] },
        { "name": "A", "position": [2, 0, 0], "components": [ { "type": "AutomaticPositioning",
            "UICamera": { "object": "Cam" }, "isRunAutomatic": true,
            "IsProportionatePositioningEnabled": true } ] },
        { "name": "B", "position": [2, 0, 0], "components": [ { "type": "AutomaticPositioning",
            "UICamera": { "object": "Cam" }, "isRunAutomatic": false } ] } ] })",
                                           "positioning.json"));
    engine->Frame();
    EXPECT_NEAR(GameObject::Find("A")->transform()->position().x, 0.9925676f, 1e-5f);
    EXPECT_EQ(GameObject::Find("B")->transform()->position().x, 2.0f);
}

}  // namespace
}  // namespace hop::test
