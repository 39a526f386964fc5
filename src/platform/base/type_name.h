#pragma once
/// \file
/// Readable C++ type names for messages and listings ("hop::Camera" rather than the mangled form).
#include <string>
#include <string_view>
#include <typeinfo>

namespace hop {

/// The demangled name of `t`, or its raw name when it cannot be demangled.
std::string TypeName(const std::type_info& t);
/// As TypeName, without the engine's namespace prefix ("Camera", "std::string").
std::string ShortTypeName(const std::type_info& t);
/// A name cached per type for per-frame callers: the first call for a type allocates, later ones
/// do not. The view stays valid for the life of the program.
std::string_view CachedShortTypeName(const std::type_info& t);

}  // namespace hop
