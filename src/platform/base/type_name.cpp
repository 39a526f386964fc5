#include "hop/platform/base/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <deque>
#include <typeindex>
#include <utility>
#include <vector>

namespace hop {

std::string TypeName(const std::type_info& t) {
    int status = 0;
    char* readable = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && readable ? readable : t.name();
    std::free(readable);
    return out;
}

std::string ShortTypeName(const std::type_info& t) {
    std::string name = TypeName(t);
    static constexpr std::string_view kPrefix = "hop::";
    for (std::size_t at = name.find(kPrefix); at != std::string::npos; at = name.find(kPrefix, at))
        name.erase(at, kPrefix.size());
    return name;
}

std::string_view CachedShortTypeName(const std::type_info& t) {
    // A program names a few dozen types; a linear scan beats a map at that size. The deque keeps
    // the strings where they are as it grows.
    static std::vector<std::pair<std::type_index, const std::string*>> index;
    static std::deque<std::string> names;
    const std::type_index key(t);
    for (const auto& [type, name] : index)
        if (type == key) return *name;
    names.push_back(ShortTypeName(t));
    index.emplace_back(key, &names.back());
    return names.back();
}

}  // namespace hop
