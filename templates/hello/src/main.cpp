// hello: starts the engine on this game's assets, loads the scene and runs the main loop.
//   hello                          a window
//   hello --headless --frames 120 --screenshot shot.png    no window; the last frame as a PNG
//   hello --tap-star-at 30 ...     taps the star at frame 30 (to see the tap in a screenshot)
//   hello --fade-at 30 ...         presses F at frame 30
#include <hop/platform/core/game_object.h>
#include <hop/platform/core/transform.h>
#include <hop/platform/data/assets.h>
#include <hop/platform/input/input.h>
#include <hop/platform/render/camera.h>
#include <hop/platform/runtime/engine.h>
#include <hop/platform/window/game_loop.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {
// Presses a finger on the star at frame `at` and lifts it two frames later.
void TapStar(int frame, int at) {
    if (frame != at && frame != at + 2) return;
    hop::GameObject* star = hop::GameObject::Find("Star");
    hop::Camera* camera = hop::Camera::main();
    if (!star || !camera) return;
    const hop::Vector3 p = camera->WorldToScreenPoint(star->transform()->position());
    if (frame == at)
        hop::Input::device().FingerDown(1, {p.x, p.y});
    else
        hop::Input::device().FingerUp(1, {p.x, p.y});
}
}  // namespace

int main(int argc, char** argv) {
    hop::GameLoopOptions loop;
    loop.window.title = "hello";
    std::string error;
    if (!hop::ParseGameLoopArgs(argc, argv, loop, error)) {
        std::fprintf(stderr, "hello: %s\n", error.c_str());
        return 2;
    }
    int tapAt = -1, fadeAt = -1;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--tap-star-at") == 0) tapAt = std::atoi(argv[i + 1]);
        if (std::strcmp(argv[i], "--fade-at") == 0) fadeAt = std::atoi(argv[i + 1]);
    }
    loop.beforeFrame = [tapAt, fadeAt](int frame) {
        TapStar(frame, tapAt);
        if (frame == fadeAt || frame == fadeAt + 1)
            hop::Input::device().Key(hop::KeyCode::F, frame == fadeAt);
    };

    // The assets: installed beside the binary (<prefix>/share/hello), else this checkout's.
    hop::Assets::SetGameName("hello");
    hop::Assets::SetDevelopmentRoots({HELLO_ASSETS});

    hop::EngineOptions options;
    options.headless = loop.headless;
    options.mute = loop.headless;
    auto engine = std::make_shared<hop::Engine>(options);
    if (!engine->LoadSceneNow("hello")) {
        std::fprintf(stderr, "hello: the scene did not load; assets searched: %s\n",
                     hop::Assets::DescribeRoots().c_str());
        return 1;
    }
    return hop::RunGameLoop(engine, loop);
}
