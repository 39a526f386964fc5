/*
 * Keeps the table that lets a listener take a pointer as one to a base class, and words the errors
 * for arguments that do not fit. ListenerArgument adds a pointer type's thrower through
 * RegisterPointerThrower, and Listener's PointerArg looks it up once the direct matches have
 * failed.
 */
#include "hop/effects/listener.h"

#include <array>

#include "hop/platform/base/type_name.h"

namespace hop {

namespace listener_detail {
namespace {
struct ThrowerEntry {
    const std::type_info* held = nullptr;
    PointerThrower thrower = nullptr;
};
// Pointer types passed to listeners with conversions; a program uses a handful.
constexpr std::size_t kMaxPointerTypes = 256;
std::array<ThrowerEntry, kMaxPointerTypes>& Throwers() {
    // Built on first use, so registering works even during static initialization.
    static std::array<ThrowerEntry, kMaxPointerTypes> table;
    return table;
}
}  // namespace

void RegisterPointerThrower(const std::type_info& held, PointerThrower thrower) {
    for (ThrowerEntry& e : Throwers()) {
        if (e.held && *e.held == held) return;
        if (!e.held) {
            e = {&held, thrower};
            return;
        }
    }
    // Full: arguments of this type are then taken only as exactly their own type.
}

PointerThrower FindPointerThrower(const std::type_info& held) {
    for (const ThrowerEntry& e : Throwers()) {
        // Entries fill from the front and are not removed, so the first empty one ends the search.
        if (!e.held) return nullptr;
        if (*e.held == held) return e.thrower;
    }
    return nullptr;
}
}  // namespace listener_detail

ListenerArgumentError ListenerArgumentError::Count(std::size_t expected, std::size_t given) {
    return ListenerArgumentError("listener takes " + std::to_string(expected) + " argument(s), " +
                                 std::to_string(given) + " given");
}

ListenerArgumentError ListenerArgumentError::Type(std::size_t index, const std::type_info& expected,
                                                  const std::type_info& given) {
    // The index counts from 0: a wrong second argument is reported as argument 1.
    return ListenerArgumentError("listener argument " + std::to_string(index) + " expects " +
                                 TypeName(expected) + ", given " + TypeName(given));
}

}  // namespace hop
