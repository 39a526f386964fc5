#pragma once
// Keyframes on materials: texture cross-fades and a main-colour change.
//
// The cross-fades swap the target's renderer to a two-texture material ("2D/Zbuf/UnlitAlphaMulti":
// "_SubTex" tinted by "_SubColor" drawn over "_MainTex" by "_SubColor"'s alpha) for the fade, and
// give the saved material back at the end, showing the incoming texture with the single-texture
// shader "2D/Zbuf/UnlitAlphaColoring". A material's main colour is its "_Color".
#include <memory>

#include "animate/keyframe.h"
#include "platform/core/game_object.h"
#include "platform/math/color.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"

namespace hop {

// Cross-fade from the renderer's main texture to Destination; progress per second Speed.
class TextureLerp : public IAnimateKeyFrame {
  public:
    static constexpr float MinArrivalDistance = 0.005f;

    TextureLerp(int id, GameObject* target, std::shared_ptr<hop::Material> sharedMat,
                std::shared_ptr<Texture2D> destination, float speed)
        : Id(id),
          Target(target),
          Destination(std::move(destination)),
          Speed(speed),
          Material(std::move(sharedMat)) {}

    int Id = 0;
    Ref<GameObject> Target;
    std::shared_ptr<Texture2D> Destination;
    // The outgoing texture, read from the saved material by Start.
    std::shared_ptr<Texture2D> Source;
    float Speed = 0;

    void Start() override;
    void Stop() override;
    bool Update() override;
    // Gives way to a cross-fade of the same class whose Source is the same texture.
    bool IsEqual(const IAnimateKeyFrame& other) const override;
    int GetId() const override { return Id; }

    // Turns a running fade around: without a texture, swaps Source and Destination; with one, it
    // becomes the Destination and the progress is mirrored.
    void ReverseNow() { ReverseNow(nullptr); }
    void ReverseNow(std::shared_ptr<Texture2D> destination);

    const std::shared_ptr<hop::Material>& FadeMaterial() const { return Material; }
    float CurrentAlpha() const { return Alpha; }

  private:
    std::shared_ptr<hop::Material> Material;  // the two-texture material of the fade
    std::shared_ptr<hop::Material> SaveMaterial;
    float Elapsed = 0;
    float Alpha = 0;
    float StartAlpha = 0;
    float EndAlpha = 1;
    bool IsPlaying = false;
    Color MatColor;
};

// TextureLerp with the incoming texture tinted by DestinationCol.
class TextureLerpNoAlpha : public IAnimateKeyFrame {
  public:
    static constexpr float MinArrivalDistance = 0.005f;

    TextureLerpNoAlpha(int id, GameObject* target, std::shared_ptr<hop::Material> sharedMat,
                       std::shared_ptr<Texture2D> destination, float speed, Color destinationCol);

    Color DestinationCol;
    // The main colour of the fade material at construction (kept, not used).
    Color StartColor;
    int Id = 0;
    Ref<GameObject> Target;
    std::shared_ptr<Texture2D> Destination;
    std::shared_ptr<Texture2D> Source;
    float Speed = 0;

    void Start() override;
    void Stop() override;
    bool Update() override;
    bool IsEqual(const IAnimateKeyFrame& other) const override;
    int GetId() const override { return Id; }

    void ReverseNow() { ReverseNow(nullptr); }
    void ReverseNow(std::shared_ptr<Texture2D> destination);

    const std::shared_ptr<hop::Material>& FadeMaterial() const { return Material; }

  private:
    std::shared_ptr<hop::Material> Material;
    std::shared_ptr<hop::Material> SaveMaterial;
    float Elapsed = 0;
    float Alpha = 0;
    float StartAlpha = 0;
    float EndAlpha = 1;
    bool IsPlaying = false;
    Color MatColor;
};

// Linear change of a material's main colour to Destination (always ending opaque) in 1/Speed s.
class ColorLerp : public IAnimateKeyFrame {
  public:
    static constexpr float MinArrivalDistance = 0.005f;

    ColorLerp(int id, std::shared_ptr<Material> target, Color destination, float speed,
              std::shared_ptr<Texture2D> empty)
        : Id(id),
          Target(std::move(target)),
          Destination(destination),
          Speed(speed),
          Empty(std::move(empty)) {}

    int Id = 0;
    std::shared_ptr<Material> Target;
    Color Destination;
    float Speed = 0;
    // Stored, not used.
    std::shared_ptr<Texture2D> Empty;

    void Start() override;
    void Stop() override {}
    bool Update() override;
    // Gives way to a ColorLerp with the same Id.
    bool IsEqual(const IAnimateKeyFrame& other) const override;
    int GetId() const override { return Id; }

  private:
    float Elapsed = 0;
    bool IsPlaying = false;
    Color StartColor;
};

}  // namespace hop
