// Drawing on SDL's software renderer at 540x960: 1,000 blended 32-pixel sprites per frame, with
// and without an opaque full-screen background, and the background alone.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "hop/platform/base/debug.h"
#include "hop/platform/core/game_object.h"
#include "hop/platform/core/scene.h"
#include "hop/platform/render/camera.h"
#include "hop/platform/render/material.h"
#include "hop/platform/render/mesh.h"
#include "hop/platform/render/offscreen.h"
#include "hop/platform/render/render_system.h"
#include "hop/platform/render/renderer.h"
#include "hop/platform/runtime/engine.h"
#include "sdl_replay.h"

namespace hop {
namespace {

struct Stage {
    explicit Stage(int sprites, bool background, bool draw) {
        Debug::SetQuiet(true);
        engine = std::make_unique<Engine>();
        Scene& scene = engine->CreateScene("bench");
        target = std::make_unique<OffscreenTarget>(540, 960);
        if (draw) engine->GetSystem<RenderSystem>()->SetTarget(target->renderer());
        GameObject* cam = scene.CreateGameObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->orthographicSize = 5;
        // 960 pixels over 10 units: a 32-pixel sprite is 1/3 unit.
        auto tex = std::make_shared<Texture2D>(32, 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const float dx = static_cast<float>(x) - 15.5f, dy = static_cast<float>(y) - 15.5f;
                tex->SetPixel(x, y,
                              dx * dx + dy * dy < 256 ? Color{1, 0.5f, 0.2f, 1} : Color::clear());
            }
        tex->Apply();
        auto mat = std::make_shared<Material>(Shader::Find("Sprites/Default"));
        mat->SetMainTexture(tex);
        auto quad = Mesh::Quad(1.0f / 3, 1.0f / 3);
        if (background) {
            auto bgTex = std::make_shared<Texture2D>(270, 480);
            bgTex->Fill({0.4f, 0.7f, 0.9f, 1});
            bgTex->Apply();
            auto bgMat = std::make_shared<Material>(Shader::Find("Unlit/Texture"));
            bgMat->SetMainTexture(bgTex);
            GameObject* bg = scene.CreateGameObject("bg");
            bg->transform()->SetPosition({0, 0, 5});
            bg->AddComponent<MeshFilter>()->mesh = Mesh::Quad(5.625f, 10);
            bg->AddComponent<MeshRenderer>()->sharedMaterial = bgMat;
        }
        for (int i = 0; i < sprites; ++i) {
            GameObject* go = scene.CreateGameObject("s");
            go->transform()->SetPosition({-2.6f + 0.16f * static_cast<float>(i % 33),
                                          -4.8f + 0.32f * static_cast<float>(i / 33), 0});
            go->AddComponent<MeshFilter>()->mesh = quad;
            go->AddComponent<MeshRenderer>()->sharedMaterial = mat;
        }
        engine->Frame();
    }
    ~Stage() {
        engine->GetSystem<RenderSystem>()->SetTarget(nullptr);
        engine.reset();
    }
    std::unique_ptr<Engine> engine;
    std::unique_ptr<OffscreenTarget> target;
};

void BM_Sprites1000(benchmark::State& state) {
    Stage stage(1000, state.range(0) != 0, true);
    for (auto _ : state) {
        stage.engine->Frame();
        SDL_RenderFlush(stage.target->renderer());
    }
    state.SetLabel(state.range(0) ? "with opaque background" : "sprites only");
    state.counters["geometry_calls"] =
        static_cast<double>(stage.engine->GetSystem<RenderSystem>()->geometryCalls());
}
BENCHMARK(BM_Sprites1000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Our render pass alone (no physics, behaviours or audio of the frame): what our layer adds on
// top of SDL's drawing, against BM_Sprites1000SdlOneCall.
void BM_Sprites1000RenderPass(benchmark::State& state) {
    Stage stage(1000, state.range(0) != 0, true);
    auto* rs = stage.engine->GetSystem<RenderSystem>();
    for (auto _ : state) {
        rs->OnRender();
        SDL_RenderFlush(stage.target->renderer());
    }
    state.SetLabel(state.range(0) ? "with opaque background" : "sprites only");
    state.counters["geometry_calls"] =
        static_cast<double>(stage.engine->GetSystem<RenderSystem>()->geometryCalls());
}
BENCHMARK(BM_Sprites1000RenderPass)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A replay of our own draw list: one frame of ours recorded, then every run of calls
// with one texture and blend mode merged into one SDL_RenderGeometry call, corners in the fast
// order (top-left, top-right, bottom-right / top-left, bottom-right, bottom-left).
void BM_Sprites1000SdlOneCall(benchmark::State& state) {
    Stage stage(1000, state.range(0) != 0, true);
    auto* rs = stage.engine->GetSystem<RenderSystem>();
    std::vector<DrawList::Batch> calls, merged;
    rs->drawList().Record(&calls);
    stage.engine->Frame();
    rs->drawList().Record(nullptr);
    for (auto& c : calls) {
        if (!merged.empty() && !c.fill && !merged.back().fill &&
            merged.back().texture == c.texture && merged.back().blend == c.blend) {
            const int base = static_cast<int>(merged.back().verts.size());
            merged.back().verts.insert(merged.back().verts.end(), c.verts.begin(), c.verts.end());
            for (int i : c.indices) merged.back().indices.push_back(base + i);
        } else {
            merged.push_back(c);
        }
    }
    SDL_Renderer* r = stage.target->renderer();
    for (auto _ : state) {
        bench::ReplayBatches(r, merged);
        SDL_RenderFlush(r);
    }
    state.SetLabel(state.range(0) ? "with opaque background" : "sprites only");
    state.counters["calls"] = static_cast<double>(merged.size());
}
BENCHMARK(BM_Sprites1000SdlOneCall)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The floor: SDL drawing the same 1,000 sprites as exact 32x32 quads (whole pixels, fast corner
// order) in one call, after the background or the clear our frame hands it (recorded once).
void BM_Sprites1000SdlExactQuads(benchmark::State& state) {
    Stage stage(1000, state.range(0) != 0, true);
    auto* rs = stage.engine->GetSystem<RenderSystem>();
    std::vector<DrawList::Batch> calls, before;
    rs->drawList().Record(&calls);
    stage.engine->Frame();
    rs->drawList().Record(nullptr);
    SDL_Texture* sprite = nullptr;
    for (auto& c : calls) {
        if (!c.fill && c.blend == SDL_BLENDMODE_BLEND) {
            sprite = c.texture;
            continue;
        }
        if (!sprite) before.push_back(c);
    }
    std::vector<SDL_Vertex> verts;
    std::vector<int> indices;
    const SDL_Color white{255, 255, 255, 255};
    for (int i = 0; i < 1000; ++i) {
        // The sprite's centre in pixels: 96 a unit, the origin at (270, 480), rows from the top.
        const float cx = 270 + 96 * (-2.6f + 0.16f * static_cast<float>(i % 33));
        const float cy = 480 - 96 * (-4.8f + 0.32f * static_cast<float>(i / 33));
        const float x0 = std::floor(cx - 16 + 0.5f), y0 = std::floor(cy - 16 + 0.5f);
        const int base = static_cast<int>(verts.size());
        verts.push_back({{x0, y0}, white, {0, 0}});
        verts.push_back({{x0 + 32, y0}, white, {1, 0}});
        verts.push_back({{x0 + 32, y0 + 32}, white, {1, 1}});
        verts.push_back({{x0, y0 + 32}, white, {0, 1}});
        for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(base + k);
    }
    SDL_Renderer* r = stage.target->renderer();
    for (auto _ : state) {
        bench::ReplayBatches(r, before);
        SDL_SetTextureBlendMode(sprite, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(r, sprite, verts.data(), static_cast<int>(verts.size()), indices.data(),
                           static_cast<int>(indices.size()));
        SDL_RenderFlush(r);
    }
    state.SetLabel(state.range(0) ? "with opaque background" : "sprites only");
}
BENCHMARK(BM_Sprites1000SdlExactQuads)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_OpaqueBackgroundOnly(benchmark::State& state) {
    Stage stage(0, true, true);
    for (auto _ : state) stage.engine->Frame();
}
BENCHMARK(BM_OpaqueBackgroundOnly)->Unit(benchmark::kMillisecond);

// The render system's own per-frame work with a target set: `n` sprites, all outside the camera's
// view (found, culled, none drawn), on objects that also carry a behaviour. What finding the
// renderers, cameras and texts costs as the scene grows.
void BM_CulledSprites(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Stage stage(0, false, true);
    Scene& scene = *stage.engine->activeScene();
    auto quad = Mesh::Quad(1.0f / 3, 1.0f / 3);
    for (int i = 0; i < n; ++i) {
        GameObject* go = scene.CreateGameObject("s");
        go->transform()->SetPosition({100.0f + static_cast<float>(i % 100), 0, 0});
        go->AddComponent<MeshFilter>()->mesh = quad;
        go->AddComponent<MeshRenderer>();
        go->AddComponent<Behaviour>();
    }
    stage.engine->Frame();
    for (auto _ : state) stage.engine->Frame();
    state.counters["per_object"] = benchmark::Counter(
        n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CulledSprites)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hop
