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
    /// Waits `delay` seconds.
    DelayKeyframe(int id, float delay) : KeyFrameBase(id), Delay(delay) {}

    float Delay = 0;  ///< Seconds.

    void Start() override { elapsed = 0; }
    bool Update() override;

  private:
    float elapsed = 0;
};

/// Ends in the update in which the accumulated frame time passes Duration.
class SleepKeyFrame : public KeyFrameBase {
  public:
    /// Waits `dur` seconds.
    SleepKeyFrame(int id, float dur) : KeyFrameBase(id), Duration(dur) {}

    float Duration = 0;  ///< Seconds.
    float Elapsed = 0;   ///< Seconds of frame time since Start.

    void Start() override { Elapsed = 0; }
    bool Update() override;
};

/// Executes its commands, in order, when it starts; ends at its first update.
class CommandGroupKeyFrame : public KeyFrameBase {
  public:
    /// Takes the commands it runs; a null one is reported when its turn comes.
    CommandGroupKeyFrame(int id, std::vector<std::shared_ptr<ICommand>> commands)
        : KeyFrameBase(id), Commands(std::move(commands)) {}

    std::vector<std::shared_ptr<ICommand>> Commands;  ///< Run in this order by Start.

    void Start() override;
    bool Update() override { return false; }
};

/// Called with the keyframe's id and its parameter.
using AnimateInvokeHandler = Delegate<int, const std::any&>;

/// Calls handler(Id, invokeParam) at its first update and ends.
class InvokeDelagate : public KeyFrameBase {
  public:
    /// Calls `hdlr` with `param`; an empty handler is reported as an error at the update.
    InvokeDelagate(int id, AnimateInvokeHandler hdlr, std::any param = {})
        : KeyFrameBase(id), handler(std::move(hdlr)), invokeParam(std::move(param)) {}

    /// The handler; a copy is called, so it may replace itself while it runs.
    AnimateInvokeHandler handler;
    std::any invokeParam;  ///< Passed to the handler as it is.

    bool Update() override;
};

/// Sets a transform's local position.
class SetLocalPosition : public ICommand {
  public:
    /// Sets `src`'s (not owned) local position to `localPos` when executed.
    SetLocalPosition(Transform* src, Vector3 localPos) : Source(src), LocalPosition(localPos) {}
    Ref<Transform> Source;  ///< The transform; a destroyed one is reported and left alone.
    Vector3 LocalPosition;  ///< The position set.
    void Execute() override;
};

/// Sets a transform's local scale.
class SetLocalScale : public ICommand {
  public:
    /// Sets `src`'s (not owned) local scale to `localScale` when executed.
    SetLocalScale(Transform* src, Vector3 localScale) : Source(src), LocalScale(localScale) {}
    Ref<Transform> Source;  ///< The transform; a destroyed one is reported and left alone.
    Vector3 LocalScale;     ///< The scale set.
    void Execute() override;
};

}  // namespace hop
