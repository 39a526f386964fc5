#pragma once
// Keyframes that wait, run commands or call back. None of them gives way to another keyframe.
#include <any>
#include <vector>

#include "animate/keyframe.h"
#include "platform/core/event.h"
#include "platform/core/transform.h"

namespace hop {

// Ends in the update in which the accumulated frame time reaches Delay.
class DelayKeyframe : public IAnimateKeyFrame {
  public:
    DelayKeyframe(int id, float delay) : Id(id), Delay(delay) {}

    int Id = 0;
    float Delay = 0;

    void Start() override { elapsed = 0; }
    void Stop() override {}
    bool Update() override;
    bool IsEqual(const IAnimateKeyFrame&) const override { return false; }
    int GetId() const override { return Id; }

  private:
    float elapsed = 0;
};

// Ends in the update in which the accumulated frame time passes Duration.
class SleepKeyFrame : public IAnimateKeyFrame {
  public:
    SleepKeyFrame(int id, float dur) : Duration(dur), Id(id) {}

    float Duration = 0;
    float Elapsed = 0;
    int Id = 0;

    void Start() override { Elapsed = 0; }
    void Stop() override {}
    bool Update() override;
    bool IsEqual(const IAnimateKeyFrame&) const override { return false; }
    int GetId() const override { return Id; }
};

// Executes its commands, in order, when it starts; ends at its first update.
class CommandGroupKeyFrame : public IAnimateKeyFrame {
  public:
    CommandGroupKeyFrame(int id, std::vector<std::shared_ptr<ICommand>> commands)
        : Id(id), Commands(std::move(commands)) {}

    int Id = 0;
    std::vector<std::shared_ptr<ICommand>> Commands;

    void Start() override;
    void Stop() override {}
    bool Update() override { return false; }
    bool IsEqual(const IAnimateKeyFrame&) const override { return false; }
    int GetId() const override { return Id; }
};

// Called with the keyframe's id and its parameter.
using AnimateInvokeHandler = Delegate<int, const std::any&>;

// Calls handler(Id, invokeParam) at its first update and ends.
class InvokeDelagate : public IAnimateKeyFrame {
  public:
    InvokeDelagate(int id, AnimateInvokeHandler hdlr, std::any param = {})
        : handler(std::move(hdlr)), Id(id), invokeParam(std::move(param)) {}

    AnimateInvokeHandler handler;
    int Id = 0;
    std::any invokeParam;

    void Start() override {}
    void Stop() override {}
    bool Update() override;
    bool IsEqual(const IAnimateKeyFrame&) const override { return false; }
    int GetId() const override { return Id; }
};

// Sets a transform's local position.
class SetLocalPosition : public ICommand {
  public:
    SetLocalPosition(Transform* src, Vector3 localPos) : Source(src), LocalPosition(localPos) {}
    Ref<Transform> Source;
    Vector3 LocalPosition;
    void Execute() override;
};

// Sets a transform's local scale.
class SetLocalScale : public ICommand {
  public:
    SetLocalScale(Transform* src, Vector3 localScale) : Source(src), LocalScale(localScale) {}
    Ref<Transform> Source;
    Vector3 LocalScale;
    void Execute() override;
};

}  // namespace hop
