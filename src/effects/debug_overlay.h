#pragma once
/// \class hop::DebugOverlay
/// DebugOverlay: what a game developer wants to see while a scene runs, drawn over the frame.
/// Off unless asked for: F3 toggles it in any scene, `hopball --overlay` (or SetShown) starts
/// with it on.
///
/// It shows, in a panel at the top left: the frame time and frames per second, the objects of the
/// running and the kept scenes, the renderers drawn and draw calls of the world this frame, the
/// touches with their finger ids and positions, the keyframes the scene's Animate runs, and the
/// sprites that show nothing because nothing ever played or set them (an Animation2D without
/// Autoplay builds no quad until it is played). Over the world it outlines every collider (green;
/// triggers yellow) as the main camera sees it, and rings each touch with its finger id beside it.
///
/// Cost: off, one key test per frame. On, the panel's text is rebuilt four times a second (that
/// allocates); the frames between allocate nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hop/platform/render/texture.h"
#include "hop/platform/runtime/engine_system.h"
#include "hop/platform/text/text_raster.h"

namespace hop {

class Animation2D;
class Collider;

class DebugOverlay : public EngineSystem {
  public:
    DebugOverlay();
    int order() const override { return kOrderOverlay; }

    /// Shows or hides the overlay (F3 toggles it).
    void SetShown(bool shown);
    /// Whether the overlay is shown.
    bool shown() const { return shown_; }
    /// The panel's text as last rebuilt ("" while hidden).
    const std::string& text() const { return text_; }

    /// Toggles the overlay on F3.
    void OnInput() override;
    void OnRender() override;

    /// Seconds between rebuilds of the panel's text.
    static constexpr float kRefresh = 0.25f;
    /// GUI depth of the panel: over every GUI draw of the game, the screen fade's included.
    static constexpr int kDepth = -2000;

  private:
    void Rebuild();
    void DrawColliders();
    void DrawTouches();
    void Panel();

    bool shown_ = false;
    float sinceRefresh_ = 0;
    int framesSinceRefresh_ = 0;
    float timeSinceRefresh_ = 0;
    bool rebuiltDrawing_ = false;  ///< the text was rebuilt on a frame that was drawn
    std::string text_;
    TextRaster panel_;
    std::vector<TextRaster> fingerLabels_;
    std::shared_ptr<Texture2D> white_;
    std::vector<Collider*> colliders_;
    std::vector<Animation2D*> sprites_;
};

}  // namespace hop
