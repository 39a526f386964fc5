#pragma once
// Sprites built in code for the sprite tests: an asset whose frames sit one unit apart along x,
// and objects that carry a mesh renderer, a mesh filter and an Animation2D.
#include <memory>
#include <string>
#include <vector>

#include "common/engine_fixture.h"
#include "hop/platform/render/material.h"
#include "hop/platform/render/renderer.h"
#include "hop/sprite/animation2d.h"
#include "hop/sprite/animation_asset.h"
#include "hop/sprite/animation_container.h"

namespace hop::test {

// The worked example: a 160 x 80 image at the top-left of a 320 x 320 sheet, anchor (80, 40).
inline Animation2DFrame ExampleFrame(float scaleX = 1, float scaleY = 1, float angle = 0,
                                     int positionX = 320, int positionY = 200, int material = 0) {
    return Animation2DFrame(material, "f", 100, scaleX, scaleY, angle, 80, 40, "", positionX,
                            positionY, 320, 320, 160, 80, 0, 0);
}

// Frame i of a clip pivots at (2 + i, 16): ten stage pixels apart.
inline Animation2DFrame StepFrame(int i, float scaleX = 1) {
    return ExampleFrame(scaleX, 1, 0, 100 + 10 * i, 200);
}

inline std::shared_ptr<AnimationAsset> MakeAsset(const std::vector<int>& frameCounts, float fps,
                                                 AnimationFlags flags, int materials = 1) {
    auto asset = std::make_shared<AnimationAsset>();
    asset->name = "test-sheet";
    for (int m = 0; m < materials; ++m) {
        auto mat = std::make_shared<Material>();
        mat->name = "sheet-" + std::to_string(m);
        asset->Materials.push_back(mat);
    }
    for (int count : frameCounts) {
        auto frames = std::make_shared<Animation2DFrames>();
        for (int i = 0; i < count; ++i) frames->push_back(StepFrame(i));
        asset->Events.emplace_back(fps, flags, frames);
    }
    return asset;
}

class SpriteTest : public EngineTest {
  protected:
    Animation2D* MakeSprite(const char* name, std::shared_ptr<AnimationAsset> asset,
                            Transform* parent = nullptr) {
        GameObject* go = Make(name, parent);
        go->AddComponent<MeshRenderer>();
        go->AddComponent<MeshFilter>();
        auto* a = go->AddComponent<Animation2D>();
        a->InitAnimationMesh();
        a->EventsAsset = std::move(asset);
        return a;
    }
    const Mesh& MeshOf(Animation2D* a) { return *a->GetComponent<MeshFilter>()->mesh; }
    AnimationContainer* Container() { return AnimationContainer::Instance(); }
};

// Records the events raised by a sprite, in order.
struct EventLog {
    std::vector<std::string> entries;
    void Watch(Animation2D* a) {
        a->Started += Animation2DEventHandler::FromCallable(
            [this](Animation2D*) { entries.push_back("Started"); });
        a->Finished += Animation2DEventHandler::FromCallable(
            [this](Animation2D*) { entries.push_back("Finished"); });
        a->FrameChanged += Animation2DEventHandler::FromCallable([this](Animation2D* s) {
            entries.push_back("Frame" + std::to_string(s->CurrentFrame));
        });
    }
};

}  // namespace hop::test
