#pragma once
/// \file
/// The component registry: maps type names used in scene files to factories. Each component type
/// registers itself once, in its .cpp file:
///
///     HOP_REGISTER_COMPONENT(Rigidbody)
///
/// The libraries are linked whole, so these registrations always run.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "hop/platform/core/behaviour.h"

namespace hop {

/// Component types by the names scene files use (see the file's description).
class ComponentRegistry {
  public:
    /// Makes a default-constructed component of one type.
    using Factory = std::unique_ptr<Component> (*)();

    /// Registers T under `name` (HOP_REGISTER_COMPONENT calls it); returns true.
    template <class T>
    static bool Register(const char* name) {
        Add(name, typeid(T), [] { return std::unique_ptr<Component>(MakeComponent<T>()); });
        return true;
    }
    /// Null when no type of that name is registered.
    static std::unique_ptr<Component> Create(std::string_view name);
    /// A fresh, default-constructed component of the same type as `c`.
    static std::unique_ptr<Component> CreateLike(const Component& c);
    /// Whether a type is registered under `name`.
    static bool Has(std::string_view name);
    /// The registered name of `c`'s type, or "" when unregistered.
    static const std::string& NameOf(const Component& c);
    /// Every registered name.
    static std::vector<std::string> Names();

  private:
    static void Add(const char* name, std::type_index type, Factory f);
};

}  // namespace hop

/// Registers `Type` under the name `Name` (once, in its .cpp file).
#define HOP_REGISTER_COMPONENT_NAMED(Type, Name)        \
    namespace {                                         \
    [[maybe_unused]] const bool hop_registered_##Type = \
        ::hop::ComponentRegistry::Register<Type>(Name); \
    }
/// Registers `Type` under its own name: HOP_REGISTER_COMPONENT(Rigidbody) is "Rigidbody".
#define HOP_REGISTER_COMPONENT(Type) HOP_REGISTER_COMPONENT_NAMED(Type, #Type)
