/*
 * Lists component types by running each type's own Reflect() on a throwaway instance.
 * DescribeComponents hands a Describer to that instance; each Field call turns a FieldOps table
 * into type text and, for structs, runs a nested Describer that fills the child list.
 * FormatComponents then walks the finished tree and needs neither the registry nor a component.
 */
#include "hop/platform/data/component_catalogue.h"

#include <memory>

#include "hop/platform/base/type_name.h"
#include "hop/platform/core/component.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/data/reflect.h"

namespace hop {
namespace {

// Recurses through list elements, so a vector of vectors of floats reads "list of list of float".
// Kinds without a case use the fixed name in their table.
std::string TypeText(const FieldOps& ops) {
    switch (ops.kind) {
        case FieldKind::Enum:
            return "enum " + ShortTypeName(*ops.valueType);
        case FieldKind::ObjectRef:
            return "reference to " + ShortTypeName(*ops.refType);
        case FieldKind::AssetRef:
            return "asset " + ShortTypeName(*ops.assetType);
        case FieldKind::List:
            return "list of " + TypeText(*ops.element);
        case FieldKind::Struct:
            return "struct " + ShortTypeName(*ops.valueType);
        default:
            return ops.typeName;
    }
}

class Describer : public FieldVisitor {
  public:
    explicit Describer(std::vector<FieldDescription>& out) : out_(out) {}
    void Field(std::string_view name, void* field, const FieldOps& ops) override {
        FieldDescription d{std::string(name), TypeText(ops), {}};
        // A struct's fields come from a value of it: the field itself, or a fresh list element.
        const FieldOps* structOps = &ops;
        while (structOps->kind == FieldKind::List) structOps = structOps->element;
        if (structOps->kind == FieldKind::Struct) {
            if (ops.kind == FieldKind::Struct) {
                Describer inner(d.fields);
                ops.reflect(field, inner);
            } else if (ops.element == structOps) {
                // An empty list has no element to reflect, so one is made for the visit. The inner
                // Describer must finish before the resize back to 0 destroys that element.
                ops.resize(field, 1);
                Describer inner(d.fields);
                structOps->reflect(ops.at(field, 0), inner);
                ops.resize(field, 0);
            }
        }
        out_.push_back(std::move(d));
    }

  private:
    std::vector<FieldDescription>& out_;
};

// Component fields start at depth 1 (two spaces) and a struct's fields at depth 2 (four). An empty
// child list ends the recursion.
void Format(const std::vector<FieldDescription>& fields, int depth, std::string& out) {
    for (const FieldDescription& f : fields) {
        out.append(static_cast<std::size_t>(2 * depth), ' ');
        out += f.name + ": " + f.type + "\n";
        Format(f.fields, depth + 1, out);
    }
}

}  // namespace

std::vector<ComponentDescription> DescribeComponents() {
    std::vector<ComponentDescription> out;
    for (const std::string& name : ComponentRegistry::Names()) {
        ComponentDescription c{name, {}};
        // A fresh component outside any scene: constructed and reflected, never woken.
        std::unique_ptr<Component> probe = ComponentRegistry::Create(name);
        Describer d(c.fields);
        probe->Reflect(d);
        out.push_back(std::move(c));
    }
    return out;
}

std::string FormatComponents(const std::vector<ComponentDescription>& components) {
    std::string out;
    for (const ComponentDescription& c : components) {
        out += c.name + "\n";
        Format(c.fields, 1, out);
    }
    return out;
}

}  // namespace hop
