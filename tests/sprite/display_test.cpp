// Frame display on the quad mesh: vertices, texture coordinates, winding, placement.
#include <gtest/gtest.h>

#include "common/alloc_counter.h"
#include "hop/platform/render/mesh.h"
#include "sprite_fixture.h"

namespace hop::test {
namespace {

// Shows frames on a sprite's quad and checks what reaches the mesh, the transform and the signal
// log. A frame's corners, pivot and mirroring go in through SetFrame or SetFrameInterpolate; out
// come vertices, texture coordinates, triangle order and, depending on LocalTransform and
// stayOnPosition, a moved object. Many tests use the frames of MakeAsset, with pivot (2 + frame,
// 16) and corner A (-8, -4), so positions can be worked out by hand. Others check what must stay
// untouched: triangles, the transform's version and the allocation count.
void ExpectVec(Vector3 v, float x, float y, float z = 0) {
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
}
void ExpectUV(Vector2 v, float x, float y) {
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
}

class DisplayTest : public SpriteTest {
  protected:
    // Clip 0: the worked example then its mirror.
    std::shared_ptr<AnimationAsset> ExampleAsset() {
        // Starts the clip with no frames, so the two pushed below are frames 0 and 1.
        auto asset = MakeAsset({0}, 10, AnimationFlags::EVENT_ONCE);
        asset->Events[0].Frames->push_back(ExampleFrame());
        asset->Events[0].Frames->push_back(ExampleFrame(-1));
        return asset;
    }
};

TEST_F(DisplayTest, WorkedExampleAndMirrorOnTheMesh) {
    Animation2D* a = MakeSprite("Sprite", ExampleAsset());
    EventLog log;
    log.Watch(a);

    // Two ints pick clip and frame, and signal by default; an int and a bool, as in SetFrame(1,
    // false) below, pick a frame of the current clip and say whether to signal. Writing 0 for
    // false would select the other overload.
    a->SetFrame(0, 0);  // with the signal
    const Mesh& m = MeshOf(a);
    ASSERT_EQ(m.vertices.size(), 4u);
    ExpectVec(m.vertices[0], -8, 4);
    ExpectVec(m.vertices[1], -8, -4);
    ExpectVec(m.vertices[2], 8, -4);
    ExpectVec(m.vertices[3], 8, 4);
    ExpectUV(m.uv[0], 0, 1);
    ExpectUV(m.uv[1], 0, 0.75f);
    ExpectUV(m.uv[2], 0.5f, 0.75f);
    ExpectUV(m.uv[3], 0.5f, 1);
    EXPECT_EQ(a->Winding, WindingMode::CW);
    EXPECT_EQ(m.triangles, (std::vector<int>{0, 3, 1, 3, 2, 1}));
    EXPECT_EQ(a->GetComponent<Renderer>()->sharedMaterial, a->EventsAsset->Materials[0]);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"Frame0"}));

    a->SetFrame(1, false);
    EXPECT_EQ(a->Winding, WindingMode::CCW);
    // Negating x swaps left and right, which would turn the triangles round. The other index order
    // makes up for it: corners 0, 1, 3 at (8, 4), (8, -4), (-8, 4) still run clockwise.
    EXPECT_EQ(m.triangles, (std::vector<int>{0, 1, 3, 3, 1, 2}));
    ExpectVec(m.vertices[0], 8, 4);
    ExpectVec(m.vertices[1], 8, -4);
    ExpectVec(m.vertices[2], -8, -4);
    ExpectVec(m.vertices[3], -8, 4);
    // Same coordinates on mirrored corners: the image's left edge is drawn on the right.
    ExpectUV(m.uv[0], 0, 1);
    ExpectUV(m.uv[1], 0, 0.75f);
    ExpectUV(m.uv[2], 0.5f, 0.75f);
    ExpectUV(m.uv[3], 0.5f, 1);
    EXPECT_EQ(log.entries.size(), 1u);  // no signal

    a->SetFrame();  // never signals
    EXPECT_EQ(log.entries.size(), 1u);
    // Half the quad's width, as x runs from -8 to 8.
    EXPECT_FLOAT_EQ(m.bounds.extents.x, 8);
}

TEST_F(DisplayTest, PlacementByLocalTransformAndStayOnPosition) {
    auto asset = MakeAsset({3}, 10, AnimationFlags::EVENT_ONCE);
    Animation2D* a = MakeSprite("Sprite", asset);
    a->transform()->SetLocalPosition({5, 6, 7});

    a->SetFrame(2, false);  // pivot (4, 16)
    ExpectVec(a->transform()->localPosition(), 5, 6, 7);
    ExpectVec(a->CurrentPosition(), 5, 6, 7);

    // True moves the object onto the frame's pivot, x 2 + 2 = 4, and sets z to 0; without it the
    // same frame left the object at (5, 6, 7).
    a->stayOnPosition = true;
    a->SetFrame(2, false);
    ExpectVec(a->transform()->localPosition(), 4, 16, 0);

    // With LocalTransform false the pivot goes into the vertices instead, and the object stays put
    // although stayOnPosition is still true.
    a->LocalTransform = false;
    a->transform()->SetLocalPosition({1, 1, 1});
    a->SetFrame(1, false);  // quad at its stage position inside the object
    ExpectVec(a->transform()->localPosition(), 1, 1, 1);
    ExpectVec(a->CurrentPosition(), 3, 16, 0);
    ExpectVec(MeshOf(a).vertices[1], 3 - 8, 16 - 4);  // FramePos + A
}

TEST_F(DisplayTest, WindingChangesOnlyWithTheFrameBit) {
    Animation2D* a = MakeSprite("Sprite", ExampleAsset());
    a->SetFrame(0, false);
    // A reference into the live mesh, so the marker written through it is what SetFrame would
    // overwrite.
    auto& tris = const_cast<Mesh&>(MeshOf(a)).triangles;
    tris = {9, 9, 9, 9, 9, 9};  // a marker: untouched unless the winding changes
    a->SetFrame(0, false);
    EXPECT_EQ(tris, (std::vector<int>{9, 9, 9, 9, 9, 9}));
    a->SetFrame(1, false);
    EXPECT_EQ(tris, (std::vector<int>{0, 1, 3, 3, 1, 2}));
}

TEST_F(DisplayTest, InterpolatedDisplayHoldsOnTheLastFrame) {
    auto asset = MakeAsset({3}, 10, AnimationFlags::EVENT_ONCE);
    Animation2D* a = MakeSprite("Sprite", asset);
    a->transform()->SetLocalPosition({0, 0, 3});
    // Set by hand, since SetFrameInterpolate is given the frame without its index. The last frame
    // has no next pivot to glide towards and holds its own, (4, 16), while the object keeps its z
    // of 3.
    a->CurrentFrame = 2;
    a->SetFrameInterpolate((*asset->Events[0].Frames)[2], false);
    ExpectVec(a->transform()->localPosition(), 4, 16, 3);
    a->CurrentFrame = 0;
    a->InterpolateFramePosition();  // elapsed 0: on frame 0's pivot
    ExpectVec(a->transform()->localPosition(), 2, 16, 3);
}

TEST_F(DisplayTest, InterpolatedDisplayMovesTheTransformItIsGiven) {
    auto asset = MakeAsset({3}, 10, AnimationFlags::EVENT_ONCE);
    Animation2D* a = MakeSprite("Sprite", asset);
    Transform* holder = Make("Holder")->transform();
    holder->SetLocalPosition({0, 0, 3});
    a->transform()->SetLocalPosition({9, 9, 9});
    // Frames now move holder; the sprite's own transform keeps (9, 9, 9) through both calls.
    a->trans = holder;
    a->CurrentFrame = 1;
    a->SetFrameInterpolate((*asset->Events[0].Frames)[1], false);
    ExpectVec(holder->localPosition(), 3, 16, 3);
    a->CurrentFrame = 2;
    a->InterpolateFramePosition();
    ExpectVec(holder->localPosition(), 4, 16, 3);
    ExpectVec(a->transform()->localPosition(), 9, 9, 9);
}

TEST_F(DisplayTest, BadIndexesAreReportedAndChangeNothing) {
    auto asset = MakeAsset({5, 2}, 10, AnimationFlags::EVENT_ONCE);
    Animation2D* a = MakeSprite("Sprite", asset);
    a->SetFrame(0, 1, false);
    // A copy, taken after a good frame, to compare with once three calls have failed.
    const std::vector<Vector3> before = MeshOf(a).vertices;

    LogCapture log;
    a->SetFrame(3, 0);
    EXPECT_EQ(a->CurrentEvent, 3);  // stored before failing
    a->SetFrame(0, 9);
    EXPECT_EQ(a->CurrentFrame, 9);
    (*asset->Events[0].Frames)[0].MaterialIndex = 4;
    // Clip and frame are valid this time; the missing material 4 alone makes the call fail, and
    // the vertices stay as frame 1 left them.
    a->SetFrame(0, 0, true);
    EXPECT_EQ(MeshOf(a).vertices, before);
    ASSERT_EQ(log.texts(LogLevel::Error).size(), 3u);
    EXPECT_EQ(log.texts(LogLevel::Error)[0],
              "[Animation2D] Sprite: clip 3 is out of range (the asset has 2 clips)");

    // GetCurrentFrameSafe clamps and writes back: -3 becomes clip 0, and 99 becomes 4, the last of
    // that clip's five frames.
    a->CurrentEvent = -3;
    a->CurrentFrame = 99;
    const Animation2DFrame* f = a->GetCurrentFrameSafe();
    EXPECT_EQ(a->CurrentEvent, 0);
    EXPECT_EQ(a->CurrentFrame, 4);
    EXPECT_EQ(f, &(*asset->Events[0].Frames)[4]);
    a->EventsAsset = nullptr;
    EXPECT_EQ(a->GetCurrentFrameSafe(), nullptr);
}

TEST_F(DisplayTest, ChangedFrameFieldsShowAndNewMeshesStartFromTheLastQuad) {
    auto asset = MakeAsset({2}, 10, AnimationFlags::EVENT_ONCE);
    Animation2D* a = MakeSprite("Sprite", asset);
    Animation2DFrame& f = (*asset->Events[0].Frames)[1];
    // Fields written after the frame was built are what it shows.
    f.uvRect = Rect(0.25f, 0.5f, 0.25f, 0.125f);
    f.ptRect = Rect(-1, -2, 3, 4);  // corners A (-1, -2), B (2, 2)
    // The corners are offsets from this point: vertex 1 uses A and vertex 3 its negative, vertex 2
    // uses B and vertex 0 its negative. So vertex 0 is (10 - 2, 20 - 2) = (8, 18), and vertex 2,
    // at (12, 22), gives the upper bound.
    f.Correct = Vector2{10, 20};
    a->SetFrame(1, false);
    const Mesh& m = MeshOf(a);
    ExpectVec(m.vertices[0], 10 - 2, 20 - 2);
    ExpectVec(m.vertices[1], 10 - 1, 20 - 2);
    ExpectVec(m.vertices[3], 10 + 1, 20 + 2);
    ExpectUV(m.uv[0], 0.25f, 0.625f);  // clockwise: x, yMax first
    ExpectUV(m.uv[2], 0.5f, 0.5f);
    ExpectVec(m.bounds.min(), 8, 18);
    ExpectVec(m.bounds.max(), 12, 22);

    // A fresh mesh starts as the quad last shown, as after frame 0 here.
    a->SetFrame(0, false);
    // Copies, as InitAnimationMesh is about to put another mesh in place.
    const std::vector<Vector3> corners = MeshOf(a).vertices;
    const std::vector<Vector2> uvs = MeshOf(a).uv;
    a->InitAnimationMesh();
    EXPECT_NE(&MeshOf(a), &m);
    EXPECT_EQ(MeshOf(a).vertices, corners);
    EXPECT_EQ(MeshOf(a).uv, uvs);
}

TEST_F(DisplayTest, AFrameShownInPlaceLeavesTheTransformUnchanged) {
    auto asset = MakeAsset({3}, 10, AnimationFlags::EVENT_ONCE);
    Animation2D* a = MakeSprite("Sprite", asset);
    Transform* t = a->transform();
    t->SetLocalPosition({5, 6, 7});
    // Read after the set-up move, so a later change comes from a frame.
    const uint32_t v = t->version();
    a->SetFrame(1, false);  // stays where it is: the transform's caches and version hold
    a->SetFrame(2, false);
    EXPECT_EQ(t->version(), v);
    ExpectVec(a->CurrentPosition(), 5, 6, 7);

    a->stayOnPosition = true;
    a->SetFrame(2, false);  // onto the pivot: a move
    const uint32_t moved = t->version();
    EXPECT_NE(moved, v);
    ExpectVec(t->position(), 4, 16, 0);
    a->SetFrame(2, false);  // already there
    EXPECT_EQ(t->version(), moved);
    a->SetFrame(0, false);
    EXPECT_NE(t->version(), moved);
    ExpectVec(t->position(), 2, 16, 0);
}

TEST_F(DisplayTest, CurrentPositionOfASpriteLeftInPlaceIsWhereItsObjectIs) {
    auto asset = MakeAsset({3}, 10, AnimationFlags::EVENT_ONCE);
    Animation2D* a = MakeSprite("Sprite", asset);
    a->SetFrame(1, false);
    a->transform()->SetLocalPosition({5, 6, 7});  // moved by others after the frame
    ExpectVec(a->CurrentPosition(), 5, 6, 7);
    // A separate frame transform is the one read.
    GameObject* holder = scene->CreateGameObject("Holder");
    holder->transform()->SetLocalPosition({-1, -2, -3});
    a->trans = holder->transform();
    ExpectVec(a->CurrentPosition(), -1, -2, -3);
    // A frame that places the object keeps the pivot it placed it on.
    a->stayOnPosition = true;
    a->SetFrame(2, false);
    // Moving the holder afterwards has no effect on the result: with stayOnPosition the pivot of
    // the last frame is reported, not the transform.
    holder->transform()->SetLocalPosition({9, 9, 9});
    ExpectVec(a->CurrentPosition(), 4, 16, 0);
}

TEST_F(DisplayTest, FrameDisplayAllocatesNothing) {
    auto asset = MakeAsset({4}, 10, AnimationFlags::EVENT_LOOP);
    asset->Events[0].Frames->push_back(StepFrame(4, -1));  // a mirrored frame: winding changes too
    Animation2D* a = MakeSprite("Sprite", asset);
    a->FrameChanged += Animation2DEventHandler::FromCallable([](Animation2D*) {});
    // Buffers may grow on first use; showing each frame once beforehand leaves only the steady
    // state to be counted.
    for (int i = 0; i < 5; ++i) a->SetFrame(0, i, true);  // warm up
    AllocCounter count;
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 5; ++i) {
            a->SetFrame(0, i, true);
            a->SetFrameInterpolate((*asset->Events[0].Frames)[static_cast<std::size_t>(i)], true);
        }
    EXPECT_EQ(count.allocations(), 0u);
}

}  // namespace
}  // namespace hop::test
