#pragma once
// The on-screen cards of the local facilities: a full-screen card (a house advert, the
// leaderboard) that closes after a time or at the next tap, click or key press, and a banner
// strip at the bottom of the screen. Both live on one object kept across scene loads, made on
// first use.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/render/texture.h"

namespace hop {

class UIText;

class ServiceOverlay : public Behaviour {
public:
    // The overlay of the running engine, created when first asked for.
    static ServiceOverlay& Get();

    // Shows a card; `seconds` <= 0 keeps it until dismissed. A card already up is closed first.
    void ShowCard(const std::string& text, float seconds, std::function<void()> onClosed);
    void CloseCard();
    bool cardShown() const { return cardShown_; }
    void ShowBanner(const std::string& text);
    void HideBanner();
    bool bannerShown() const { return bannerShown_; }

    void Update() override;
    void OnGUI() override;

private:
    void Build();
    std::shared_ptr<Texture2D> panel_;
    Ref<UIText> cardText_, bannerText_;
    std::function<void()> onClosed_;
    bool cardShown_ = false, bannerShown_ = false;
    float cardLeft_ = 0;
    int64_t openedFrame_ = 0;
};

}  // namespace hop
