#pragma once
/// \file
/// Reflection of serialisable fields.
///
/// A component (or any struct with a `void Reflect(FieldVisitor&)` member) lists its fields once:
///
///     void Reflect(FieldVisitor& v) override {
///         Behaviour::Reflect(v);
///         v("speed", speed);
///         v("target", target);        // Ref<GameObject> or Ref<SomeComponent>
///         v("materials", materials);  // std::vector<std::shared_ptr<Material>>
///     }
///
/// That one description serves scene loading (data/scene_loader), Instantiate's copy and reference
/// remapping, and the by-name float look-up (FindFloatField). Each field type is described by a
/// FieldOps table; the supported kinds are listed in FieldKind. The visitor and the table
/// (core/field_visitor.h) belong to the core layer, which declares Reflect(); the tables of the
/// supported types (FieldTraits) are made here.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "hop/platform/core/field_visitor.h"
#include "hop/platform/core/ref.h"
#include "hop/platform/math/bounds.h"
#include "hop/platform/math/color.h"
#include "hop/platform/math/quaternion.h"
#include "hop/platform/math/rect.h"
#include "hop/platform/math/vector.h"

namespace hop {

class Component;

/// Looks up a reflected float field by name; null when there is none.
float* FindFloatField(class Component& c, std::string_view name);
/// The same for any reflected value type.
template <class S>
float* FindFloatField(S& s, std::string_view name);

/// Copies every reflected field of `src` into `dst` (same type).
void CopyReflectedFields(Component& dst, Component& src);

namespace detail {
template <class T>
void CopyValue(void* d, const void* s) {
    *static_cast<T*>(d) = *static_cast<const T*>(s);
}
template <class T>
FieldOps Simple(FieldKind k, const char* name) {
    FieldOps o{k, name, &CopyValue<T>};
    o.valueType = &typeid(T);
    return o;
}
template <class T, class = void>
struct HasReflect : std::false_type {};
template <class T>
struct HasReflect<T,
                  std::void_t<decltype(std::declval<T&>().Reflect(std::declval<FieldVisitor&>()))>>
    : std::true_type {};
Object* PickGameObject(GameObject* go);
/// The first live component of `go` (in attach order) that `matches` accepts; null without one.
Component* FirstComponent(GameObject* go, bool (*matches)(const Component&));
/// As GameObject::GetComponent<T>.
template <class T>
Object* PickComponent(GameObject* go) {
    Component* c = FirstComponent(
        go, [](const Component& k) { return dynamic_cast<const T*>(&k) != nullptr; });
    return c ? static_cast<Object*>(dynamic_cast<T*>(c)) : nullptr;
}
class FloatFinder : public FieldVisitor {
  public:
    explicit FloatFinder(std::string_view n) : name_(n) {}
    void Field(std::string_view name, void* field, const FieldOps& ops) override {
        if (!found && name == name_ && ops.kind == FieldKind::Float)
            found = static_cast<float*>(field);
    }
    float* found = nullptr;

  private:
    std::string_view name_;
};
}  // namespace detail

/// How a field of type bool is read, written and copied.
template <>
struct FieldTraits<bool> {
    /// The field operations of the type.
    static FieldOps Make() { return detail::Simple<bool>(FieldKind::Bool, "bool"); }
};
/// How a field of type int32_t is read, written and copied.
template <>
struct FieldTraits<int32_t> {
    /// The field operations of the type.
    static FieldOps Make() { return detail::Simple<int32_t>(FieldKind::Int, "int"); }
};
/// How a field of type float is read, written and copied.
template <>
struct FieldTraits<float> {
    /// The field operations of the type.
    static FieldOps Make() { return detail::Simple<float>(FieldKind::Float, "float"); }
};
/// How a field of type std::string is read, written and copied.
template <>
struct FieldTraits<std::string> {
    /// The field operations of the type.
    static FieldOps Make() { return detail::Simple<std::string>(FieldKind::String, "string"); }
};
/// How a field of type Vector2 is read, written and copied.
template <>
struct FieldTraits<Vector2> {
    /// The field operations of the type.
    static FieldOps Make() { return detail::Simple<Vector2>(FieldKind::Vector2, "Vector2"); }
};
/// How a field of type Vector3 is read, written and copied.
template <>
struct FieldTraits<Vector3> {
    /// The field operations of the type.
    static FieldOps Make() { return detail::Simple<Vector3>(FieldKind::Vector3, "Vector3"); }
};
/// How a field of type Quaternion is read, written and copied.
template <>
struct FieldTraits<Quaternion> {
    /// The field operations of the type.
    static FieldOps Make() {
        return detail::Simple<Quaternion>(FieldKind::Quaternion, "Quaternion");
    }
};
/// How a field of type Color is read, written and copied.
template <>
struct FieldTraits<Color> {
    /// The field operations of the type.
    static FieldOps Make() { return detail::Simple<Color>(FieldKind::Color, "Color"); }
};
/// How a field of type Rect is read, written and copied.
template <>
struct FieldTraits<Rect> {
    /// The field operations of the type.
    static FieldOps Make() { return detail::Simple<Rect>(FieldKind::Rect, "Rect"); }
};
/// How a field of type Bounds is read, written and copied.
template <>
struct FieldTraits<Bounds> {
    /// The field operations of the type.
    static FieldOps Make() { return detail::Simple<Bounds>(FieldKind::Bounds, "Bounds"); }
};

/// How a field of an enum type is read, written and copied.
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    /// The field operations of the type.
    static FieldOps Make() {
        FieldOps o = detail::Simple<E>(FieldKind::Enum, "enum");
        o.getInt = [](const void* f) { return static_cast<int>(*static_cast<const E*>(f)); };
        o.setInt = [](void* f, int v) { *static_cast<E*>(f) = static_cast<E>(v); };
        return o;
    }
};

/// How a field of type Ref<T> is read, written and copied.
template <class T>
struct FieldTraits<Ref<T>> {
    /// The field operations of the type.
    static FieldOps Make() {
        FieldOps o = detail::Simple<Ref<T>>(FieldKind::ObjectRef, "reference");
        o.getRef = [](const void* f) -> Object* { return static_cast<const Ref<T>*>(f)->get(); };
        o.setRef = [](void* f, Object* t) {
            *static_cast<Ref<T>*>(f) = Ref<T>(dynamic_cast<T*>(t));
        };
        o.refType = &typeid(T);
        if constexpr (std::is_same_v<T, GameObject>)
            o.pick = &detail::PickGameObject;
        else
            o.pick = &detail::PickComponent<T>;
        return o;
    }
};

/// How a field of type std::shared_ptr<T> is read, written and copied.
template <class T>
struct FieldTraits<std::shared_ptr<T>> {
    /// The field operations of the type.
    static FieldOps Make() {
        FieldOps o = detail::Simple<std::shared_ptr<T>>(FieldKind::AssetRef, "asset");
        o.assetType = &typeid(T);
        o.getAsset = [](const void* f) -> std::shared_ptr<Asset> {
            return *static_cast<const std::shared_ptr<T>*>(f);
        };
        o.setAsset = [](void* f, std::shared_ptr<Asset> a) {
            *static_cast<std::shared_ptr<T>*>(f) = std::dynamic_pointer_cast<T>(std::move(a));
        };
        return o;
    }
};

/// How a field of type std::vector<T> is read, written and copied.
template <class T>
struct FieldTraits<std::vector<T>> {
    /// The field operations of the type.
    static FieldOps Make() {
        FieldOps o = detail::Simple<std::vector<T>>(FieldKind::List, "list");
        o.size = [](const void* f) { return static_cast<const std::vector<T>*>(f)->size(); };
        o.resize = [](void* f, std::size_t n) { static_cast<std::vector<T>*>(f)->resize(n); };
        o.at = [](void* f, std::size_t i) -> void* {
            return &(*static_cast<std::vector<T>*>(f))[i];
        };
        o.element = &FieldOpsFor<T>();
        return o;
    }
};

/// How a field of a value type with its own Reflect() is read, written and copied.
template <class T>
struct FieldTraits<
    T, std::enable_if_t<detail::HasReflect<T>::value && !std::is_base_of_v<Object, T>>> {
    /// The field operations of the type.
    static FieldOps Make() {
        FieldOps o = detail::Simple<T>(FieldKind::Struct, "struct");
        o.reflect = [](void* f, FieldVisitor& v) { static_cast<T*>(f)->Reflect(v); };
        return o;
    }
};

template <class S>
float* FindFloatField(S& s, std::string_view name) {
    detail::FloatFinder f(name);
    s.Reflect(f);
    return f.found;
}

}  // namespace hop
