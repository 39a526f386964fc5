/*
 * Copies a shared material from one renderer to another after the updates, and only when the two
 * differ.
 */
#include "game/props/match_material.h"

#include "hop/platform/core/game_object.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/data/reflect.h"

namespace hop {

HOP_REGISTER_COMPONENT(MatchMaterial)

void MatchMaterial::LateUpdate() {
    const Renderer* from = source.get();
    Renderer* to = GetComponent<Renderer>();
    // Either renderer may be missing; then nothing changes.
    if (from && to && to->sharedMaterial != from->sharedMaterial)
        to->SetSharedMaterial(from->sharedMaterial);
}

void MatchMaterial::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("source", source);
}

}  // namespace hop
