/*
 * Draws a diagnostic layer over the frame: collider outlines, touch rings and a text panel.
 * OnInput flips the visibility; OnRender advances the timing counters, lets Rebuild compose the
 * text when it is due, then draws the three parts. Rebuild rasterises the text into panel_, which
 * Panel draws again on the frames in between. SetShown, OnRender and Rebuild share the counters,
 * and Rebuild closes each averaging period by zeroing them.
 */
#include "hop/effects/debug_overlay.h"

#include <cmath>
#include <cstdio>

#include "hop/animate/animate.h"
#include "hop/platform/base/screen.h"
#include "hop/platform/base/time.h"
#include "hop/platform/core/game_object.h"
#include "hop/platform/core/scene_manager.h"
#include "hop/platform/core/transform.h"
#include "hop/platform/input/input.h"
#include "hop/platform/physics/collider.h"
#include "hop/platform/render/camera.h"
#include "hop/platform/render/gui.h"
#include "hop/platform/render/render_system.h"
#include "hop/sprite/animation2d.h"

namespace hop {
namespace {
constexpr int kFontPixels = 15;
constexpr int kMaxListed = 6;  // keyframes and sprites named in the panel; the rest are counted
constexpr int kFingerLabels = 16;
constexpr int kCircleSegments = 24;
const Color kColliderColor(0.2f, 1.0f, 0.3f, 0.9f);
const Color kTriggerColor(1.0f, 0.85f, 0.1f, 0.9f);
const Color kTouchColor(1.0f, 0.3f, 0.9f, 1.0f);

// Plain text goes in as it is: clang (the browser build) refuses a format that is not a literal.
void Append(std::string& out, const char* text) { out += text; }

void Append(std::string& out, const char* format, auto... args) {
    // A formatted piece is cut at 159 characters plus the terminator. Text of open length, such as
    // object names and keyframe descriptions, is therefore added with += by the callers.
    char line[160];
    std::snprintf(line, sizeof line, format, args...);
    out += line;
}

// A ring of kCircleSegments lines around `centre` (screen pixels).
void Circle(RenderSystem& render, Vector2 centre, float r, Color color) {
    Vector2 last{centre.x + r, centre.y};
    // Each step turns 15 degrees, and i = 24 is the full turn that closes the ring.
    for (int i = 1; i <= kCircleSegments; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / kCircleSegments;
        const Vector2 next{centre.x + r * std::cos(a), centre.y + r * std::sin(a)};
        render.AddLine(last, next, color);
        last = next;
    }
}

std::size_t ObjectCount() {
    std::size_t n = 0;
    // A scene that is null adds nothing to the sum.
    for (Scene* s : {SceneManager::GetActiveScene(), SceneManager::GetPersistentScene()})
        if (s) n += s->objectCount();
    return n;
}
}  // namespace

HOP_REGISTER_SYSTEM(DebugOverlay)

DebugOverlay::DebugOverlay() {
    colliders_.reserve(256);
    sprites_.reserve(256);
    fingerLabels_.resize(kFingerLabels);
}

void DebugOverlay::SetShown(bool shown) {
    // Leaving early keeps a repeated SetShown(true) from restarting the running average.
    if (shown == shown_) return;
    shown_ = shown;
    // Shown again: the panel is rebuilt at once rather than showing old figures.
    sinceRefresh_ = kRefresh;
    // Hidden frames were not counted, so the average starts over and the first rebuild covers a
    // single frame.
    framesSinceRefresh_ = 0;
    timeSinceRefresh_ = 0;
    if (!shown_) text_.clear();
}

void DebugOverlay::OnInput() {
    if (Input::GetKeyDown(KeyCode::F3)) SetShown(!shown_);
}

void DebugOverlay::OnRender() {
    if (!shown_) return;
    const float dt = Time::unscaledDeltaTime();
    sinceRefresh_ += dt;
    // Kept apart from sinceRefresh_, which SetShown sets to kRefresh to force a rebuild; that
    // made-up quarter second would spoil the frame time average.
    timeSinceRefresh_ += dt;
    ++framesSinceRefresh_;
    // Headless runs draw only the frames they save: such a frame gets its own figures.
    const RenderSystem* render = RenderSystem::Current();
    // rebuiltDrawing_ tells whether the latest rebuild fell on a frame with a render target. If it
    // did not, the first drawn frame rebuilds ahead of the timer; on drawn frames in a row the
    // timer decides again.
    const bool drawing = render && render->target();
    if (sinceRefresh_ >= kRefresh || text_.empty() || (drawing && !rebuiltDrawing_)) Rebuild();
    // The drawing helpers overwrite this shared GUI state, so it is saved here and put back at the
    // end for whoever draws next.
    const Color tint = GUI::color;
    const int depth = GUI::depth;
    GUI::depth = kDepth;
    DrawColliders();
    DrawTouches();
    Panel();
    GUI::color = tint;
    GUI::depth = depth;
}

void DebugOverlay::Rebuild() {
    std::string t;
    t.reserve(1024);
    // Averages over the period: 15 frames in 0.25 s give 16.67 ms and 60 fps. With no frame
    // counted the current frame's time stands in, and a time of zero prints 0 fps instead of
    // dividing by it.
    const float frameMs = framesSinceRefresh_ > 0 ? 1000.0f * timeSinceRefresh_ /
                                                        static_cast<float>(framesSinceRefresh_)
                                                  : 1000.0f * Time::unscaledDeltaTime();
    Append(t, "frame %.2f ms   %.1f fps\n", frameMs, frameMs > 0 ? 1000.0f / frameMs : 0.0f);
    const RenderSystem* render = RenderSystem::Current();
    Append(t, "objects %zu   renderers %zu   draw calls %zu\n", ObjectCount(),
           render ? render->drawnRenderers() : 0, render ? render->geometryCalls() : 0);

    const int touches = Input::touchCount();
    Append(t, "touches %d", touches);
    // The number printed before is the full count; only the first six touches are spelled out.
    for (int i = 0; i < touches && i < kMaxListed; ++i) {
        const Touch touch = Input::GetTouch(i);
        // Three a line: the panel stays narrower than a phone's screen.
        Append(t, "%s#%d (%.0f, %.0f)", i == 0 ? ": " : (i % 3 == 0 ? ",\n    " : ", "),
               touch.fingerId, touch.position.x, touch.position.y);
    }
    t += '\n';

    // The scene's scheduler, looked up without Animate::Instance (which reports a missing one).
    const Animate* animate = FindObjectOfType<Animate>();
    // Entries of the list may be null, so they are counted one by one rather than by the list's
    // size.
    std::size_t running = 0;
    if (animate)
        for (const KeyFramePtr& k : animate->Animations()) running += k ? 1 : 0;
    // The second format has no conversion, so the extra argument is ignored, as printf allows.
    Append(t, animate ? "keyframes %zu" : "keyframes: no Animate in the scene", running);
    std::size_t listed = 0;
    if (animate)
        for (const KeyFramePtr& k : animate->Animations()) {
            if (!k) continue;
            // Compares the count before the increment: six keyframes are described, and the
            // seventh writes the dots and stops. Below, listed already includes the current one,
            // so the first has the value 1.
            if (listed++ == kMaxListed) {
                Append(t, ",\n    ...");
                break;
            }
            // From the next line, two a line: the panel stays narrower than a phone's screen.
            t += (listed == 1 ? ":\n    " : (listed % 2 == 1 ? ",\n    " : ", ")) +
                 Animate::DescribeKeyFrame(*k);
        }
    t += '\n';

    sprites_.clear();
    FindObjectsOfType<Animation2D>(sprites_);
    std::size_t silent = 0;
    std::string names;
    for (const Animation2D* s : sprites_) {
        if (s->Autoplay || s->HasShownAFrame() || !s->enabled()) continue;
        // silent goes on counting past six, which is how the test after the loop knows that names
        // were left out.
        if (silent++ < static_cast<std::size_t>(kMaxListed))
            names += (silent == 1 ? "" : ", ") + s->gameObject()->name;
    }
    if (silent > static_cast<std::size_t>(kMaxListed)) names += ", ...";
    Append(t, "sprites %zu", sprites_.size());
    if (silent > 0) t += "; never played, so not drawn (no Autoplay, not played or set): " + names;
    text_ = std::move(t);
    rebuiltDrawing_ = render && render->target();
    panel_.Update(text_, kFontPixels, TextAlignment::Left, false);
    // Going back to zero, rather than subtracting kRefresh, drops any excess, so one long frame
    // brings one rebuild and not several in a row.
    sinceRefresh_ = 0;
    timeSinceRefresh_ = 0;
    framesSinceRefresh_ = 0;
}

void DebugOverlay::DrawColliders() {
    RenderSystem* render = RenderSystem::Current();
    const Camera* cam = Camera::main();
    if (!render || !cam) return;
    // clear keeps the vector's capacity, so the room reserved in the constructor serves every
    // frame.
    colliders_.clear();
    FindObjectsOfType<Collider>(colliders_);
    auto screen = [cam](Vector3 world) {
        const Vector3 p = cam->WorldToScreenPoint(world);
        return Vector2{p.x, p.y};
    };
    for (const Collider* c : colliders_) {
        if (!c->enabled()) continue;
        const Transform* tr = c->gameObject()->transform();
        const Color color = c->isTrigger ? kTriggerColor : kColliderColor;
        if (const auto* box = dynamic_cast<const BoxCollider*>(c)) {
            // z stays at 0, so the outline is the rectangle through the middle of the box. The
            // corners pass through TransformPoint, which makes the object's rotation and scale
            // show.
            const Vector3 h = box->size * 0.5f;
            const Vector2 corners[4] = {
                screen(tr->TransformPoint(c->center + Vector3{-h.x, -h.y, 0})),
                screen(tr->TransformPoint(c->center + Vector3{h.x, -h.y, 0})),
                screen(tr->TransformPoint(c->center + Vector3{h.x, h.y, 0})),
                screen(tr->TransformPoint(c->center + Vector3{-h.x, h.y, 0}))};
            // The modulo leads the fourth corner back to the first and closes the outline.
            for (int i = 0; i < 4; ++i) render->AddLine(corners[i], corners[(i + 1) % 4], color);
        } else {
            // A circle: its world box's half width is its world radius.
            const Bounds b = c->bounds();
            // The radius in pixels is the screen distance in x between the centre and the point
            // one extent to its right.
            const Vector2 centre = screen(b.center);
            Circle(*render, centre, screen(b.center + Vector3{b.extents.x, 0, 0}).x - centre.x,
                   color);
        }
    }
}

void DebugOverlay::DrawTouches() {
    RenderSystem* render = RenderSystem::Current();
    if (!render) return;
    const float H = static_cast<float>(Screen::height());
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch touch = Input::GetTouch(i);
        const Vector2 p = touch.position;
        constexpr float r = 22.0f;
        Circle(*render, p, r, kTouchColor);
        render->AddLine({p.x - 6, p.y}, {p.x + 6, p.y}, kTouchColor);
        render->AddLine({p.x, p.y - 6}, {p.x, p.y + 6}, kTouchColor);
        // An id outside 0..15 keeps its ring but gets no number, as there are sixteen label slots.
        if (touch.fingerId < 0 || touch.fingerId >= kFingerLabels) continue;
        TextRaster& label = fingerLabels_[static_cast<std::size_t>(touch.fingerId)];
        // The label is rasterised when its id first appears and then kept, since the slot's number
        // does not change.
        if (!label.texture()) {
            char id[8];
            std::snprintf(id, sizeof id, "%d", touch.fingerId);
            label.Update(id, kFontPixels + 3, TextAlignment::Left, true);
        }
        if (Texture2D* tex = label.texture()) {
            GUI::color = kTouchColor;
            // Touch y counts upwards and GUI y downwards. With H = 600, a touch at y = 100 and a
            // label 20 high, the top is 600 - 100 - 22 - 20 = 458, so the label ends at 478, level
            // with the top of the ring around 500.
            GUI::DrawTexture(
                Rect(p.x + r, H - p.y - r - static_cast<float>(label.height()),
                     static_cast<float>(label.width()), static_cast<float>(label.height())),
                tex);
        }
    }
}

void DebugOverlay::Panel() {
    Texture2D* tex = panel_.texture();
    // Without a text raster the backdrop is left out as well.
    if (!tex) return;
    // Made once on first use; the tint set below turns this white texture into the dark backdrop.
    if (!white_) white_ = Texture2D::Solid(Color(1, 1, 1, 1));
    const float w = static_cast<float>(panel_.width()), h = static_cast<float>(panel_.height());
    constexpr float pad = 6;
    GUI::color = Color(0, 0, 0, 0.65f);
    // The backdrop goes first so that the text lies over it, and it is 6 pixels larger on each
    // side: a text of 200 by 100 gets 212 by 112.
    GUI::DrawTexture(Rect(0, 0, w + 2 * pad, h + 2 * pad), white_.get());
    GUI::color = Color(1, 1, 1, 1);
    GUI::DrawTexture(Rect(pad, pad, w, h), tex);
}

}  // namespace hop
