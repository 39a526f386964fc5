#pragma once
// A headless engine with a scene holding the scheduler, frames of a set time, and helpers that
// record the scheduler's Finished events with the frame they came in.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/engine_fixture.h"
#include "hop/animate/animate.h"
#include "hop/animate/control_keyframes.h"
#include "hop/platform/base/time.h"

namespace hop::test {

class AnimateTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine->SetFrameTime(FrameTime());
        animate = Make("Animate")->AddComponent<Animate>();
        animate->Finished += AnimateEventHandler::FromCallable(
            [this](int id) { finished.emplace_back(Time::frameCount(), id); });
        Animate::StopSequence = false;
    }
    virtual float FrameTime() { return 0.25f; }

    Transform* Object(const char* name, Vector3 position = {}) {
        Transform* t = Make(name)->transform();
        t->SetLocalPosition(position);
        return t;
    }
    // Runs frames until `frames` have run since the engine started.
    void RunUntilFrame(int64_t frames) {
        while (Time::frameCount() < frames) engine->Frame();
    }
    std::vector<int> FinishedIds() const {
        std::vector<int> ids;
        for (const auto& f : finished) ids.push_back(f.second);
        return ids;
    }

    Animate* animate = nullptr;
    // (frame, id) for each Finished event, in order.
    std::vector<std::pair<int64_t, int>> finished;
};

// A keyframe that records its calls and ends after a set number of updates.
class ProbeKeyFrame : public IAnimateKeyFrame {
  public:
    ProbeKeyFrame(int id, std::vector<std::string>* log, int updates = 1000000, int key = 0)
        : id_(id), updates_(updates), key_(key), log_(log) {}
    void Start() override { Log("Start"); }
    void Stop() override {
        Log("Stop");
        if (onStop) onStop();
    }
    bool Update() override {
        ++updated;
        Log("Update");
        if (onUpdate) onUpdate();
        return updated < updates_;
    }
    // Gives way to a probe with the same non-zero key.
    bool IsEqual(const IAnimateKeyFrame& other) const override {
        auto* o = dynamic_cast<const ProbeKeyFrame*>(&other);
        return o && key_ != 0 && o->key_ == key_;
    }
    int GetId() const override { return id_; }

    int updated = 0;
    std::function<void()> onUpdate;
    std::function<void()> onStop;

  private:
    void Log(const char* what) {
        if (log_) log_->push_back(std::to_string(id_) + "." + what);
    }
    int id_, updates_, key_;
    std::vector<std::string>* log_;
};

}  // namespace hop::test
