#pragma once
/// \file
/// Enumerations shared by the sprite-sheet animation records and the Animation2D component, and
/// the callback type of its events.
#include <cstdint>

#include "hop/platform/core/event.h"
#include "hop/platform/core/flags.h"

namespace hop {

class Animation2D;

/// Which of the two index lists (Animation2D::Faces) the quad uses; also selects the corner order
/// of the texture coordinates.
enum class WindingMode : int32_t { CCW = 0, CW = 1 };

/// Bits of a frame's Flags: a mirrored frame carries WindingCCW, any other WindingCW.
enum class FrameFlags : int32_t { WindingCCW = 1, WindingCW = 2 };

/// Bits of a clip's Flags and of the flags given to a play call. EVENT_ONCE is no bit at all.
enum class AnimationFlags : int32_t {
    EVENT_ONCE = 0,
    EVENT_LOOP = 1,
    EVENT_HIDE_AFTER_STOPPED = 2,
    EVENT_DONT_STOP_WAV = 4,
    EVENT_PING_PONG = 8,
    EVENT_REWIND = 16,
    EVENT_REVERSE = 4096,
};

/// Recorded on an asset by the import step; nothing reads it at run time.
enum class Animation2DImportSettings : int32_t { Simple = 0, UseLocalTransfromation = 1 };

/// Declared with the sprite types for scene code; no operation reads them.
///@{
enum class CloneMode : uint32_t { Default = 0, TheSameMaterial = 1 };
enum class AnimationType : uint32_t { Normal = 0, Atlas = 1 };
enum class ProgressBarFlags : int32_t { Horizontal = 1, Vertical = 2, Increment = 4 };
///@}

/// These enums are bit sets (HasFlag, |).
///@{
template <>
inline constexpr bool kFlagEnum<FrameFlags> = true;
template <>
inline constexpr bool kFlagEnum<AnimationFlags> = true;
template <>
inline constexpr bool kFlagEnum<ProgressBarFlags> = true;
///@}

/// True when `flags` has every bit of `bit`.
template <FlagEnum E>
constexpr bool HasFlag(E flags, E bit) {
    return (static_cast<int32_t>(flags) & static_cast<int32_t>(bit)) == static_cast<int32_t>(bit) &&
           static_cast<int32_t>(bit) != 0;
}

/// Called with the Animation2D that raises it: the type of the component's events (Started,
/// Finished, FrameChanged, ProgressEnd) and of its frame callback.
using Animation2DEventHandler = Delegate<Animation2D*>;
/// The component's events, raised with the component.
using Animation2DEvents = Event<Animation2D*>;

}  // namespace hop
