#include "hop/animate/animate.h"

#include <algorithm>
#include <string>
#include <typeinfo>

#include "hop/platform/base/debug.h"
#include "hop/platform/base/type_name.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/core/scene_manager.h"

namespace hop {

HOP_REGISTER_COMPONENT(Animate)

Animate* Animate::Instance() {
    if (Animate* cached = instance.get()) return cached;
    Animate* found = FindObjectOfType<Animate>();
    if (!found) {
        ReportMissingSingleton(
            "Animate",
            "Could not locate an Animate object. You have to have exactly one Animate in the "
            "scene.",
            LogLevel::Info);
        instance.reset();
        return nullptr;
    }
    instance = Ref<Animate>(found);
    found->Initialize();
    return found;
}

void Animate::Initialize() {
    if (isInitialized) return;
    animations_.reserve(64);
    isInitialized = true;
}

void Animate::Start() { Initialize(); }

void Animate::StartKeyFrame(const KeyFramePtr& keyFrame) {
    if (!keyFrame) {
        Debug::LogError("Animate.StartKeyFrame: no keyframe given");
        return;
    }
    if (KeyFramePtr old = FindKeyframe(*keyFrame)) {
        old->Stop();
        // Stop may itself have changed the list; remove the object wherever it now stands.
        std::size_t at = IndexOf(old.get());
        if (at != kNotFound) RemoveAt(at);
    }
    animations_.push_back(keyFrame);
    keyFrame->Start();
}

KeyFramePtr Animate::FindKeyframe(const IAnimateKeyFrame& keyFrame) const {
    return FindKeyframe(keyFrame, nullptr);
}

KeyFramePtr Animate::FindKeyframe(const IAnimateKeyFrame& keyFrame,
                                  const IAnimateKeyFrame* starter) const {
    for (const KeyFramePtr& entry : animations_) {
        if (!entry) continue;
        if (starter && (entry.get() == starter || entry->Holds(*starter))) continue;
        if (entry->IsEqual(keyFrame)) return entry;
    }
    return nullptr;
}

void Animate::StopKeyFrame(const KeyFramePtr& keyFrame) {
    if (!keyFrame) return;
    KeyFramePtr hold = keyFrame;
    hold->Stop();
    std::size_t at = IndexOf(hold.get());
    if (at != kNotFound) RemoveAt(at);
}

void Animate::Stop(int eventName) {
    for (std::size_t i = 0; i < animations_.size();) {
        if (!animations_[i] || animations_[i]->GetId() != eventName) {
            ++i;
            continue;
        }
        KeyFramePtr hold = animations_[i];
        hold->Stop();
        std::size_t at = IndexOf(hold.get());
        if (at == kNotFound) continue;  // Stop removed it already
        RemoveAt(at);
        // Outside a pass the following entries moved up into its position (which is before i
        // when its Stop removed earlier entries); inside a pass the entry was cleared in place
        // and the search goes on past it.
        i = inPass_ ? at + 1 : at;
    }
}

void Animate::StopAll() {
    // The keyframes running at the call, each stopped and removed unless an earlier one's Stop
    // already took it out; keyframes those Stops start keep running.
    const std::vector<KeyFramePtr> running = animations_;
    for (const KeyFramePtr& entry : running) {
        if (!entry || IndexOf(entry.get()) == kNotFound) continue;
        entry->Stop();
        const std::size_t at = IndexOf(entry.get());
        if (at != kNotFound) RemoveAt(at);
    }
}

bool Animate::IsPlaying(int eventName) const {
    return std::any_of(animations_.begin(), animations_.end(),
                       [&](const KeyFramePtr& e) { return e && e->GetId() == eventName; });
}

bool Animate::IsPlaying(const KeyFramePtr& keyFrame) const { return IsPlaying(keyFrame.get()); }

bool Animate::IsPlaying(const IAnimateKeyFrame* keyFrame) const {
    return keyFrame && IndexOf(keyFrame) != kNotFound;
}

void Animate::DebugLog() const {
    for (const KeyFramePtr& entry : animations_)
        if (entry) Debug::Log(std::string("Animate: ") + DescribeKeyFrame(*entry));
}

std::string Animate::DescribeKeyFrame(const IAnimateKeyFrame& keyFrame) {
    return std::string(CachedShortTypeName(typeid(keyFrame))) + " id " +
           std::to_string(keyFrame.GetId());
}

void Animate::OnFinished(int id) {
    if (!Finished.Empty()) Finished.Raise(id);
}

void Animate::Update() {
    if (animations_.empty()) return;
    inPass_ = true;
    cleared_ = 0;
    const std::uint64_t pass = ++passes_;
    // A handler may destroy the scheduler (or its scene): the pass then ends untouched.
    const Ref<Animate> self(this);
    // The length is re-read at every step: keyframes started during the pass are reached in it,
    // unless the pass has updated them already (started again by a handler), which waits for the
    // next pass; so no pass runs without end.
    for (std::size_t i = 0; i < animations_.size(); ++i) {
        if (!animations_[i] || animations_[i]->updatedInPass_ == pass) continue;
        // Held for the step: the keyframe may be stopped (and released) while it runs.
        KeyFramePtr current = animations_[i];
        current->updatedInPass_ = pass;
        const bool running = current->Update();
        if (!self) return;
        if (running) continue;
        if (animations_[i] != current) continue;  // stopped during its own Update
        current->Stop();
        if (!self) return;
        OnFinished(current->GetId());
        if (!self) return;
        // A Finished handler may already have stopped or replaced it; positions do not move
        // during the pass, so the slot holds this keyframe unless it was removed.
        if (animations_[i] == current) RemoveAt(i);
    }
    inPass_ = false;
    if (cleared_ > 0) {
        std::erase(animations_, nullptr);
        cleared_ = 0;
    }
}

void Animate::RemoveAt(std::size_t index) {
    if (inPass_) {
        animations_[index].reset();
        ++cleared_;
    } else {
        animations_.erase(animations_.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

std::size_t Animate::IndexOf(const IAnimateKeyFrame* keyFrame) const {
    for (std::size_t i = 0; i < animations_.size(); ++i)
        if (animations_[i].get() == keyFrame) return i;
    return kNotFound;
}

}  // namespace hop
