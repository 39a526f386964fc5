#pragma once
/// \class hop::StageTween
/// StageTween: plays lists of eased tweens on its own object, without the scheduler: position
/// tweens (world position), rotation tweens (world Euler angles, degrees) and alpha tweens (the
/// colour of the object's GUI texture, or else of its renderer's own material). Each tween waits
/// for its delay, takes its start value from the object then, and ends the running tweens of its
/// kind that were added at another time. With loopArray, once every tween has ended all of them
/// wait for their delays again. Time is the engine clock: each record is stepped as a clock track
/// of the motion core, and its pass rule (the overshoot written on the last frame) is StageTween's
/// in hop/platform/math/motion_rules.h.
#include <variant>
#include <vector>

#include "hop/animate/tween_records.h"
#include "hop/platform/core/behaviour.h"
#include "hop/platform/math/color.h"

namespace hop {

class GUITexture;
class Material;

class StageTween : public Behaviour {
  public:
    /// The tweens added on Start, by kind (scene data); editing them later changes no running
    /// tween.
    ///@{
    std::vector<TweenPositionObject> positions;
    std::vector<TweenRotationObject> rotations;
    std::vector<TweenAlphaObject> alphas;
    ///@}
    /// Once every tween has ended, start all of them over (each waits for its delay again).
    bool loopArray = false;

    /// Add a fresh copy of `obj` (its totalTime, delay, ease, tweenValue) that starts its delay
    /// now. Also usable at run time.
    ///@{
    void TweenPosition(const TweenPositionObject& obj);
    void TweenRotation(const TweenRotationObject& obj);
    void TweenAlpha(const TweenAlphaObject& obj);
    ///@}

    void Reflect(FieldVisitor& v) override;
    void Start() override;
    void Update() override;

  private:
    using Record = std::variant<TweenPositionObject, TweenRotationObject, TweenAlphaObject>;

    void AddTweens();
    void DetectDelay();
    void ClearTweensSameType(const BaseTweenObject& obj);
    void UpdateTween();
    void UpdatePosition(TweenPositionObject& tween);
    void UpdateRotation(TweenRotationObject& tween);
    void UpdateAlpha(TweenAlphaObject& tween);
    void MakeLoop();
    /// The colour alpha tweens change: the object's GUI texture's, or else the main colour of its
    /// renderer's own material. Empty when the object has neither.
    struct ColorHolder {
        GUITexture* gui = nullptr;
        Material* material = nullptr;
        explicit operator bool() const { return gui || material; }
        Color Get() const;
        void Set(Color c) const;
    };
    ColorHolder Holder() const;

    std::vector<Record> tweens;
};

}  // namespace hop
