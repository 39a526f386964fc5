#include "animate/material_keyframes.h"

#include <cmath>

#include "animate/interpolations.h"
#include "platform/render/renderer.h"
#include "platform/render/shader.h"
#include "platform/runtime/time.h"

namespace hop {

using animate_detail::Live;
using animate_detail::SameClass;

namespace {
constexpr const char* kMulti = "2D/Zbuf/UnlitAlphaMulti";
constexpr const char* kColoring = "2D/Zbuf/UnlitAlphaColoring";

Renderer* RendererOf(const Ref<GameObject>& target, const char* keyFrame) {
    GameObject* go = Live(target, keyFrame, "its target object");
    if (!go) return nullptr;
    Renderer* r = go->GetComponent<Renderer>();
    if (!r) animate_detail::ReportMissing(keyFrame, "the target's renderer");
    return r;
}

void SetShaderOfShared(Renderer& r, const char* shader) {
    if (r.sharedMaterial) r.sharedMaterial->SetShader(Shader::Find(shader));
}

std::shared_ptr<Texture2D> MainTexture2D(const hop::Material& m) {
    return std::dynamic_pointer_cast<Texture2D>(m.GetTexture("_MainTex"));
}

// The steps TextureLerp and TextureLerpNoAlpha share, on their own fields.

// Grows the progress and eases the incoming texture's alpha; true while it has not arrived.
bool AdvanceFade(float& elapsed, float& alpha, float start, float end, float speed,
                 float minDistance) {
    elapsed += Time::deltaTime() * speed;
    alpha = AnimateInterpolations::Coserp(start, end, elapsed);
    if (std::fabs(alpha - end) < minDistance) {
        alpha = end;
        return false;
    }
    return true;
}

// Gives the target's renderer back the saved material, now showing `destination` in `color`
// with the single-texture shader. Nothing when the fade never started.
void EndFade(const std::shared_ptr<hop::Material>& saved, const Ref<GameObject>& target,
             const std::shared_ptr<Texture2D>& destination, Color color) {
    if (!saved) return;
    saved->SetTexture("_MainTex", destination);
    saved->SetColor("_Color", color);
    Renderer* r = target ? target->GetComponent<Renderer>() : nullptr;
    if (!r) return;
    SetShaderOfShared(*r, kColoring);
    r->sharedMaterial = saved;
}

// Turns a fade around (see TextureLerp::ReverseNow) and shows the textures on its material.
void ReverseFade(std::shared_ptr<Texture2D>& source, std::shared_ptr<Texture2D>& destination,
                 std::shared_ptr<Texture2D> incoming, float& elapsed, float& alpha,
                 hop::Material* fade) {
    if (!incoming) {
        std::swap(source, destination);
    } else {
        destination = std::move(incoming);
        elapsed = 1 - elapsed;
        alpha = 1 - alpha;
    }
    if (!fade) return;
    fade->SetTexture("_MainTex", source);
    fade->SetTexture("_SubTex", destination);
}
}  // namespace

// --- TextureLerp
// ----------------------------------------------------------------------------------

void TextureLerp::Start() {
    Renderer* r = RendererOf(Target, "TextureLerp");
    if (!r || !r->sharedMaterial || !Material) {
        IsPlaying = false;
        return;
    }
    SetShaderOfShared(*r, kMulti);
    EndAlpha = 1;
    Elapsed = 0;
    IsPlaying = true;
    SaveMaterial = r->sharedMaterial;
    Source = MainTexture2D(*SaveMaterial);
    const Color c = SaveMaterial->color();
    MatColor = Color{c.r, c.g, c.b, 1};
    StartAlpha = 0.5f - c.a;
    Material->SetColor("_Color", Color{c.r, c.g, c.b, 1 - StartAlpha});
    MatColor.a = StartAlpha;
    Material->SetColor("_SubColor", MatColor);
    Material->SetTexture("_MainTex", Source);
    Material->SetTexture("_SubTex", Destination);
    r->sharedMaterial = Material;
}

bool TextureLerp::Update() {
    if (!IsPlaying) return false;  // never started
    IsPlaying = AdvanceFade(Elapsed, Alpha, StartAlpha, EndAlpha, Speed, MinArrivalDistance);
    MatColor.a = Alpha;
    Material->SetColor("_SubColor", MatColor);
    if (IsPlaying) return true;
    Stop();
    return false;
}

void TextureLerp::Stop() { EndFade(SaveMaterial, Target, Destination, MatColor); }

bool TextureLerp::IsEqual(const IAnimateKeyFrame& other) const {
    const auto* o = SameClass(*this, other);
    return o && o->Source == Source;
}

void TextureLerp::ReverseNow(std::shared_ptr<Texture2D> destination) {
    ReverseFade(Source, Destination, std::move(destination), Elapsed, Alpha, Material.get());
}

// --- TextureLerpNoAlpha
// ---------------------------------------------------------------------------

TextureLerpNoAlpha::TextureLerpNoAlpha(int id, GameObject* target,
                                       std::shared_ptr<hop::Material> sharedMat,
                                       std::shared_ptr<Texture2D> destination, float speed,
                                       Color destinationCol)
    : DestinationCol(destinationCol),
      StartColor(sharedMat ? sharedMat->color() : Color::white()),
      Id(id),
      Target(target),
      Destination(std::move(destination)),
      Speed(speed),
      Material(std::move(sharedMat)) {}

void TextureLerpNoAlpha::Start() {
    Renderer* r = RendererOf(Target, "TextureLerpNoAlpha");
    if (!r || !r->sharedMaterial || !Material) {
        IsPlaying = false;
        return;
    }
    SetShaderOfShared(*r, kMulti);
    DestinationCol.a = 0;
    Material->SetColor("_SubColor", DestinationCol);
    EndAlpha = 1;
    Elapsed = 0;
    IsPlaying = true;
    SaveMaterial = r->sharedMaterial;
    Source = MainTexture2D(*SaveMaterial);
    const Color c = SaveMaterial->color();
    MatColor = Color{c.r, c.g, c.b, 0.5f - c.a};
    StartAlpha = 0.5f - c.a;
    Material->SetColor("_Color", Color{c.r, c.g, c.b, 0.5f - c.a});
    Material->SetColor("_SubColor", DestinationCol);
    Material->SetTexture("_MainTex", Source);
    Material->SetTexture("_SubTex", Destination);
    r->sharedMaterial = Material;
}

bool TextureLerpNoAlpha::Update() {
    if (!IsPlaying) return false;
    IsPlaying = AdvanceFade(Elapsed, Alpha, StartAlpha, EndAlpha, Speed, MinArrivalDistance);
    DestinationCol.a = Alpha;
    Material->SetColor("_SubColor", DestinationCol);
    if (IsPlaying) return true;
    Stop();
    return false;
}

void TextureLerpNoAlpha::Stop() { EndFade(SaveMaterial, Target, Destination, DestinationCol); }

bool TextureLerpNoAlpha::IsEqual(const IAnimateKeyFrame& other) const {
    const auto* o = SameClass(*this, other);
    return o && o->Source == Source;
}

void TextureLerpNoAlpha::ReverseNow(std::shared_ptr<Texture2D> destination) {
    ReverseFade(Source, Destination, std::move(destination), Elapsed, Alpha, Material.get());
}

// --- ColorLerp
// ------------------------------------------------------------------------------------

void ColorLerp::Start() {
    Elapsed = 0;
    StartColor = Target ? Target->color() : Color::white();
    Destination.a = 1;
    IsPlaying = true;
}

bool ColorLerp::Update() {
    if (!Target) {
        animate_detail::ReportMissing("ColorLerp", "its material");
        return false;
    }
    Elapsed += Time::deltaTime() * Speed;
    if (1 - Elapsed < MinArrivalDistance) {
        Target->SetColor(Destination);
        IsPlaying = false;
        return false;
    }
    Target->SetColor(Color::Lerp(StartColor, Destination, Elapsed));
    return true;
}

bool ColorLerp::IsEqual(const IAnimateKeyFrame& other) const {
    const auto* o = SameClass(*this, other);
    return o && o->Id == Id;
}

}  // namespace hop
