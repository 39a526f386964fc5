#pragma once
/// \file
/// The on-screen cards of the local facilities: a full-screen card (a house advert, the
/// leaderboard) that closes after a time or at the next tap, click or key press, and a banner
/// strip at the bottom of the screen, and a one-line notice at the top that goes after a few
/// seconds and takes no input (used to say that progress is not being saved). All live on one
/// object kept across scene loads, made on first use.
///
/// While a card is up it takes all input, in every scene: at the start of each frame, before any
/// behaviour runs, TakeInput() closes the card on a press and withholds the frame's input
/// (InputDevice::Withhold), so neither the closing tap, its release, nor anything else pressed
/// while the card is up reaches the game.
#include <functional>
#include <memory>
#include <string>

#include "hop/platform/core/behaviour.h"
#include "hop/platform/render/texture.h"
#include "hop/platform/text/text_anchor.h"

namespace hop {

class UIText;

/// The cards of the local facilities (see the file's description).
class ServiceOverlay : public Behaviour {
  public:
    /// The overlay of the running engine, created when first asked for.
    static ServiceOverlay& Get();
    /// The overlay of the running engine if one has been made; null otherwise.
    static ServiceOverlay* Current() { return current_.get(); }

    /// Shows a card; `seconds` <= 0 keeps it until dismissed. A card already up is closed first.
    /// The text's block is centred; `alignment` sets its lines within it (Left for a table).
    void ShowCard(const std::string& text, float seconds, std::function<void()> onClosed,
                  TextAlignment alignment = TextAlignment::Center);
    /// Closes the card, if one is up, and then calls its `onClosed`.
    void CloseCard();
    /// True while a card is up.
    bool cardShown() const { return cardShown_; }
    /// The text of the card shown ("" when none is).
    std::string cardText() const;
    /// Shows the banner strip with `text`, replacing any text shown.
    void ShowBanner(const std::string& text);
    /// Hides the banner strip.
    void HideBanner();
    /// True while the banner strip is shown.
    bool bannerShown() const { return bannerShown_; }
    /// Shows the notice for `seconds` (unscaled time), replacing any notice shown.
    void ShowNotice(const std::string& text, float seconds);
    /// True while the notice is shown.
    bool noticeShown() const { return noticeLeft_ > 0; }
    /// The share of the screen's height the banner strip covers, at the bottom.
    static constexpr float kBannerShare = 0.08f;

    /// Closes the card on a press (not in the frame it opened) or when its time is up, and keeps
    /// the frame's input from the game while a card is shown. The frame loop calls it after the
    /// input state is built.
    void TakeInput();

    void Awake() override;
    void OnGUI() override;

  private:
    void Build();
    std::shared_ptr<Texture2D> panel_;
    Ref<UIText> cardText_, bannerText_, noticeText_;
    float noticeLeft_ = 0;
    std::function<void()> onClosed_;
    bool cardShown_ = false, bannerShown_ = false;
    float cardLeft_ = 0;
    int64_t openedFrame_ = 0;
    static inline Ref<ServiceOverlay> current_;
};

}  // namespace hop
