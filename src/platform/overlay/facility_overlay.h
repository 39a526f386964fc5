#pragma once
// FacilityOverlay: what the outside facilities show on the screen of the emulated phone: the
// banner strip along the bottom, full-screen house cards for the interstitial and for the second
// advertising network's advert, and the leaderboard view listing the local top scores.
//
// Cards and the leaderboard are modal: while one is up it takes every touch and the back key
// (Escape) from the game, and a tap or the back key closes it and runs its closed callback on the
// main loop. A finger that closed it, and the back key that closed it, stay with the overlay until
// they are lifted, so the press does not reach what lies beneath. A new modal view replaces the
// one shown (whose callback runs first). The banner takes no input.
//
// Everything is drawn with the immediate-mode GUI over the scene, so it also appears in
// screenshots of the software renderer.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/engine_system.h"

namespace hop {

struct LeaderboardRow {
    std::string name;
    int64_t score = 0;
};

enum class OverlayView { None, Interstitial, SecondNetwork, Leaderboard };

class FacilityOverlay : public EngineSystem {
public:
    FacilityOverlay();
    ~FacilityOverlay() override;
    // Before the scene's behaviours, so that taps on a modal view never reach them.
    int order() const override { return -100; }

    // The running engine's overlay; null outside an engine.
    static FacilityOverlay* current();

    void ShowBanner();
    void HideBanner();
    bool bannerShown() const { return banner_; }

    void ShowCard(OverlayView card, std::function<void()> onClosed = {});
    void ShowLeaderboard(std::string title, std::vector<LeaderboardRow> rows, std::function<void()> onClosed = {});
    // Closes the modal view, as a tap would.
    void Close();
    OverlayView shown() const { return view_; }
    bool modal() const { return view_ != OverlayView::None; }
    // The lines the modal view shows (title first); for tests and the log.
    const std::vector<std::string>& lines() const { return lines_; }

    void OnInput() override;
    void OnRender() override;

private:
    void Show(OverlayView view, std::vector<std::string> lines, std::function<void()> onClosed);
    void DrawBanner();
    void DrawModal();

    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool banner_ = false;
    OverlayView view_ = OverlayView::None;
    std::vector<std::string> lines_;
    std::function<void()> onClosed_;
    // Fingers that pressed on the overlay, kept from the game until lifted (-1: free slot).
    int heldFingers_[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    bool backHeld_ = false;
};

}  // namespace hop
