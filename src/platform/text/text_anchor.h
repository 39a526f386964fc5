#pragma once
/// \file
/// Where a text's box sits relative to its position.
namespace hop {

/// Which point of the text's box sits on the text's position.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
/// How the lines of a text line up with each other.
enum class TextAlignment { Left, Center, Right };

}  // namespace hop
