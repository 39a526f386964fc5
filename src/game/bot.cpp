#include "game/bot.h"

#include <algorithm>
#include <cmath>

#include "hop/platform/base/screen.h"
#include "hop/platform/base/time.h"
#include "hop/platform/core/scene_manager.h"
#include "hop/platform/input/input.h"
#include "hop/platform/physics/collider.h"
#include "hop/platform/physics/rigidbody.h"
#include "hop/platform/render/camera.h"

namespace hop {
namespace {
// A ball hop rises 2 units above the tap point (10 up under 25 down); the ball's radius is 0.3.
constexpr float kHopHeight = 2.0f;
constexpr float kMinTapGap = 0.15f;

struct Band {
    float lo, hi;
    float size() const { return hi - lo; }
};

// Whether `go` is a part that ends the run on contact (live, active, tagged "taggameover").
bool IsDeadly(const GameObject& go) {
    return !go.destroyed() && go.CompareTag("taggameover") && go.activeInHierarchy();
}

// A hop misjudged is timed for a height off by up to this much either way.
constexpr float kMaxHopError = kHopHeight;
// Objects that appear and go in one frame leave the count unchanged: look again this often.
constexpr int kRefreshFrames = 30;

bool Live(const Ref<GameObject>& r) { return r && !r->destroyed() && r->activeInHierarchy(); }

// An object whose face looks at the view (its forward axis along the view's, within 2.5 degrees).
bool Facing(const Quaternion& q) { return std::fabs((q * Vector3{0, 0, 1}).z) > 0.999f; }
bool Same(const Quaternion& a, const Quaternion& b) {
    return std::fabs(a.x - b.x) + std::fabs(a.y - b.y) + std::fabs(a.z - b.z) +
               std::fabs(a.w - b.w) <
           1e-5f;
}

}  // namespace

Bot::Bot(float skill, uint32_t seed) : skill_(std::clamp(skill, 0.0f, 1.0f)), random_(seed) {
    deadly_.reserve(256);
    seen_.reserve(256);
}

void Bot::Refresh() {
    Scene* scene = SceneManager::GetActiveScene();
    const std::size_t count = scene ? scene->objectCount() : 0;
    if (scene == scene_ && sceneMark_ && count == objectCount_ && ++sinceRefresh_ < kRefreshFrames)
        return;
    scene_ = scene;
    objectCount_ = count;
    sinceRefresh_ = 0;
    sceneMark_ = scene && count ? Ref<GameObject>(scene->objects().front().get()) : nullptr;
    auto find = [scene](const char* name) {
        return Ref<GameObject>(scene ? scene->Find(name, true) : nullptr);
    };
    ball_ = find("Ball");
    tapStart_ = find("TapStart");
    playButtons_[0] = find("btnPlayagain");
    playButtons_[1] = find("btnPlay");
    deadly_.clear();
    if (!scene) return;
    for (const auto& go : scene->objects())
        if (go->CompareTag("taggameover") && go->GetComponent<Collider>())
            deadly_.push_back({Ref<GameObject>(go.get()), nullptr});
}

void Bot::JudgeNextHop() {
    hopError_ = 0;
    if (skill_ >= 1.0f) return;
    if (std::uniform_real_distribution<float>(0.0f, 1.0f)(random_) < skill_) return;
    hopError_ = std::uniform_real_distribution<float>(-kMaxHopError, kMaxHopError)(random_);
    ++misjudged_;
}

void Bot::Tap(Vector3 world) {
    Camera* cam = Camera::main();
    Vector2 screen{Screen::width() * 0.5f, Screen::height() * 0.5f};
    if (cam) {
        const Vector3 s = cam->WorldToScreenPoint(world);
        screen = {s.x, s.y};
    }
    if (advise_) {
        advice_ = screen;
    } else {
        Input::device().FingerDown(kFinger, screen);
        fingerDown_ = true;
    }
    sinceTap_ = 0;
    ++taps_;
}

float Bot::TargetHeight(Vector3 ball) {
    // The live deadly parts and their boxes. A part's first collider stays its first until it is
    // destroyed (components only join at the end), so the kept one holds until its handle reads
    // null.
    seen_.clear();
    for (Deadly& part : deadly_) {
        const GameObject* go = part.object.get();
        if (!go || !IsDeadly(*go)) continue;
        if (!part.shape) part.shape = go->GetComponent<Collider>();
        if (const Collider* shape = part.shape.get()) seen_.push_back({go, shape->bounds()});
    }
    // The nearest column of deadly parts not yet passed.
    float columnLo = 1e9f;
    for (const Seen& part : seen_) {
        if (part.box.max().x < ball.x - 0.35f) continue;
        columnLo = std::min(columnLo, part.box.min().x);
    }
    if (columnLo - ball.x > 9.0f) return -kHopHeight / 2;
    // Parts close behind it count too (two pipes in a row): the band must clear them all.
    const float columnHi = columnLo + 4.5f;
    // The free heights of that column: everything between floor and ceiling minus what blocks it.
    // A turning bar blocks the whole circle it sweeps.
    Band bands[8] = {{-6.6f, 6.8f}};
    int count = 1;
    for (const Seen& part : seen_) {
        const GameObject* go = part.object;
        const Bounds& b = part.box;
        if (b.max().x < columnLo || b.min().x > columnHi) continue;
        Band block{b.min().y, b.max().y};
        const auto* body = go->GetComponent<Rigidbody>();
        if (body && std::fabs(body->angularVelocity().z) > 1e-3f) {
            const Vector3 c = go->transform()->position(), sc = go->transform()->lossyScale();
            const float reach = std::max(std::fabs(sc.x), std::fabs(sc.y)) * 0.5f;
            block = {c.y - reach, c.y + reach};
        }
        block.lo -= 0.38f;
        block.hi += 0.38f;
        Band next[8];
        int n = 0;
        for (int i = 0; i < count; ++i) {
            const Band below{bands[i].lo, std::min(bands[i].hi, block.lo)};
            const Band above{std::max(bands[i].lo, block.hi), bands[i].hi};
            if (below.size() > 0 && n < 8) next[n++] = below;
            if (above.size() > 0 && n < 8) next[n++] = above;
        }
        std::copy(next, next + n, bands);
        count = n;
    }
    if (count == 0) return -kHopHeight / 2;
    const Band* best = &bands[0];
    for (int i = 1; i < count; ++i)
        if (bands[i].size() > best->size()) best = &bands[i];
    // Hop from the middle of the band less half a hop; a band narrower than a hop is entered
    // from its bottom so that the hop's top is spent inside it.
    return (best->lo + best->hi) * 0.5f - kHopHeight / 2;
}

void Bot::BeforeFrame() {
    if (fingerDown_) {
        Input::device().FingerUp(kFinger);
        fingerDown_ = false;
        return;
    }
    sinceTap_ += Time::deltaTime();
    if (!SceneManager::GetActiveScene()) return;
    Refresh();

    // Buttons that lead into play: the popup's play-again, or a menu's play button. The popup
    // comes in turning: the bot waits until the button faces the view and has stood still.
    for (const auto& b : playButtons_) {
        if (Live(b)) {
            const Quaternion turn = b->transform()->rotation();
            const bool settled = Facing(turn) && Same(turn, buttonTurn_);
            buttonTurn_ = turn;
            if (!settled) {
                waitBeforeButton_ = 0;
                return;
            }
            waitBeforeButton_ += Time::deltaTime();
            if (waitBeforeButton_ < 0.5f) return;  // as a player would, look at the score first
            waitBeforeButton_ = 0;
            Tap(b->transform()->position());
            return;
        }
    }
    waitBeforeButton_ = 0;
    if (!Live(ball_)) return;
    GameObject* ball = ball_.get();
    const Vector3 at = ball->transform()->position();
    if (Live(tapStart_)) {
        Tap(tapStart_->transform()->position());
        return;
    }
    // A tap takes effect in the frame after the next physics step: look that far ahead.
    float vy = 0;
    if (const auto* body = ball->GetComponent<Rigidbody>()) vy = body->velocity().y;
    const float soon = at.y + vy * 2.0f * Time::deltaTime();
    if (sinceTap_ >= kMinTapGap && soon <= TargetHeight(at) + hopError_) {
        Tap(at);
        JudgeNextHop();
    }
}

}  // namespace hop
