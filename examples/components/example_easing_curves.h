#pragma once
// ExampleEasingCurves: the keyframe example's board. It draws the curve of each of the 41 easing
// kinds in a grid with its name, and beside each curve a dot that the scene's Animate moves up
// and down with that easing (an eased MoveTo keyframe per dot, started again from the
// scheduler's Finished event), so the curve and the motion it makes are seen side by side.
#include <array>
#include <vector>

#include "hop/animate/ease.h"
#include "hop/platform/core/behaviour.h"
#include "hop/platform/core/ref.h"
#include "hop/platform/math/rect.h"
#include "hop/platform/render/material.h"
#include "hop/platform/text/text_raster.h"

namespace hop {

class Animate;
class Transform;

class ExampleEasingCurves : public Behaviour {
  public:
    // Seconds of one eased move of a dot.
    float Duration = 1.6f;
    // The dots' look.
    std::shared_ptr<Material> DotMaterial;

    void Start() override;
    void Update() override;
    void OnGUI() override;
    void OnDestroy() override;
    void Reflect(FieldVisitor& v) override;

    static constexpr int kColumns = 5;
    static constexpr int kRows = 9;

  private:
    // The curve box of easing `i`, in screen pixels (origin bottom-left).
    Rect Cell(int i) const;
    void Move(int i, bool up);
    void OnKeyFrameFinished(int id);

    std::array<TextRaster, kEaseCount> labels_;
    std::array<Transform*, kEaseCount> dots_{};
    std::array<bool, kEaseCount> up_{};
    Ref<Animate> animate_;
};

}  // namespace hop
