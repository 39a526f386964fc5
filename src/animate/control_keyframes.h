#pragma once
/// \file
/// Keyframes that wait, run commands or call back. None of them gives way to another keyframe.
#include <any>
#include <vector>

#include "hop/animate/keyframe.h"
#include "hop/platform/core/event.h"
#include "hop/platform/core/transform.h"

namespace hop {

/// Ends in the update in which the accumulated frame time reaches Delay.
class DelayKeyframe : public KeyFrameBase {
  public:
    DelayKeyframe(int id, float delay) : KeyFrameBase(id), Delay(delay) {}

    float Delay = 0;

    void Start() override { elapsed = 0; }
    bool Update() override;

  private:
    float elapsed = 0;
};

/// Ends in the update in which the accumulated frame time passes Duration.
class SleepKeyFrame : public KeyFrameBase {
  public:
    SleepKeyFrame(int id, float dur) : KeyFrameBase(id), Duration(dur) {}

    float Duration = 0;
    float Elapsed = 0;

    void Start() override { Elapsed = 0; }
    bool Update() override;
};

/// Executes its commands, in order, when it starts; ends at its first update.
class CommandGroupKeyFrame : public KeyFrameBase {
  public:
    CommandGroupKeyFrame(int id, std::vector<std::shared_ptr<ICommand>> commands)
        : KeyFrameBase(id), Commands(std::move(commands)) {}

    std::vector<std::shared_ptr<ICommand>> Commands;

    void Start() override;
    bool Update() override { return false; }
};

/// Called with the keyframe's id and its parameter.
using AnimateInvokeHandler = Delegate<int, const std::any&>;

/// Calls handler(Id, invokeParam) at its first update and ends.
class InvokeDelagate : public KeyFrameBase {
  public:
    InvokeDelagate(int id, AnimateInvokeHandler hdlr, std::any param = {})
        : KeyFrameBase(id), handler(std::move(hdlr)), invokeParam(std::move(param)) {}

    AnimateInvokeHandler handler;
    std::any invokeParam;

    bool Update() override;
};

/// Sets a transform's local position.
class SetLocalPosition : public ICommand {
  public:
    SetLocalPosition(Transform* src, Vector3 localPos) : Source(src), LocalPosition(localPos) {}
    Ref<Transform> Source;
    Vector3 LocalPosition;
    void Execute() override;
};

/// Sets a transform's local scale.
class SetLocalScale : public ICommand {
  public:
    SetLocalScale(Transform* src, Vector3 localScale) : Source(src), LocalScale(localScale) {}
    Ref<Transform> Source;
    Vector3 LocalScale;
    void Execute() override;
};

}  // namespace hop
