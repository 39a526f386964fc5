#pragma once
/// \file
/// The visitor a type's Reflect() hands its fields to, and the table of operations that describes
/// a field's type (FieldOps). Component declares Reflect() with it; the tables of the supported
/// field types (FieldTraits) are made in data/reflect.h, which a Reflect() implementation
/// includes.
#include <cstddef>
#include <memory>
#include <string_view>
#include <typeinfo>

namespace hop {

class Asset;
class GameObject;
class Object;
class FieldVisitor;

/// What kind of value a reflected field holds: which members of FieldOps apply to it.
enum class FieldKind {
    Bool,        ///< bool
    Int,         ///< int32_t
    Float,       ///< float
    String,      ///< std::string
    Vector2,     ///< Vector2
    Vector3,     ///< Vector3
    Quaternion,  ///< Quaternion
    Color,       ///< Color
    Rect,        ///< Rect
    Bounds,      ///< Bounds
    Enum,        ///< stored as an integer
    ObjectRef,   ///< Ref<GameObject> or Ref<T> for a component type T
    AssetRef,    ///< std::shared_ptr<T> for an asset type T
    List,        ///< std::vector<T> of any supported T
    Struct,      ///< a value type with its own Reflect()
};

/// The type-erased operations on one field type: what scene loading, copies and look-ups use to
/// read and write a field through a void pointer. One static instance per type (FieldOpsFor).
/// Only the members of the field's kind are set; the others are null.
struct FieldOps {
    FieldKind kind;                            ///< which members below apply
    const char* typeName;                      ///< the type's name in messages ("float", "list")
    void (*copy)(void* dst, const void* src);  ///< assigns one field of this type to another
    /// The field's C++ type (for listings: which enum, which struct).
    const std::type_info* valueType = nullptr;

    /// Enum: the value as an integer, read and written.
    ///@{
    int (*getInt)(const void* field) = nullptr;
    void (*setInt)(void* field, int value) = nullptr;
    ///@}

    /// ObjectRef: the referenced type (GameObject or a component type). `pick` returns what a
    /// reference to `go` means for this field (the object itself, or its component of the field's
    /// type, or null when it has none).
    ///@{
    Object* (*getRef)(const void* field) = nullptr;
    void (*setRef)(void* field, Object* target) = nullptr;  ///< null when `target` is not the type
    Object* (*pick)(GameObject* go) = nullptr;
    const std::type_info* refType = nullptr;
    ///@}

    /// AssetRef: the asset type, and the held asset read and written.
    ///@{
    const std::type_info* assetType = nullptr;
    std::shared_ptr<Asset> (*getAsset)(const void* field) = nullptr;
    void (*setAsset)(void* field, std::shared_ptr<Asset> asset) =
        nullptr;  ///< null when the asset is not the type
    ///@}

    /// List: its length, a resize, the address of element `i`, and the elements' operations.
    ///@{
    std::size_t (*size)(const void* field) = nullptr;
    void (*resize)(void* field, std::size_t n) = nullptr;
    void* (*at)(void* field, std::size_t i) = nullptr;
    const FieldOps* element = nullptr;
    ///@}

    /// Struct: visits the value's own fields.
    void (*reflect)(void* value, FieldVisitor& v) = nullptr;
};

template <class T, class = void>
struct FieldTraits;  ///< specialised in data/reflect.h for each supported field type

/// The one FieldOps of type T.
template <class T>
const FieldOps& FieldOpsFor() {
    static const FieldOps ops = FieldTraits<T>::Make();
    return ops;
}

/// What a type's Reflect() hands each field to: the scene loader, copies, look-ups.
class FieldVisitor {
  public:
    virtual ~FieldVisitor() = default;
    /// Called for each field in declaration order, with its address and its operations.
    virtual void Field(std::string_view name, void* field, const FieldOps& ops) = 0;

    /// `v("speed", speed)` in a Reflect(): passes the field with its type's operations.
    template <class T>
    void operator()(std::string_view name, T& field) {
        Field(name, &field, FieldOpsFor<T>());
    }
};

}  // namespace hop
