#pragma once
// A headless engine drawing into a 200x200 software target, with an orthographic camera at
// z = -10 (size 5: 20 pixels per world unit, the world origin at pixel (100, 100)).
#include <memory>

#include "common/engine_fixture.h"
#include "hop/platform/base/screen.h"
#include "hop/platform/render/camera.h"
#include "hop/platform/render/material.h"
#include "hop/platform/render/mesh.h"
#include "hop/platform/render/offscreen.h"
#include "hop/platform/render/render_system.h"
#include "hop/platform/render/renderer.h"

namespace hop::test {

class RenderTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        target = std::make_unique<OffscreenTarget>(200, 200);
        ASSERT_TRUE(target->ok());
        system = engine->GetSystem<RenderSystem>();
        ASSERT_NE(system, nullptr);
        system->SetTarget(target->renderer());
        GameObject* camGo = Make("Main Camera");
        camGo->tag = "MainCamera";
        camGo->transform()->SetPosition({0, 0, -10});
        camera = camGo->AddComponent<Camera>();
        camera->backgroundColor = Color::black();
    }
    void TearDown() override {
        system->SetTarget(nullptr);
        EngineTest::TearDown();
        target.reset();
        Screen::SetSize(540, 960);
    }

    // A solid-colour or four-quadrant texture (bottom-left, bottom-right, top-left, top-right).
    static std::shared_ptr<Texture2D> Quadrants(Color bl, Color br, Color tl, Color tr) {
        auto t = std::make_shared<Texture2D>(2, 2);
        t->SetPixel(0, 0, bl);
        t->SetPixel(1, 0, br);
        t->SetPixel(0, 1, tl);
        t->SetPixel(1, 1, tr);
        t->filterMode = FilterMode::Point;
        t->Apply();
        return t;
    }
    static std::shared_ptr<Texture2D> Solid(Color c) { return Quadrants(c, c, c, c); }

    // A quad of `size` world units at `pos`, drawn with `mat`.
    MeshRenderer* Sprite(const char* name, Vector3 pos, float size, std::shared_ptr<Material> mat) {
        GameObject* go = Make(name);
        go->transform()->SetPosition(pos);
        go->AddComponent<MeshFilter>()->mesh = Mesh::Quad(size, size);
        auto* r = go->AddComponent<MeshRenderer>();
        r->sharedMaterial = std::move(mat);
        return r;
    }
    static std::shared_ptr<Material> Mat(const char* shader, std::shared_ptr<Texture> tex,
                                         Color c = Color::white()) {
        auto m = std::make_shared<Material>(Shader::Find(shader));
        m->SetMainTexture(std::move(tex));
        m->SetColor(c);
        return m;
    }
    // The pixel under a world point, after drawing a frame.
    Color At(Vector3 world) {
        Vector3 s = camera->WorldToScreenPoint(world);
        return target->Pixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }

    std::unique_ptr<OffscreenTarget> target;
    RenderSystem* system = nullptr;
    Camera* camera = nullptr;
};

// Colours compare within one 8-bit step or so.
inline ::testing::AssertionResult Near(Color got, Color want, float tol = 0.02f) {
    if (std::fabs(got.r - want.r) <= tol && std::fabs(got.g - want.g) <= tol &&
        std::fabs(got.b - want.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got << ", want " << want;
}

}  // namespace hop::test
