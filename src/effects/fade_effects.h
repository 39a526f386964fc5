#pragma once
/// \class hop::FadeEffects
/// FadeEffects: darkens or clears the whole screen by drawing a black-tinted full-screen texture
/// with a changing opacity from OnGUI, and announces the end of each fade through EffectFinished
/// (one argument: the FadeEffects itself, as FadeEffects*).
///
/// Every GUI pass while enabled advances the fade by a full step (FadeDir x FadeSpeed x the last
/// frame's time), so a frame with several passes fades faster. The pass that brings Alpha to
/// exactly 0 or 1 disables the component and dispatches EffectFinished. FadeIn starts at 0 going
/// down, so it ends on its first pass; FadeOut starts at half opacity going up.
///
/// FadeTo(alpha, seconds) goes from the current Alpha to `alpha` in that many seconds of game time
/// (once per frame however many GUI passes it has), dispatches EffectFinished when it gets there,
/// and then holds: the component stays enabled and keeps drawing the overlay at that opacity
/// until the next FadeTo, FadeIn or FadeOut. An overlay held at 0 draws nothing.
#include <cstdint>
#include <memory>

#include "hop/effects/event_dispatcher.h"
#include "hop/platform/core/behaviour.h"
#include "hop/platform/core/ref.h"
#include "hop/platform/render/texture.h"

namespace hop {

class FadeEffects : public Behaviour {
  public:
    /// Dispatched when a fade reaches its end (argument: this FadeEffects).
    EventDispatcher EffectFinished;
    /// Opacity of the overlay, in [0, 1] after each pass.
    float Alpha = 0;
    /// +1 towards opaque, -1 towards transparent.
    float FadeDir = 0;
    /// Opacity change per second (1 unless the scene sets it).
    float FadeSpeed = 1;
    /// The image stretched over the screen; a 1x1 opaque white texture is made when none is set.
    std::shared_ptr<Texture2D> FadeOutTexture;

    /// The fade component of the loaded scene, or null (with an information line) when there is
    /// none. The first one found is cached until it is destroyed.
    static FadeEffects* Instance();

    /// Clears the screen: from opacity 0 downwards, so it ends at its first pass.
    void FadeIn();
    /// Darkens the screen: from half opacity up to opaque at FadeSpeed.
    void FadeOut();
    /// Fades to `alpha` (clamped to [0, 1]) over `seconds` (0 or less: at the next pass) and
    /// holds it there.
    void FadeTo(float alpha, float seconds);
    /// Whether a FadeTo is under way or holding.
    bool holding() const { return toActive_; }
    /// Dispatches EffectFinished.
    void OnEffectFinished();

    void Start() override;
    void OnGUI() override;
    void Reflect(FieldVisitor& v) override;

    /// Overlay depth: in front of GUI drawn at a greater depth.
    static constexpr int kDepth = -1000;

  private:
    /// One GUI pass of a FadeTo: steps Alpha towards the target once per frame, draws, and
    /// announces the arrival once.
    void FadeToPass();
    void Draw();

    static inline Ref<FadeEffects> instance;
    bool toActive_ = false;
    bool toArrived_ = false;
    float toTarget_ = 0;
    float toRate_ = 0;      ///< opacity per second; 0: reach the target at the next pass
    int64_t toFrame_ = -1;  ///< the frame whose pass last stepped Alpha
};

}  // namespace hop
