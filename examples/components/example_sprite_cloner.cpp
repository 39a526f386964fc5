#include "example_sprite_cloner.h"

#include "hop/platform/core/game_object.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/core/transform.h"
#include "hop/platform/data/reflect.h"
#include "hop/sprite/animation2d.h"

namespace hop {

HOP_REGISTER_COMPONENT(ExampleSpriteCloner)

void ExampleSpriteCloner::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("Count", Count);
    v("Spacing", Spacing);
    v("FrameStep", FrameStep);
}

void ExampleSpriteCloner::Start() {
    Animation2D* original = GetComponent<Animation2D>();
    if (!original) return;
    const Vector3 at = transform()->position();
    for (int32_t i = 1; i <= Count; ++i) {
        Animation2D* clone = original->Clone();
        if (!clone) return;
        // A clone of the cloner's object carries a cloner too: it must not clone again.
        if (auto* copied = clone->GetComponent<ExampleSpriteCloner>()) copied->SetEnabled(false);
        clone->transform()->SetPosition(at + Vector3{Spacing * static_cast<float>(i), 0, 0});
        // Played here, a frame offset: its own Autoplay would start it again from frame 0.
        clone->Autoplay = false;
        clone->PlayFromFrameSafe(FrameStep * i);
    }
}

}  // namespace hop
