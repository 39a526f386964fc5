// Edit-time display, display without the component, and cloning.
#include <gtest/gtest.h>

#include "hop/platform/core/scene_manager.h"
#include "hop/platform/render/mesh.h"
#include "sprite_fixture.h"

namespace hop::test {
namespace {

// Checks ways of putting a frame on an object outside playback: SetFrameInEdit on a component, the
// static SetFrameWithoutScript on a plain object, and the two clone calls. They treat the mesh
// differently: the first writes only into one that exists, the second swaps the object's
// MeshFilter for a new one, and the clones build a new object that shares the asset but neither
// mesh nor transform with its source. The frames made by MakeAsset have their pivot at (2 + frame,
// 16), which the expected positions rest on.
class CloneEditTest : public SpriteTest {};

TEST_F(CloneEditTest, EditTimeDisplayClampsAndPlacesOnThePivot) {
    auto asset = MakeAsset({2, 3}, 10, AnimationFlags::EVENT_ONCE);
    Animation2D* a = MakeSprite("Sprite", asset);
    a->transform()->SetLocalPosition({0, 0, 5});
    a->transform()->SetLocalScale({2, 2, 2});
    // Both indexes lie outside the asset: clip 7 becomes 1, the last of two, and frame 9 becomes
    // 2, the last of that clip's three. The clamped values are written back to the fields.
    a->CurrentEvent = 7;
    a->CurrentFrame = 9;
    a->SetFrameInEdit();
    EXPECT_EQ(a->CurrentEvent, 1);
    EXPECT_EQ(a->CurrentFrame, 2);
    EXPECT_EQ(a->transform()->localScale(), Vector3::one());
    EXPECT_EQ(a->transform()->localPosition(), (Vector3{4, 16, 5}));  // frame 2's pivot, old z
    EXPECT_EQ(a->GetComponent<Renderer>()->sharedMaterial, asset->Materials[0]);

    LogCapture log;
    a->EventsAsset = nullptr;
    a->SetFrameInEdit();
    EXPECT_TRUE(log.Contains("[Animation2D] EventsAsset does not exists for Sprite"));
}

TEST_F(CloneEditTest, EditTimeDisplayOnAnUnpreparedMeshOnlyInitialises) {
    auto asset = MakeAsset({2}, 10, AnimationFlags::EVENT_ONCE);
    GameObject* go = Make("Bare");
    go->AddComponent<MeshRenderer>();
    go->AddComponent<MeshFilter>();
    auto* a = go->AddComponent<Animation2D>();  // initialised on creation; its filter holds no mesh
    a->EventsAsset = asset;
    EXPECT_TRUE(a->IsInitialized());
    // With no mesh in the filter the call shows nothing and creates none; InitAnimationMesh has to
    // come first.
    a->SetFrameInEdit((*asset->Events[0].Frames)[1]);
    EXPECT_EQ(go->GetComponent<MeshFilter>()->mesh, nullptr);
    a->InitAnimationMesh();
    a->SetFrameInEdit((*asset->Events[0].Frames)[1]);
    EXPECT_EQ(go->GetComponent<MeshFilter>()->mesh->vertices.size(), 4u);
}

TEST_F(CloneEditTest, DisplayWithoutTheComponentBuildsAFreshMirroredQuad) {
    auto asset = MakeAsset({2}, 10, AnimationFlags::EVENT_ONCE);
    GameObject* go = Make("Plain");
    MeshFilter* old = go->AddComponent<MeshFilter>();
    old->mesh = std::make_shared<Mesh>("old");
    Ref<MeshFilter> oldRef(old);
    // Weak, since a shared pointer here would keep the old mesh alive and defeat the check below.
    std::weak_ptr<Mesh> oldMesh = old->mesh;
    const Rect r(0, 0.75f, 0.5f, 0.25f);
    // old dangles from here on, as the filter it points to is destroyed in this call.
    Animation2D::SetFrameWithoutScript(*asset, go, r, 0, 0);
    MeshFilter* now = go->GetComponent<MeshFilter>();
    ASSERT_NE(now, nullptr);
    EXPECT_FALSE(oldRef);  // destroyed at once
    EXPECT_TRUE(oldMesh.expired());
    const Mesh& m = *now->mesh;
    EXPECT_EQ(m.name, "Plain");
    EXPECT_EQ(go->GetComponent<Renderer>()->sharedMaterial, asset->Materials[0]);
    EXPECT_EQ(m.triangles, (std::vector<int>{0, 3, 1, 3, 2, 1}));
    // Reverse corner order of the component's display: uv 0 is (xMax, yMax).
    EXPECT_EQ(m.uv[0], (Vector2{0.5f, 1}));
    EXPECT_EQ(m.uv[2], (Vector2{0, 0.75f}));
    EXPECT_EQ(m.vertices[1], (Vector3{2 - 8, 16 - 4, 0}));  // FramePos + A, absolute
    for (const Color& c : m.colors) EXPECT_EQ(c.a + c.r + c.g + c.b, 0);

    // A frame naming a material the asset lacks is refused before the object is touched.
    (*asset->Events[0].Frames)[1].MaterialIndex = 4;
    // A Ref as well as the pointer: a new filter could reuse the old address, but the Ref empties
    // when the old one is destroyed.
    Ref<MeshFilter> nowRef(now);
    LogCapture log;
    Animation2D::SetFrameWithoutScript(*asset, go, r, 0, 1);
    EXPECT_TRUE(
        log.Contains("[Animation2D] SetFrameWithoutScript: material 4 is not in test-sheet"));
    ASSERT_TRUE(nowRef);
    EXPECT_EQ(go->GetComponent<MeshFilter>(), now);
    // Still frame 0's quad; frame 1 would have put x at 3 - 8 = -5.
    EXPECT_EQ(nowRef->mesh->vertices[1], (Vector3{2 - 8, 16 - 4, 0}));
}

TEST_F(CloneEditTest, CloneCopiesTheObjectWithAMeshOfItsOwn) {
    auto asset = MakeAsset({3}, 10, AnimationFlags::EVENT_LOOP);
    GameObject* parent = Make("Parent");
    Animation2D* a = MakeSprite("Sprite", asset, parent->transform());
    a->transform()->SetLocalPosition({1, 2, 3});
    a->Interpolate = true;
    a->SetFrame(0, 2, false);
    // The source is playing when it is cloned, so IsPlaying() being false on the copy shows that
    // the play is not carried over.
    a->Play(0);

    Animation2D* c = a->Clone();
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c->gameObject(), a->gameObject());
    EXPECT_EQ(c->transform()->parent(), parent->transform());
    EXPECT_EQ(c->transform()->localPosition(), (Vector3{1, 2, 3}));
    EXPECT_NE(c->AnimationMesh(), a->AnimationMesh());
    EXPECT_EQ(c->AnimationMesh()->vertices, a->AnimationMesh()->vertices);
    EXPECT_EQ(c->EventsAsset, asset);
    EXPECT_EQ(c->CurrentFrame, a->CurrentFrame);
    EXPECT_TRUE(c->Interpolate);
    EXPECT_FALSE(c->IsPlaying());
    // If trans were copied as it stands, frames shown on the clone could move the source.
    EXPECT_EQ(c->trans.get(), c->transform());  // its own transform, not the source's
}

TEST_F(CloneEditTest, CloneAnimationOnlyCarriesOnlyTheSprite) {
    auto asset = MakeAsset({3}, 10, AnimationFlags::EVENT_LOOP);
    GameObject* parent = Make("Parent");
    parent->transform()->SetLocalPosition({10, 0, 0});
    Animation2D* a = MakeSprite("Sprite", asset, parent->transform());
    // Set away from its construction value so that the check on the clone can tell a default from
    // a copy. It also puts the source's quad at its stage position, x 3 - 8 = -5, where the
    // clone's is at -8.
    a->LocalTransform = false;
    a->transform()->SetLocalPosition({1, 2, 3});
    a->transform()->SetLocalScale({2, 2, 2});
    a->gameObject()->AddComponent<AnimationContainer>();  // any other component is not copied
    a->SetFrame(0, 1, false);
    a->GetComponent<Renderer>()->sortingOrder = 15;

    Animation2D* c = a->CloneAnimationOnly();
    GameObject* go = c->gameObject();
    EXPECT_EQ(go->name, "Sprite");
    EXPECT_EQ(go->components().size(), 4u);  // transform, renderer, filter, sprite
    EXPECT_EQ(go->GetComponent<AnimationContainer>(), nullptr);
    EXPECT_EQ(c->transform()->parent(), parent->transform());
    EXPECT_EQ(c->transform()->localPosition(), (Vector3{1, 2, 3}));
    EXPECT_EQ(c->transform()->localScale(), (Vector3{2, 2, 2}));
    EXPECT_EQ(go->GetComponent<Renderer>()->sharedMaterial, asset->Materials[0]);
    EXPECT_EQ(go->GetComponent<Renderer>()->sortingOrder, 15);  // drawn where the source is
    EXPECT_TRUE(c->LocalTransform);  // construction values, whatever the source's
    EXPECT_EQ(c->CurrentFrame, 1);
    // Placed relative to its pivot: the quad is centred on the object's origin.
    EXPECT_EQ(c->AnimationMesh()->vertices[1], (Vector3{-8, -4, 0}));
    EXPECT_FALSE(c->IsPlaying());
}

}  // namespace
}  // namespace hop::test
