#pragma once
/// \class hop::BlurEffect
/// BlurEffect: blurs the sprite on its own object (an Animation2D, the source) with background
/// copies of it. Copy i is 10% larger than the one before, 0.5 units further along z and drawn with
/// the "2D/UnlitAlpha Opacity" shader in (1, 1, 1, 0.7 - 0.1 i). While the component is enabled the
/// copies follow the source's clip and frame and fade from transparent to their colours and back,
/// each fade lasting 1 / Speed seconds.
///
/// States: not prepared -> running (enabled, copies visible) <-> hidden (disabled, copies hidden)
/// -> destroyed. The copies are made before the first frame, or by ShowBlur on a component that
/// has never run one. Every run starts with a fade from transparent.
#include <memory>
#include <vector>

#include "hop/platform/core/behaviour.h"
#include "hop/platform/core/ref.h"
#include "hop/platform/math/color.h"

namespace hop {

class Animation2D;
class Material;

class BlurEffect : public Behaviour {
  public:
    int32_t BackgroundClones = 3;  ///< how many copies
    float Speed = 3;               ///< fades per second

    /// True while the copies fade from their colours towards transparent.
    bool IsFadeIn() const { return currentStart == &startColors; }

    /// Enables the effect and shows the copies (made now if need be), starting a fresh fade; an
    /// error line after DestroyBlur.
    void ShowBlur();
    /// Hides the copies and disables the effect.
    void HideBlur();
    /// Disables the effect and destroys the copies for good.
    void DestroyBlur();

    /// The copies (for tests and tools).
    const std::vector<Ref<Animation2D>>& Clones() const { return clones; }
    /// Whether the copies have been made.
    bool Prepared() const { return prepared_; }

    void Start() override;
    void Update() override;
    void Reflect(FieldVisitor& v) override;

  private:
    void PrepareClones();
    void SetVisible(bool isVisible);
    void ResetBlur();

    Ref<Animation2D> SourceAnimation2D;
    std::vector<Ref<Animation2D>> clones;
    std::vector<std::shared_ptr<Material>> materials_;  ///< each copy's own material
    std::vector<Color> startColors;
    std::vector<Color> endColors;
    const std::vector<Color>* currentStart = nullptr;
    const std::vector<Color>* currentEnd = nullptr;
    float elapsed = 0;
    bool prepared_ = false;
    bool destroyed_ = false;
};

}  // namespace hop
