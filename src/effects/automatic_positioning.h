#pragma once
/// \class hop::AutomaticPositioning
/// AutomaticPositioning: moves its object horizontally so that it keeps its distance from the
/// nearer side edge of the screen when the screen is wider or narrower than the reference screen
/// the scene was laid out for (9:16 in portrait, 4:3 in landscape, orthographic camera of size 5).
/// An object left of centre keeps its distance from the left edge, one right of centre from the
/// right edge, one exactly at the centre stays.
///
/// With isRunAutomatic the object is positioned once, when first enabled or before its first frame,
/// whichever comes first, and never again. Without it, every SetPos() call adjusts the current
/// position again.
#include "hop/platform/core/behaviour.h"
#include "hop/platform/core/ref.h"
#include "hop/platform/math/vector.h"
#include "hop/platform/render/camera.h"

namespace hop {

class AutomaticPositioning : public Behaviour {
  public:
    /// Marker of an object not yet positioned.
    static constexpr float kUnpositioned = -99999.0f;
    /// World width of the reference screens for an orthographic camera of size 5.
    static constexpr float kPortraitReferenceWidth = 5.622817f;
    static constexpr float kLandscapeReferenceWidth = 13.32068f;  ///< likewise, landscape

    /// Scene setting: false leaves the object where it is (SetPos does nothing).
    bool IsProportionatePositioningEnabled = true;
    /// The camera the object is seen through; the camera of the object tagged "MainCamera" when
    /// unset.
    Ref<Camera> UICamera;
    /// Scene setting: position on enable and start (false: only when SetPos is called).
    bool isRunAutomatic = true;

    /// Positions the object now.
    void SetPos();

    /// The object's distance from its reference edge once positioned (0 when centred), or
    /// kUnpositioned.
    float origPos() const { return OrigPos; }
    /// Whether the object has been positioned.
    bool isObjectPositionSet() const { return IsObjectPositionSet; }
    /// The reference aspect (width, height) chosen by the latest positioning.
    Vector2 baseDeviceAspect() const { return BaseDeviceAspect; }

    void OnEnable() override;
    void Start() override;
    void Reflect(FieldVisitor& v) override;

  private:
    Vector2 BaseDeviceAspect;
    float OrigPos = kUnpositioned;
    bool IsObjectPositionSet = false;
};

}  // namespace hop
