/*
 * Rewrites a parsed replay into one normal form and hashes that text, so replays that differ only
 * in redundant events give the same fingerprint. CanonicalReplay filters the events in one pass,
 * keeping their order, and its text is what ReplayFingerprint is meant to be given.
 */
#include "server/canonical_replay.h"

#include <algorithm>

#include "server/tokens.h"

namespace hop::server {

std::string CanonicalReplay(const Replay& replay, uint32_t seed) {
    using Kind = InputEvent::Kind;
    Replay out;
    out.endFrame = replay.endFrame;
    // The run's seed first, where the replay does not name it (one that names another is
    // refused by the check).
    const bool named = std::any_of(replay.events.begin(), replay.events.end(), [](const auto& e) {
        return e.kind == Kind::Seed && e.frame == 0;
    });
    if (!named) {
        InputEvent first{0, Kind::Seed, 0, {}, 0};
        first.seed = seed;
        out.events.push_back(first);
    }
    // The starting values decide what counts as a change: a first focus event with id 1 is dropped
    // as already true. Frame times 16, 16, 17, 16 keep 16, 17, 16.
    float dt = -1;
    Vector2 screen{-1, -1};
    int focus = 1;
    for (const InputEvent& e : replay.events) {
        switch (e.kind) {
            case Kind::FrameTime:
                if (e.value == dt) continue;
                dt = e.value;
                break;
            case Kind::Screen:
                if (e.pos.x == screen.x && e.pos.y == screen.y) continue;
                screen = e.pos;
                break;
            case Kind::Focus:
                if (e.id == focus) continue;
                focus = e.id;
                break;
            default:
                break;
        }
        out.events.push_back(e);
    }
    return FormatReplay(out);
}

std::string ReplayFingerprint(const std::string& canonical) { return Sha256Hex(canonical); }

}  // namespace hop::server
