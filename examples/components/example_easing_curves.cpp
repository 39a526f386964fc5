/*
 * Draws a grid of easing curves and keeps one dot per curve moving through the scene's Animate.
 * Start makes the labels, subscribes to the scheduler and launches the dots; after that
 * OnKeyFrameFinished turns a dot round and Move launches it the other way, while Update redraws
 * only the lines. Lines, labels and dot lanes all take their place from Cell, and one index picks
 * the name, the Ease value, the dot and the keyframe id.
 */
#include "example_easing_curves.h"

#include "hop/animate/animate.h"
#include "hop/animate/equations.h"
#include "hop/platform/base/screen.h"
#include "hop/platform/core/game_object.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/core/scene.h"
#include "hop/platform/core/transform.h"
#include "hop/platform/data/assets.h"
#include "hop/platform/data/reflect.h"
#include "hop/platform/render/camera.h"
#include "hop/platform/render/gui.h"
#include "hop/platform/render/mesh.h"
#include "hop/platform/render/render_system.h"
#include "hop/platform/render/renderer.h"

namespace hop {
namespace {
// Indexed by the same number that is cast to Ease, so the order has to follow that enum; a name
// out of place would label another easing's curve.
constexpr const char* kNames[kEaseCount] = {
    "Linear",         "EaseInQuad",       "EaseOutQuad",      "EaseInOutQuad",  "EaseOutInQuad",
    "EaseInCubic",    "EaseOutCubic",     "EaseInOutCubic",   "EaseOutInCubic", "EaseInQuart",
    "EaseOutQuart",   "EaseInOutQuart",   "EaseOutInQuart",   "EaseInQuint",    "EaseOutQuint",
    "EaseInOutQuint", "EaseOutInQuint",   "EaseInSine",       "EaseOutSine",    "EaseInOutSine",
    "EaseOutInSine",  "EaseInExpo",       "EaseOutExpo",      "EaseInOutExpo",  "EaseOutInExpo",
    "EaseInCirc",     "EaseOutCirc",      "EaseInOutCirc",    "EaseOutInCirc",  "EaseInElastic",
    "EaseOutElastic", "EaseInOutElastic", "EaseOutInElastic", "EaseInBack",     "EaseOutBack",
    "EaseInOutBack",  "EaseOutInBack",    "EaseInBounce",     "EaseOutBounce",  "EaseInOutBounce",
    "EaseOutInBounce"};
constexpr int kSegments = 32;
constexpr int kLabelPixels = 11;
constexpr float kTop = 70;  // pixels left free at the top for the title
const Color kBox(0.3f, 0.34f, 0.45f, 1);
const Color kCurve(0.35f, 0.85f, 1.0f, 1);
// Keyframe ids: the easing's index plus this, so the Finished event tells the dots apart.
constexpr int kIdBase = 1000;
}  // namespace

HOP_REGISTER_COMPONENT(ExampleEasingCurves)

void ExampleEasingCurves::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("Duration", Duration);
    v("DotMaterial", DotMaterial);
}

// Rows fill from the top although y grows upwards, hence the row + 1. In a 1000 by 790 window a
// cell is 200 by 80, and easing 7 (column 2, row 1) gets x 410, y 790 - 70 - 160 + 22 = 582, width
// 166, height 40.
Rect ExampleEasingCurves::Cell(int i) const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const float cellW = w / kColumns, cellH = (h - kTop) / kRows;
    const int col = i % kColumns, row = i / kColumns;
    // The curve's box: the left part of the cell above the label, the dot's lane to its right.
    return Rect(static_cast<float>(col) * cellW + 10,
                h - kTop - static_cast<float>(row + 1) * cellH + 22, cellW - 34, cellH - 40);
}

void ExampleEasingCurves::Start() {
    for (int i = 0; i < kEaseCount; ++i)
        labels_[static_cast<std::size_t>(i)].Update(kNames[i], kLabelPixels, TextAlignment::Left,
                                                    false);
    Animate* animate = Animate::Instance();
    const Camera* cam = Camera::main();
    // The labels are ready by now, so without a scheduler or a camera the board still has its
    // curves and names, just no dots.
    if (!animate || !cam) return;
    animate_ = animate;
    animate->Finished.Subscribe({this, &ExampleEasingCurves::OnKeyFrameFinished});
    std::shared_ptr<Mesh> quad = Assets::TryLoad<Mesh>("meshes/quad");
    for (int i = 0; i < kEaseCount; ++i) {
        GameObject* dot =
            gameObject()->scene()->CreateGameObject(std::string("Dot ") + kNames[i], transform());
        dot->AddComponent<MeshFilter>()->mesh = quad;
        dot->AddComponent<MeshRenderer>()->sharedMaterial = DotMaterial;
        dot->transform()->SetLocalScale({0.14f, 0.14f, 1});
        dots_[static_cast<std::size_t>(i)] = dot->transform();
        Move(i, true);
    }
}

void ExampleEasingCurves::OnDestroy() {
    // Empty when Start returned early, in which case nothing was subscribed.
    if (Animate* animate = animate_.get())
        animate->Finished.Unsubscribe({this, &ExampleEasingCurves::OnKeyFrameFinished});
}

// Puts the dot at one end of its lane before sending it to the other, so each run starts on the
// box's edge. Cell is read afresh here, so a resized window is picked up at the dot's next run.
void ExampleEasingCurves::Move(int i, bool up) {
    Animate* animate = animate_.get();
    const Camera* cam = Camera::main();
    Transform* dot = dots_[static_cast<std::size_t>(i)];
    if (!animate || !cam || !dot) return;
    const Rect box = Cell(i);
    auto world = [cam](float x, float y) {
        Vector3 p = cam->ScreenToWorldPoint({x, y, 10});
        p.z = -1;
        return p;
    };
    const float laneX = box.xMax() + 12;
    dot->SetPosition(world(laneX, up ? box.y : box.yMax()));
    up_[static_cast<std::size_t>(i)] = up;
    animate->MoveTo(kIdBase + i, dot, world(laneX, up ? box.yMax() : box.y), Duration, 0,
                    static_cast<Ease>(i));
}

void ExampleEasingCurves::OnKeyFrameFinished(int id) {
    // Id 1007 gives easing 7; ids outside 1000 to 1040 are not this board's and are ignored.
    const int i = id - kIdBase;
    if (i >= 0 && i < kEaseCount) Move(i, !up_[static_cast<std::size_t>(i)]);
}

void ExampleEasingCurves::Update() {
    RenderSystem* render = RenderSystem::Current();
    if (!render) return;
    for (int i = 0; i < kEaseCount; ++i) {
        const Rect b = Cell(i);
        render->AddLine({b.x, b.y}, {b.xMax(), b.y}, kBox);
        render->AddLine({b.x, b.y}, {b.x, b.yMax()}, kBox);
        render->AddLine({b.x, b.yMax()}, {b.xMax(), b.yMax()}, kBox);
        Vector2 last{b.x, b.y};
        // Point s lies at s/32 of the width, so s = 16 is the middle. v is not clamped: an easing
        // that returns 1.1 plots a tenth of the height above the box.
        for (int s = 1; s <= kSegments; ++s) {
            const float t = static_cast<float>(s) / kSegments;
            const float v = Equations::ChangeFloat(t, 0, 1, 1, static_cast<Ease>(i));
            const Vector2 next{b.x + t * b.width, b.y + v * b.height};
            render->AddLine(last, next, kCurve);
            last = next;
        }
    }
}

void ExampleEasingCurves::OnGUI() {
    const float h = static_cast<float>(Screen::height());
    GUI::color = Color(0.85f, 0.88f, 0.95f, 1);
    for (int i = 0; i < kEaseCount; ++i) {
        const TextRaster& label = labels_[static_cast<std::size_t>(i)];
        Texture2D* tex = label.texture();
        if (!tex) continue;
        const Rect b = Cell(i);
        // GUI rows count from the top.
        GUI::DrawTexture(Rect(b.x, h - b.y + 4, static_cast<float>(label.width()),
                              static_cast<float>(label.height())),
                         tex);
    }
    // The colour is shared GUI state and would otherwise tint whatever is drawn through GUI next.
    GUI::color = Color::white();
}

}  // namespace hop
