/*
 * Keeps a banner flag and at most one modal view, draws them over the game and holds back the
 * input that belongs to them. ShowCard and ShowLeaderboard turn their request into lines of text
 * and hand it to Show, which stores the view; OnInput and OnRender then work from that stored
 * state. A view ends through Close, which clears the state before it runs the callback. Drawing
 * goes through Impl, which owns the textures and text rasters.
 */
#include "platform/overlay/facility_overlay.h"

#include <cmath>

#include "platform/input/input.h"
#include "platform/render/gui.h"
#include "platform/render/screen.h"
#include "platform/render/texture.h"
#include "platform/runtime/engine.h"
#include "platform/text/text_raster.h"

namespace hop {

HOP_REGISTER_SYSTEM(FacilityOverlay)

namespace {
// Sizes Impl::lines and also caps lines_, because DrawModal uses one index for both.
constexpr int kMaxLines = 14;
constexpr const char* kBannerText = "AD   hopball  -  more one-tap games";
constexpr const char* kCloseText = "Tap to close";

// Takes 0xRRGGBB: 0xffc83d becomes about (1, 0.784, 0.239).
Color Hex(uint32_t rgb, float a = 1) {
    return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
            static_cast<float>(rgb & 0xff) / 255.0f, a};
}
}  // namespace

// The single white pixel, stretched and tinted through GUI::color, serves for every filled
// rectangle. Each piece of text has its own raster, so updating one leaves the others as they are.
struct FacilityOverlay::Impl {
    std::shared_ptr<Texture2D> white = std::make_shared<Texture2D>(1, 1);
    TextRaster banner, close;
    TextRaster lines[kMaxLines];
    Impl() {
        white->Fill(Color::white());
        white->Apply();
    }
    void Fill(Rect r, Color c) {
        GUI::color = c;
        GUI::DrawTexture(r, white.get());
    }
    // Draws `raster` showing `text` centred on x = cx with its top at y; returns its height.
    float Text(TextRaster& raster, const std::string& text, int px, bool bold, float cx, float y, Color c) {
        raster.Update(text, px, TextAlignment::Center, bold);
        Texture2D* t = raster.texture();
        // Without a texture the text size stands in for the height, so the lines below still move
        // down.
        if (!t) return static_cast<float>(px);
        const float w = static_cast<float>(raster.width()), h = static_cast<float>(raster.height());
        GUI::color = c;
        // The raster is drawn at its own size from a rounded position, which keeps its pixels from
        // falling between screen pixels.
        GUI::DrawTexture({std::round(cx - w * 0.5f), std::round(y), w, h}, t);
        return h;
    }
};

FacilityOverlay::FacilityOverlay() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it, and the header only
// declares it.
FacilityOverlay::~FacilityOverlay() = default;

FacilityOverlay* FacilityOverlay::current() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<FacilityOverlay>() : nullptr;
}

void FacilityOverlay::ShowBanner() { banner_ = true; }
void FacilityOverlay::HideBanner() { banner_ = false; }

void FacilityOverlay::ShowCard(OverlayView card, std::function<void()> onClosed) {
    // Any value other than SecondNetwork is shown as the interstitial.
    if (card == OverlayView::SecondNetwork)
        Show(card, {"VIDEO ADVERT", "from the second network", "", "A house card stands in", "for the network's advert."},
             std::move(onClosed));
    else
        Show(OverlayView::Interstitial,
             {"ADVERT", "interstitial", "", "A house card stands in", "for the advertising network."},
             std::move(onClosed));
}

void FacilityOverlay::ShowLeaderboard(std::string title, std::vector<LeaderboardRow> rows,
                                      std::function<void()> onClosed) {
    std::vector<std::string> lines{std::move(title), ""};
    if (rows.empty()) lines.push_back("No scores yet");
    // Title and blank line use two of the 14 lines, so at most 12 rows appear. They keep the order
    // given and are numbered by position, so equal scores still get different numbers.
    for (std::size_t i = 0; i < rows.size() && lines.size() < static_cast<std::size_t>(kMaxLines); ++i)
        lines.push_back(std::to_string(i + 1) + ".  " + rows[i].name + "   " + std::to_string(rows[i].score));
    Show(OverlayView::Leaderboard, std::move(lines), std::move(onClosed));
}

void FacilityOverlay::Show(OverlayView view, std::vector<std::string> lines, std::function<void()> onClosed) {
    // Must come before the fields are stored: Close() clears lines_ and onClosed_ and would wipe
    // the new view's.
    if (modal()) Close();
    if (lines.size() > static_cast<std::size_t>(kMaxLines)) lines.resize(kMaxLines);
    view_ = view;
    lines_ = std::move(lines);
    onClosed_ = std::move(onClosed);
}

void FacilityOverlay::Close() {
    if (!modal()) return;
    // Reset before the callback runs, so modal() is already false there and a Show() from inside
    // it does not close this view a second time.
    view_ = OverlayView::None;
    lines_.clear();
    // The callback may open another view; take it out first.
    std::function<void()> done = std::move(onClosed_);
    // A moved-from std::function has no specified content, so it is emptied explicitly.
    onClosed_ = nullptr;
    if (done) done();
}

// Claims new presses first, then consumes what the overlay holds, and closes last. The closing
// press is thus already consumed when the callback runs, and a view opened by that callback is not
// closed by the same press.
void FacilityOverlay::OnInput() {
    InputDevice& in = Input::device();
    bool tapped = false;
    if (modal()) {
        // A press while a view is up closes it, and its finger stays with the overlay.
        for (int i = 0; i < in.touchCount(); ++i) {
            const Touch& t = in.touch(i);
            if (t.phase != TouchPhase::Began) continue;
            tapped = true;
            // Takes the first slot that is free or already has this finger: with 3 in slot 0 and
            // the rest free, finger 5 goes to slot 1.
            for (int& id : heldFingers_)
                if (id < 0 || id == t.fingerId) {
                    id = t.fingerId;
                    break;
                }
        }
    }
    // Fingers that pressed on the overlay are kept from the game until lifted. Fingers that were
    // down before the view opened carry on to the game, which saw them begin.
    for (int& id : heldFingers_) {
        if (id < 0) continue;
        // Consumed before the check, so the frame in which the finger lifts is also kept from the
        // game.
        in.ConsumeTouch(id);
        if (!in.IsFingerDown(id)) id = -1;
    }
    bool back = false;
    if (modal() && in.keyDown(KeyCode::Escape)) {
        back = true;
        backHeld_ = true;
    }
    if (backHeld_) {
        // Read before the key is consumed, and consumed even when it has just been released, so
        // the game does not see that frame either.
        backHeld_ = in.keyHeld(KeyCode::Escape);
        in.ConsumeKey(KeyCode::Escape);
    }
    if (tapped || back) Close();
}

void FacilityOverlay::OnRender() {
    if (!banner_ && !modal()) return;
    // Colour and depth are static GUI state that other drawing shares, so both are put back at the
    // end.
    const Color savedColor = GUI::color;
    const int savedDepth = GUI::depth;
    if (banner_) DrawBanner();
    if (modal()) DrawModal();
    GUI::color = savedColor;
    GUI::depth = savedDepth;
}

void FacilityOverlay::DrawBanner() {
    const float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
    // Sizes are given for a screen 960 pixels high and scaled from there: at 1920 the strip is 144
    // pixels high and its text 48.
    const float s = H / 960.0f;
    const float bh = std::round(72 * s);
    GUI::depth = -900;
    impl_->Fill({0, H - bh, W, bh}, Hex(0x1e2a44));
    // On a very small screen the stripe would round to 0 pixels, so it is kept at 1 or more.
    impl_->Fill({0, H - bh, W, std::fmax(1.0f, std::round(3 * s))}, Hex(0xffc83d));
    const int px = static_cast<int>(std::lround(24 * s));
    impl_->Text(impl_->banner, kBannerText, px, true, W * 0.5f, H - bh * 0.5f - static_cast<float>(px) * 0.6f,
                Color::white());
}

void FacilityOverlay::DrawModal() {
    const float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
    const float s = H / 960.0f;
    GUI::depth = -1000;
    impl_->Fill({0, 0, W, H}, Color{0, 0, 0, 0.72f});
    // The width limit that is smaller wins: at 1080 x 1920 that is 86% of the width, about 929
    // pixels, while on a wide screen the 500 scaled units keep the card narrow.
    const float cw = std::fmin(W * 0.86f, 500 * s), ch = H * 0.64f;
    const Rect card{std::round((W - cw) * 0.5f), std::round((H - ch) * 0.5f), std::round(cw), std::round(ch)};
    const uint32_t face = view_ == OverlayView::Interstitial    ? 0xe07a22
                          : view_ == OverlayView::SecondNetwork ? 0x1f8a8a
                                                                : 0x1b1638;
    const float border = std::round(6 * s);
    // The border is what remains visible of this full rectangle once the inset face is drawn over
    // it.
    impl_->Fill(card, Hex(0xffc83d));
    impl_->Fill({card.x + border, card.y + border, card.width - 2 * border, card.height - 2 * border}, Hex(face));
    const float cx = card.x + card.width * 0.5f;
    float y = card.y + 40 * s;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const bool title = i == 0;
        const int px = static_cast<int>(std::lround((title ? 48 : 28) * s));
        // An empty line draws nothing and adds half a text size: at scale 1 a gap of 14, plus the
        // usual 10.
        const float h = lines_[i].empty() ? static_cast<float>(px) * 0.5f
                                          : impl_->Text(impl_->lines[i], lines_[i], px, title, cx, y,
                                                        title ? Hex(0xffe9a8) : Color::white());
        y += h + 10 * s;
    }
    // Placed from the card's bottom edge, not from y, so the hint stays put however many lines
    // there are.
    impl_->Text(impl_->close, kCloseText, static_cast<int>(std::lround(24 * s)), false, cx,
                card.y + card.height - 60 * s, Hex(0xffffff, 0.85f));
}

}  // namespace hop
