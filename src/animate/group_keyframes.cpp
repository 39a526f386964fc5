/*
 * Runs child keyframes as one: in order, side by side, or after a delay. The owner calls Start,
 * then Update each frame until it returns false, and the groups pass these calls on to their
 * children. When a child of a sequence or parallel group ends, its id is announced through
 * Animate, and a handler may restart the group in the middle of its Update. Both groups therefore
 * count their starts and compare the count after announcing.
 */
#include "hop/animate/group_keyframes.h"

#include <algorithm>
#include <string>

#include "hop/animate/animate.h"
#include "hop/platform/base/debug.h"
#include "hop/platform/base/time.h"

namespace hop {

using animate_detail::SameClass;

namespace {

// Filters only at construction. KeyFrames stays public and its entries are used without a null
// check, so null must not be added later.
std::vector<KeyFramePtr> WithoutMissing(std::vector<KeyFramePtr> keyFrames, const char* group) {
    const auto missing = std::erase(keyFrames, nullptr);
    if (missing > 0)
        Debug::LogError(std::string(group) + ": " + std::to_string(missing) +
                        " missing keyframe(s) left out");
    return keyFrames;
}

// Compares by address, not by id, and descends through nested groups; a group must not contain
// itself or the search would not end.
bool AnyHolds(const std::vector<KeyFramePtr>& children, const IAnimateKeyFrame& keyFrame) {
    for (const KeyFramePtr& c : children)
        if (c.get() == &keyFrame || c->Holds(keyFrame)) return true;
    return false;
}

// Without a scheduler instance the event is skipped, and the group carries on.
void AnnounceFinished(int id) {
    if (Animate* animate = Animate::Instance()) animate->OnFinished(id);
}

}  // namespace

// --- SequenceKeyFrame -------------------------------------------------------------------------
SequenceKeyFrame::SequenceKeyFrame(int id, std::vector<KeyFramePtr> keyFrames)
    : KeyFrameBase(id), KeyFrames(WithoutMissing(std::move(keyFrames), "SequenceKeyFrame")) {}

void SequenceKeyFrame::Start() {
    ++starts_;
    index = 0;
    if (!KeyFrames.empty()) KeyFrames[0]->Start();
}

bool SequenceKeyFrame::Update() {
    // An empty sequence has nothing to run and ends at once.
    if (index < 0 || static_cast<std::size_t>(index) >= KeyFrames.size()) return false;
    // Held for the step: a Finished handler may change KeyFrames.
    KeyFramePtr child = KeyFrames[static_cast<std::size_t>(index)];
    if (child->Update()) return true;
    // Taken before announcing, because a handler that calls Start resets index, and the steps
    // below would then advance the new round.
    const std::uint32_t round = starts_;
    AnnounceFinished(child->GetId());
    if (starts_ != round) {
        // Restarted by a handler: the new round runs from its first child, already started.
        const bool first = !KeyFrames.empty() && KeyFrames.front() == child;
        // With children A and B, a restart when B ends has started A, so B still needs its Stop.
        // With A alone, Stop would hit the run just begun.
        if (!first) child->Stop();
        return true;
    }
    child->Stop();
    ++index;
    // StopSequence is looked at only when a child ends, so the current child finishes first. The
    // flag is shared, and the first sequence to get here uses it up.
    if (static_cast<std::size_t>(index) >= KeyFrames.size() || Animate::StopSequence) {
        Animate::StopSequence = false;
        // The child was already stopped above, so its Stop must bear a second call.
        child->Stop();
        return false;
    }
    KeyFrames[static_cast<std::size_t>(index)]->Start();
    return true;
}

bool SequenceKeyFrame::IsEqual(const IAnimateKeyFrame& other) const {
    // Against another sequence the id alone decides; the current child is not asked.
    if (const auto* o = SameClass(*this, other)) return o->Id == Id;
    if (index >= 0 && static_cast<std::size_t>(index) < KeyFrames.size())
        return KeyFrames[static_cast<std::size_t>(index)]->IsEqual(other);
    return false;
}

bool SequenceKeyFrame::Holds(const IAnimateKeyFrame& keyFrame) const {
    return AnyHolds(KeyFrames, keyFrame);
}

// --- SimultaneousKeyFrame ---------------------------------------------------------------------
SimultaneousKeyFrame::SimultaneousKeyFrame(int id, std::vector<KeyFramePtr> keyFrames)
    : KeyFrameBase(id), KeyFrames(WithoutMissing(std::move(keyFrames), "SimultaneousKeyFrame")) {
    // Lets Start fill the running list without reallocating.
    playingFrames.reserve(KeyFrames.size());
}

void SimultaneousKeyFrame::Start() {
    ++starts_;
    playingFrames.clear();
    // A child's Start must not change KeyFrames, since this loop is walking it.
    for (const KeyFramePtr& k : KeyFrames) {
        playingFrames.push_back(k);
        k->Start();
    }
}

bool SimultaneousKeyFrame::Update() {
    for (std::size_t i = 0; i < playingFrames.size();) {
        // Shares ownership, so the child outlives a handler that clears the running list.
        KeyFramePtr child = playingFrames[i];
        if (child->Update()) {
            ++i;
            continue;
        }
        const std::uint32_t run = starts_;
        AnnounceFinished(child->GetId());
        if (starts_ != run) return !playingFrames.empty();  // restarted by a handler
        // A handler may have changed the list; remove this child wherever it now stands.
        auto at = std::find(playingFrames.begin(), playingFrames.end(), child);
        if (at != playingFrames.end()) {
            // Normally the child is still at i, and erasing it moves the next one there: in A, B,
            // C, when B ends C takes slot 1 and is updated in this same pass. The index drops only
            // if an earlier entry has gone.
            if (static_cast<std::size_t>(at - playingFrames.begin()) < i) --i;
            playingFrames.erase(at);
        }
    }
    return !playingFrames.empty();
}

bool SimultaneousKeyFrame::IsEqual(const IAnimateKeyFrame& other) const {
    if (const auto* o = SameClass(*this, other)) return o->Id == Id;
    // Keeps the index inside KeyFrames if it was shortened after Start; before Start the count is
    // 0 and no child is asked.
    const std::size_t n = std::min(playingFrames.size(), KeyFrames.size());
    for (std::size_t i = 0; i < n; ++i)
        if (KeyFrames[i]->IsEqual(other)) return true;
    return false;
}

bool SimultaneousKeyFrame::Holds(const IAnimateKeyFrame& keyFrame) const {
    return AnyHolds(KeyFrames, keyFrame);
}

// --- TimeKeyFrame -----------------------------------------------------------------------------
TimeKeyFrame::TimeKeyFrame(int id, float startTime, KeyFramePtr keyFrame)
    : KeyFrameBase(id), StartTime(startTime), KeyFrame(std::move(keyFrame)) {
    if (!KeyFrame) Debug::LogError("TimeKeyFrame: no keyframe to start");
}

void TimeKeyFrame::Start() {
    // A restart waits again in full; the child gets no updates until then.
    Started = false;
    Elapsed = 0;
}

bool TimeKeyFrame::Update() {
    if (Started) return KeyFrame->Update();
    Elapsed += Time::deltaTime();
    // With StartTime 0.5 and frames of 0.2, the third update (0.6) starts the child and the fourth
    // first updates it.
    if (Elapsed <= StartTime) return true;
    if (!KeyFrame) return false;
    if (Animate* animate = Animate::Instance()) {
        // Stops the old keyframe before the child starts, so the child's Start runs after that
        // Stop.
        if (KeyFramePtr old = animate->FindKeyframe(*KeyFrame, this)) animate->StopKeyFrame(old);
    }
    Started = true;
    KeyFrame->Start();
    return true;
}

bool TimeKeyFrame::IsEqual(const IAnimateKeyFrame& other) const {
    // Compares the child pointer, not the id.
    if (const auto* o = SameClass(*this, other)) return o->KeyFrame == KeyFrame;
    return KeyFrame && KeyFrame->IsEqual(other);
}

bool TimeKeyFrame::Holds(const IAnimateKeyFrame& keyFrame) const {
    return KeyFrame && (KeyFrame.get() == &keyFrame || KeyFrame->Holds(keyFrame));
}

}  // namespace hop
