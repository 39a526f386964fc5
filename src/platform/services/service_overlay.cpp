/*
 * Draws a card, a banner and a notice over the game and lets the card hold back input. Build makes
 * the texts once, the Show calls set their words and the flags or times, and OnGUI reads those to
 * decide what to draw. A registered system runs TakeInput at the input step, which counts the
 * times down and ends a card through CloseCard, where its callback runs. Get comes before a Show
 * call, since those write to the texts Build made without checking them.
 */
#include "hop/platform/services/service_overlay.h"

#include "hop/platform/base/screen.h"
#include "hop/platform/base/time.h"
#include "hop/platform/core/scene_manager.h"
#include "hop/platform/input/input.h"
#include "hop/platform/render/gui.h"
#include "hop/platform/runtime/engine.h"
#include "hop/platform/runtime/engine_system.h"
#include "hop/platform/runtime/save_status.h"
#include "hop/platform/text/ui_text.h"

namespace hop {

ServiceOverlay& ServiceOverlay::Get() {
    if (auto* o = FindObjectOfType<ServiceOverlay>(true)) return *o;
    GameObject* go = GameObject::Create("ServiceOverlay", &Engine::Current()->persistentScene());
    auto* o = go->AddComponent<ServiceOverlay>();
    o->Build();
    return *o;
}

void ServiceOverlay::Awake() { current_ = this; }

void ServiceOverlay::Build() {
    // One white pixel serves all the panels: OnGUI stretches it over each rectangle and tints it
    // with GUI::color.
    panel_ = std::make_shared<Texture2D>(1, 1);
    panel_->Fill(Color::white());
    panel_->Apply();
    auto make = [this](const char* name, Vector2 where, int size) {
        GameObject* go = GameObject::Create(name, gameObject()->scene());
        go->transform()->SetParent(transform(), false);
        auto* t = go->AddComponent<UIText>();
        t->viewportPosition = where;
        t->fontSize = size;
        go->SetActive(false);
        return Ref<UIText>(t);
    };
    // Heights here count from the bottom: 0.04 is the middle of the 0.08 banner strip, and 0.975
    // the middle of the top 0.05 that OnGUI fills for the notice.
    cardText_ = make("CardText", {0.5f, 0.5f}, 40);
    bannerText_ = make("BannerText", {0.5f, 0.04f}, 26);
    noticeText_ = make("NoticeText", {0.5f, 0.975f}, 20);
}

void ServiceOverlay::ShowCard(const std::string& text, float seconds,
                              std::function<void()> onClosed, TextAlignment alignment) {
    // Must come before the fields are set, or the old card's callback would be overwritten and
    // never run.
    if (cardShown_) CloseCard();
    cardText_->text = text;
    cardText_->alignment = alignment;
    cardShown_ = true;
    cardLeft_ = seconds;
    openedFrame_ = Time::frameCount();
    onClosed_ = std::move(onClosed);
}

std::string ServiceOverlay::cardText() const {
    return cardShown_ && cardText_ ? cardText_->text : "";
}

void ServiceOverlay::CloseCard() {
    if (!cardShown_) return;
    cardShown_ = false;
    // The callback is moved out and the state cleared before the call, so a callback that shows
    // another card keeps that card's flag and callback.
    auto done = std::move(onClosed_);
    onClosed_ = nullptr;
    if (done) done();
}

void ServiceOverlay::ShowBanner(const std::string& text) {
    bannerText_->text = text;
    bannerShown_ = true;
}

void ServiceOverlay::HideBanner() { bannerShown_ = false; }

void ServiceOverlay::ShowNotice(const std::string& text, float seconds) {
    noticeText_->text = text;
    noticeLeft_ = seconds;
}

void ServiceOverlay::TakeInput() {
    // Counted before the card check, so a notice runs out whether or not a card is up.
    if (noticeLeft_ > 0) noticeLeft_ -= Time::unscaledDeltaTime();
    if (!cardShown_) return;
    InputDevice& in = Input::device();
    bool dismissed = false;
    // The press that opened the card may still be down in this frame and would close it at once.
    if (Time::frameCount() != openedFrame_) {
        dismissed = in.anyKeyDown() || in.mouseDown(0);
        for (int i = 0; i < in.touchCount() && !dismissed; ++i)
            dismissed = in.touch(i).phase == TouchPhase::Began;
        // A card opened with 0 or less never enters here and waits for a press; a timed one closes
        // in the frame its time reaches 0.
        if (cardLeft_ > 0) {
            cardLeft_ -= Time::unscaledDeltaTime();
            if (cardLeft_ <= 0) dismissed = true;
        }
    }
    // Comes after the presses are read and before the callback runs, and covers the closing frame
    // too.
    in.Withhold();
    if (dismissed) CloseCard();
}

namespace {
// Hands each frame's input to the overlay before any behaviour sees it.
class OverlayInputSystem : public EngineSystem {
  public:
    int order() const override { return kOrderOverlayInput; }
    void OnInput() override {
        if (std::string notice; SaveStatus::TakeNotice(notice))
            ServiceOverlay::Get().ShowNotice(notice, 5.0f);
        // Current, unlike Get, makes no overlay when nothing has been shown yet.
        if (ServiceOverlay* o = ServiceOverlay::Current()) o->TakeInput();
    }
};
}  // namespace
HOP_REGISTER_SYSTEM(OverlayInputSystem)

// The texts are built by UIText components on inactive objects and drawn here, over the panels
// (screen-space text is otherwise drawn under the GUI).
static void DrawText(UIText& text, float screenHeight) {
    Texture* glyphs = text.texture();
    if (!glyphs) return;
    const Rect r = text.screenRect();
    GUI::color = Color::white();
    // Flips y from bottom-up to top-down: on a 1000 high screen, a text at y 30 and 20 high is
    // drawn at 950.
    GUI::DrawTexture(Rect(r.x, screenHeight - (r.y + r.height), r.width, r.height), glyphs);
}

void ServiceOverlay::OnGUI() {
    const Color keep = GUI::color;
    const int keepDepth = GUI::depth;
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    GUI::depth = -900;
    // Later draws cover earlier ones, so the card goes last, over the banner and the notice.
    if (bannerShown_) {
        GUI::color = Color(0.1f, 0.1f, 0.2f, 0.9f);
        GUI::DrawTexture(Rect(0, h * (1 - kBannerShare), w, h * kBannerShare), panel_.get());
        DrawText(*bannerText_, h);
    }
    if (noticeLeft_ > 0) {
        GUI::color = Color(0.4f, 0.1f, 0.1f, 0.85f);
        GUI::DrawTexture(Rect(0, 0, w, h * 0.05f), panel_.get());
        DrawText(*noticeText_, h);
    }
    if (cardShown_) {
        GUI::color = Color(0.05f, 0.08f, 0.15f, 0.97f);
        GUI::DrawTexture(Rect(0, 0, w, h), panel_.get());
        DrawText(*cardText_, h);
    }
    GUI::color = keep;
    GUI::depth = keepDepth;
}

}  // namespace hop
