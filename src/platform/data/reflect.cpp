/*
 * Finds and copies component fields through visitors passed to Reflect(). Copying takes two
 * passes: a Collector records the source's fields in order, then an Applier walks the destination
 * and pairs fields by position.
 */
#include "hop/platform/data/reflect.h"

#include "hop/platform/base/debug.h"
#include "hop/platform/core/component.h"
#include "hop/platform/core/game_object.h"

namespace hop {
namespace detail {
Object* PickGameObject(GameObject* go) { return go; }

Component* FirstComponent(GameObject* go, bool (*matches)(const Component&)) {
    if (!go) return nullptr;
    for (const auto& c : go->components())
        if (matches(*c) && !c->destroyed()) return c.get();
    return nullptr;
}
}  // namespace detail

float* FindFloatField(Component& c, std::string_view name) {
    detail::FloatFinder f(name);
    c.Reflect(f);
    return f.found;
}

namespace {
struct Collected {
    std::string_view name;
    void* field;
    const FieldOps* ops;
};
class Collector : public FieldVisitor {
  public:
    void Field(std::string_view name, void* field, const FieldOps& ops) override {
        fields.push_back({name, field, &ops});
    }
    std::vector<Collected> fields;
};
class Applier : public FieldVisitor {
  public:
    explicit Applier(const std::vector<Collected>& f) : from(f) {}
    void Field(std::string_view name, void* field, const FieldOps& ops) override {
        // Both the table's address and the name must match before the untyped copy runs, since
        // ops.copy casts both pointers to one type. A mismatch skips that field, but the index
        // still advances.
        if (i < from.size() && from[i].ops == &ops && from[i].name == name)
            ops.copy(field, from[i].field);
        ++i;
    }
    const std::vector<Collected>& from;
    std::size_t i = 0;
};
}  // namespace

// The collected pointers lead into src, so it must stay alive and unchanged until the second pass
// ends.
void CopyReflectedFields(Component& dst, Component& src) {
    Collector c;
    src.Reflect(c);
    Applier a(c.fields);
    dst.Reflect(a);
}

}  // namespace hop
