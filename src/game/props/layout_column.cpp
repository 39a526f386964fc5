/*
 * Passes the aspect to Screen once, on waking; a later change to the field is not applied by
 * itself.
 */
#include "game/props/layout_column.h"

#include "hop/platform/base/screen.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/data/reflect.h"

namespace hop {

HOP_REGISTER_COMPONENT(LayoutColumn)

void LayoutColumn::Awake() { Screen::SetColumnAspect(aspect); }

void LayoutColumn::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("aspect", aspect);
}

}  // namespace hop
