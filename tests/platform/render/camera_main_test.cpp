// Camera::main: which camera it finds among several, as a scan of the scenes' objects in order
// would, including cameras that have not woken yet.
#include <gtest/gtest.h>

#include "common/engine_fixture.h"
#include "hop/platform/core/game_object.h"
#include "hop/platform/core/scene_manager.h"
#include "hop/platform/render/camera.h"

namespace hop::test {
namespace {

using CameraMainTest = EngineTest;

TEST_F(CameraMainTest, FirstLiveTaggedObjectWhoseFirstCameraIsEnabled) {
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject* first = Make("first");
    GameObject* later = Make("later");
    later->tag = "MainCamera";
    Camera* late = later->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), late);

    // The object earlier in its scene wins, whenever its camera was added or its tag set.
    Camera* early = first->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), late) << "not tagged yet";
    first->tag = "MainCamera";
    EXPECT_EQ(Camera::main(), early);

    // An object's first camera decides: disabled, the object is passed over, second camera or not.
    Camera* second = first->AddComponent<Camera>();
    early->SetEnabled(false);
    EXPECT_EQ(Camera::main(), late);
    early->SetEnabled(true);
    first->SetActive(false);
    EXPECT_EQ(Camera::main(), late);
    first->SetActive(true);
    EXPECT_EQ(Camera::main(), early);
    DestroyImmediate(early);
    EXPECT_EQ(Camera::main(), second) << "the next camera is the object's first now";

    // The kept scene's objects come after the active scene's.
    GameObject* keptObject = Make("kept");
    keptObject->tag = "MainCamera";
    Camera* kept = keptObject->AddComponent<Camera>();
    DontDestroyOnLoad(keptObject);
    EXPECT_EQ(Camera::main(), second);
    first->tag = later->tag = "Untagged";
    EXPECT_EQ(Camera::main(), kept);
    DestroyImmediate(keptObject);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraMainTest, FoundFromAnAwakeThatRunsBeforeTheCamerasOwn) {
    struct Asker : Behaviour {
        Camera* found = nullptr;
        void Awake() override { found = Camera::main(); }
    };
    // Woken in scene order when the group becomes active: the asker's Awake comes first.
    GameObject* group = Make("group");
    group->SetActive(false);
    auto* asker = Make("asker", group->transform())->AddComponent<Asker>();
    GameObject* camObject = Make("camera", group->transform());
    camObject->tag = "MainCamera";
    Camera* cam = camObject->AddComponent<Camera>();
    group->SetActive(true);
    EXPECT_EQ(asker->found, cam);
}

}  // namespace
}  // namespace hop::test
