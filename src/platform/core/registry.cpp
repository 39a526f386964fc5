/*
 * Keeps component factories in one append-only list, searched linearly by name, plus a hash map
 * from C++ type to list position for lookups that start from an existing component.
 */
#include "hop/platform/core/registry.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <unordered_map>

#include "hop/platform/core/component.h"

namespace hop {
namespace {
struct Entry {
    std::string name;
    std::type_index type;
    ComponentRegistry::Factory factory;
};
// Function-local statics: registrations run from other files' static initialisers.
std::vector<Entry>& Entries() {
    static std::vector<Entry> e;
    return e;
}
std::unordered_map<std::type_index, std::size_t>& ByType() {
    static std::unordered_map<std::type_index, std::size_t> m;
    return m;
}
// The result points into the vector, so it holds only until the next Add, which may reallocate.
const Entry* FindName(std::string_view name) {
    for (const auto& e : Entries())
        if (e.name == name) return &e;
    return nullptr;
}
}  // namespace

void ComponentRegistry::Add(const char* name, std::type_index type, Factory f) {
    if (FindName(name)) throw std::logic_error(std::string("component registered twice: ") + name);
    Entries().push_back({name, type, f});
    // Stores a position because growth moves the entries. emplace keeps the first mapping: a type
    // added as "A", then "B", still resolves to "A".
    ByType().emplace(type, Entries().size() - 1);
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
    const Entry* e = FindName(name);
    return e ? e->factory() : nullptr;
}

std::unique_ptr<Component> ComponentRegistry::CreateLike(const Component& c) {
    // typeid yields the dynamic type, so an unregistered subclass is not found through its
    // registered base.
    auto it = ByType().find(std::type_index(typeid(c)));
    return it == ByType().end() ? nullptr : Entries()[it->second].factory();
}

bool ComponentRegistry::Has(std::string_view name) { return FindName(name) != nullptr; }

const std::string& ComponentRegistry::NameOf(const Component& c) {
    static const std::string none;
    auto it = ByType().find(std::type_index(typeid(c)));
    return it == ByType().end() ? none : Entries()[it->second].name;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (const auto& e : Entries()) out.push_back(e.name);
    // Entries follow static initialisation order, which is not fixed across source files; sorting
    // makes the result independent of it.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace hop
