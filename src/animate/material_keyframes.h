#pragma once
/// \file
/// Keyframes on materials: texture cross-fades and a main-colour change.
///
/// The cross-fades swap the target's renderer to a two-texture material ("2D/Zbuf/UnlitAlphaMulti":
/// "_SubTex" tinted by "_SubColor" drawn over "_MainTex" by "_SubColor"'s alpha) for the fade, and
/// give the saved material back at the end, showing the incoming texture with the single-texture
/// shader "2D/Zbuf/UnlitAlphaColoring". A material's main colour is its "_Color".
#include <memory>

#include "hop/animate/keyframe.h"
#include "hop/platform/math/color.h"

namespace hop {

class GameObject;
class Material;
class Renderer;
class Texture2D;

/// The cross-fade both texture lerps run: from the renderer's main texture (Source, read by Start)
/// to Destination, progress per second Speed. Gives way to a cross-fade of the same class whose
/// Source is the same texture.
class TextureFade : public SourceKeyFrame<std::shared_ptr<Texture2D>> {
  public:
    static constexpr float MinArrivalDistance = 0.005f;  ///< Ends once the alpha is this near.

    Ref<GameObject> Target;                  ///< The object whose renderer is faded (not owned).
    std::shared_ptr<Texture2D> Destination;  ///< The incoming texture.
    float Speed = 0;  ///< Progress a second (the fade takes about 1/Speed seconds).

    /// Turns a running fade around: without a texture, swaps Source and Destination; with one, it
    /// becomes the Destination and the progress is mirrored.
    ///@{
    void ReverseNow() { ReverseNow(nullptr); }
    void ReverseNow(std::shared_ptr<Texture2D> destination);
    ///@}

    /// The two-texture material shown during the fade (shared with the caller that passed it).
    const std::shared_ptr<hop::Material>& FadeMaterial() const { return Material; }

  protected:
    /// Fades `target`'s renderer to `destination` through `sharedMat`, the fade material; `speed`
    /// is progress a second.
    TextureFade(int id, GameObject* target, std::shared_ptr<hop::Material> sharedMat,
                std::shared_ptr<Texture2D> destination, float speed);

    /// Swaps the target's renderer to the fade shader, saves its material and reads Source from
    /// it; null (and the fade not playing) when the renderer, its material or the fade material
    /// is missing.
    Renderer* BeginFade(const char* keyFrame);
    /// Puts the colours and both textures on the fade material and gives it to the renderer.
    void ShowFade(Renderer& r, Color mainColor, Color subColor);
    /// One step: the progress grows and `tint`'s alpha, shown as "_SubColor", follows it. Ends the
    /// fade (with `tint`) once it arrives; false then.
    bool StepFade(Color& tint);
    /// Gives the renderer back the saved material showing Destination in `tint`.
    void EndFade(Color tint);

    std::shared_ptr<hop::Material> Material;  ///< the two-texture material of the fade
    /// The renderer's material before the fade, given back at the end.
    std::shared_ptr<hop::Material> SaveMaterial;
    float Elapsed = 0;       ///< the progress, 0 at Start
    float Alpha = 0;         ///< the incoming texture's alpha now
    float StartAlpha = 0;    ///< the alpha at progress 0 (0.5 minus the saved colour's alpha)
    float EndAlpha = 1;      ///< the alpha at which the fade ends
    bool IsPlaying = false;  ///< between a successful Start and the end of the fade
};

/// Cross-fade drawing the incoming texture in the main colour of the saved material.
class TextureLerp : public TextureFade {
  public:
    /// See TextureFade's constructor.
    TextureLerp(int id, GameObject* target, std::shared_ptr<hop::Material> sharedMat,
                std::shared_ptr<Texture2D> destination, float speed)
        : TextureFade(id, target, std::move(sharedMat), std::move(destination), speed) {}

    void Start() override;
    void Stop() override { EndFade(MatColor); }
    bool Update() override { return StepFade(MatColor); }

    /// The incoming texture's alpha now (0..1 along the fade).
    float CurrentAlpha() const { return Alpha; }

  private:
    Color MatColor;
};

/// Cross-fade with the incoming texture tinted by DestinationCol.
class TextureLerpNoAlpha : public TextureFade {
  public:
    /// As TextureFade's constructor; `destinationCol` tints the incoming texture (its alpha is
    /// replaced by the fade's).
    TextureLerpNoAlpha(int id, GameObject* target, std::shared_ptr<hop::Material> sharedMat,
                       std::shared_ptr<Texture2D> destination, float speed, Color destinationCol);

    Color DestinationCol;  ///< The tint of the incoming texture, kept on the material at the end.
    /// The main colour of the fade material at construction (kept, not used).
    Color StartColor;

    void Start() override;
    void Stop() override { EndFade(DestinationCol); }
    bool Update() override { return StepFade(DestinationCol); }
};

/// Linear change of a material's main colour to Destination (always ending opaque) in 1/Speed s.
class ColorLerp : public KeyFrameBase {
  public:
    static constexpr float MinArrivalDistance = 0.005f;  ///< Ends once the progress is this near 1.

    /// Changes `target`'s main colour (the material is shared, not copied); `speed` is progress a
    /// second.
    ColorLerp(int id, std::shared_ptr<Material> target, Color destination, float speed,
              std::shared_ptr<Texture2D> empty)
        : KeyFrameBase(id),
          Target(std::move(target)),
          Destination(destination),
          Speed(speed),
          Empty(std::move(empty)) {}

    std::shared_ptr<Material> Target;  ///< The material changed; null ends the keyframe.
    Color Destination;                 ///< The final colour; its alpha is set to 1 by Start.
    float Speed = 0;                   ///< Progress a second.
    /// Stored, not used.
    std::shared_ptr<Texture2D> Empty;

    void Start() override;
    bool Update() override;
    /// Gives way to a ColorLerp with the same Id.
    bool IsEqual(const IAnimateKeyFrame& other) const override {
        return animate_detail::SameClassAndField(*this, other, &ColorLerp::Id);
    }

  private:
    float Elapsed = 0;
    bool IsPlaying = false;
    Color StartColor;
};

}  // namespace hop
