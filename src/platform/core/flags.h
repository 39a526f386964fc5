#pragma once
/// \file
/// Bit operations for enumerations that are sets of flags. An enumeration takes them by saying so
/// next to its declaration:
///
///     template <> inline constexpr bool kFlagEnum<MyFlags> = true;
#include <type_traits>

namespace hop {

/// True for the enumerations that are flag sets.
template <class E>
inline constexpr bool kFlagEnum = false;

template <class E>
concept FlagEnum = std::is_enum_v<E> && kFlagEnum<E>;

/// Union, intersection and union in place of flag sets.
///@{
template <FlagEnum E>
constexpr E operator|(E a, E b) {
    using U = std::underlying_type_t<E>;
    return static_cast<E>(static_cast<U>(a) | static_cast<U>(b));
}
template <FlagEnum E>
constexpr E operator&(E a, E b) {
    using U = std::underlying_type_t<E>;
    return static_cast<E>(static_cast<U>(a) & static_cast<U>(b));
}
template <FlagEnum E>
constexpr E& operator|=(E& a, E b) {
    return a = a | b;
}
///@}

}  // namespace hop
