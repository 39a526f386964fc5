/*
 * Alternates between holding a texture and running one TextureLerp to the next. While the
 * scheduler still plays running_, Update does nothing; after that it adds up waiting time until
 * Hold is reached and FadeToNext starts another fade.
 */
#include "hop/animate/texture_cross_fader.h"

#include "hop/animate/animate.h"
#include "hop/animate/material_keyframes.h"
#include "hop/platform/base/time.h"
#include "hop/platform/core/game_object.h"
#include "hop/platform/core/registry.h"
#include "hop/platform/data/reflect.h"
#include "hop/platform/render/material.h"
#include "hop/platform/render/renderer.h"
#include "hop/platform/render/shader.h"

namespace hop {

HOP_REGISTER_COMPONENT(TextureCrossFader)

void TextureCrossFader::Reflect(FieldVisitor& v) {
    Behaviour::Reflect(v);
    v("Textures", Textures);
    v("Speed", Speed);
    v("Hold", Hold);
}

void TextureCrossFader::Start() {
    if (Renderer* r = GetComponent<Renderer>()) {
        // Called for its effect, so the renderer has its own material even when there is no first
        // texture to set.
        r->material();
        if (!Textures.empty() && Textures[0]) r->material()->SetMainTexture(Textures[0]);
    }
}

void TextureCrossFader::Update() {
    if (Textures.size() < 2) return;
    Animate* animate = Animate::Instance();
    if (!animate) return;
    if (running_ && animate->IsPlaying(running_.get())) return;
    running_.reset();
    waited_ += Time::deltaTime();
    if (waited_ >= Hold) FadeToNext();
}

// Relies on Update having checked that there are textures and an Animate instance.
void TextureCrossFader::FadeToNext() {
    waited_ = 0;
    // Wraps round: with three textures, index 2 is followed by 0.
    current_ = (current_ + 1) % static_cast<int>(Textures.size());
    auto fade = std::make_shared<Material>(Shader::Find("2D/Zbuf/UnlitAlphaMulti"));
    running_ = std::make_shared<TextureLerp>(-1, gameObject(), fade,
                                             Textures[static_cast<std::size_t>(current_)], Speed);
    Animate::Instance()->StartKeyFrame(running_);
}

}  // namespace hop
