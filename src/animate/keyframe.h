#pragma once
/// \class hop::IAnimateKeyFrame
/// IAnimateKeyFrame: the contract of every keyframe the scheduler (Animate) runs, reached as
/// Animate::IAnimateKeyFrame. A keyframe changes one thing over time, waits, calls back or runs
/// other keyframes. Keyframes are held as std::shared_ptr<IAnimateKeyFrame> by the scheduler or by
/// the group keyframe that contains them.
///
/// Adding a keyframe kind means adding a class that implements this interface; the scheduler needs
/// no change.
#include <cstdint>
#include <memory>
#include <typeinfo>
#include <utility>

#include "hop/platform/core/ref.h"

namespace hop {

class IAnimateKeyFrame {
  public:
    virtual ~IAnimateKeyFrame() = default;

    /// Called once when the keyframe begins to run: captures the start state, resets the clock.
    virtual void Start() = 0;
    /// Called when the keyframe leaves the scheduler or its group, however it ended.
    virtual void Stop() = 0;
    /// Advances by the frame time and applies the result; false once the keyframe is done.
    virtual bool Update() = 0;
    /// Asked of a running keyframe when `other` is started: true means this one gives way (it is
    /// stopped and removed).
    virtual bool IsEqual(const IAnimateKeyFrame& other) const = 0;
    /// The caller's id, passed to Finished; ids need not be unique.
    virtual int GetId() const = 0;

    /// True when `keyFrame` is one of this keyframe's children, at any depth (group keyframes).
    virtual bool Holds(const IAnimateKeyFrame& /*keyFrame*/) const { return false; }

  private:
    friend class Animate;
    /// The scheduler's pass that last updated this keyframe (0: none), so that a pass updates a
    /// keyframe at most once, however often handlers start it again during the pass.
    std::uint64_t updatedInPass_ = 0;
};

/// How the scheduler and the groups hold keyframes (shared: a caller may keep one to test or stop).
using KeyFramePtr = std::shared_ptr<IAnimateKeyFrame>;

/// The base of the keyframe classes: holds the id; Start and Stop do nothing and the keyframe
/// never gives way, unless the class says otherwise.
class KeyFrameBase : public IAnimateKeyFrame {
  public:
    /// `id` is the caller's, reported by GetId and passed to Finished.
    explicit KeyFrameBase(int id) : Id(id) {}

    int Id = 0;  ///< The keyframe's id (see GetId).

    void Start() override {}
    void Stop() override {}
    bool IsEqual(const IAnimateKeyFrame&) const override { return false; }
    int GetId() const override { return Id; }
};

/// A keyframe acting on a Source: gives way to a keyframe of the same class on the same Source.
template <class SourceT>
class SourceKeyFrame : public KeyFrameBase {
  public:
    /// `source` is the object acted on; a Ref or shared_ptr, so the keyframe sees it destroyed.
    SourceKeyFrame(int id, SourceT source) : KeyFrameBase(id), Source(std::move(source)) {}

    SourceT Source;  ///< The object acted on (a Ref does not own it).

    /// True when `other` is of the same class and acts on the same Source.
    bool IsEqual(const IAnimateKeyFrame& other) const override {
        // Same dynamic class, so `other` is a SourceKeyFrame<SourceT> too.
        return typeid(other) == typeid(*this) &&
               static_cast<const SourceKeyFrame&>(other).Source == Source;
    }
};

/// A one-shot command run by CommandGroupKeyFrame, reached as Animate::ICommand.
class ICommand {
  public:
    virtual ~ICommand() = default;
    /// Carries out the command (CommandGroupKeyFrame runs its commands, in order, as it starts).
    virtual void Execute() = 0;
};

/// A progress-model keyframe's fields: Elapsed, the progress, grows by frame time x Speed, and the
/// value goes from StartPos to Destination as it goes from 0 to 1. Speed is a rate here; the eased
/// keyframes' speed is a duration (both named at the motion core's track, track.h).
template <class SourceT, class Value>
class ProgressKeyFrame : public SourceKeyFrame<SourceT> {
  public:
    /// Acts on `src` towards `dst`; `speed` is progress a second (the way takes 1/speed seconds).
    ProgressKeyFrame(int id, SourceT src, Value dst, float speed)
        : SourceKeyFrame<SourceT>(id, std::move(src)), Destination(dst), Speed(speed) {}

    Value Destination;  ///< The value at progress 1.
    float Speed = 0;    ///< Progress a second.
    Value StartPos;     ///< The value at progress 0, taken by Start where the class reads one.
    float Elapsed = 0;  ///< The progress, reset to 0 by Start.
};

namespace animate_detail {
/// Logs "<keyFrame>: <what> is missing or has been destroyed" as an error. Keyframes whose object
/// is gone report it this way and end instead of touching it.
void ReportMissing(const char* keyFrame, const char* what);

/// The object behind `ref`, or null after reporting it as missing.
template <class T>
T* Live(const Ref<T>& ref, const char* keyFrame, const char* what) {
    T* p = ref.get();
    if (!p) ReportMissing(keyFrame, what);
    return p;
}

/// True when `other` is of exactly the same class as `self`.
template <class K>
const K* SameClass(const K& self, const IAnimateKeyFrame& other) {
    return typeid(other) == typeid(self) ? static_cast<const K*>(&other) : nullptr;
}

/// True when `other` is of the same class as `self` and has the same `field`.
template <class K, class C, class M>
bool SameClassAndField(const K& self, const IAnimateKeyFrame& other, M C::*field) {
    const K* o = SameClass(self, other);
    return o && o->*field == self.*field;
}
}  // namespace animate_detail

}  // namespace hop
