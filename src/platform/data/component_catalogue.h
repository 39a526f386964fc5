#pragma once
/// \file
/// The registered component types and their scene-file fields, read from the registry and each
/// type's Reflect(): what `hopball --list-components` prints, so a scene author sees every field
/// name and the value it takes without reading the headers.
#include <string>
#include <vector>

namespace hop {

/// One reflected field of a component (or of a struct inside one).
struct FieldDescription {
    /// The field's name in scene files.
    std::string name;
    /// "float", "Vector3", "reference to Camera", "asset Material", "list of asset AudioClip",
    /// "enum WindingMode", "struct TweenPositionRecord" ...
    std::string type;
    /// The fields of a struct (or of a list's struct elements), described the same way.
    std::vector<FieldDescription> fields;
};

/// One registered component type with its fields.
struct ComponentDescription {
    /// The type's name as scene files write it (`"type": ...`).
    std::string name;
    /// Its reflected fields, in declaration order.
    std::vector<FieldDescription> fields;
};

/// Every registered component type, by name, with its fields in declaration order.
std::vector<ComponentDescription> DescribeComponents();
/// One line per component ("Animate"), then one per field indented by two spaces
/// ("  FadeSpeed: float"), struct fields two spaces deeper.
std::string FormatComponents(const std::vector<ComponentDescription>& components);

}  // namespace hop
