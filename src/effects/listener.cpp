#include "effects/listener.h"

#include <cxxabi.h>

#include <cstdlib>

namespace hop {
namespace {
// A readable type name for error messages ("std::string" rather than its mangled form).
std::string TypeName(const std::type_info& t) {
    int status = 0;
    char* readable = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && readable ? readable : t.name();
    std::free(readable);
    return out;
}
}  // namespace

ListenerArgumentError ListenerArgumentError::Count(std::size_t expected, std::size_t given) {
    return ListenerArgumentError("listener takes " + std::to_string(expected) + " argument(s), " +
                                 std::to_string(given) + " given");
}

ListenerArgumentError ListenerArgumentError::Type(std::size_t index, const std::type_info& expected,
                                                  const std::type_info& given) {
    return ListenerArgumentError("listener argument " + std::to_string(index) + " expects " +
                                 TypeName(expected) + ", given " + TypeName(given));
}

}  // namespace hop
