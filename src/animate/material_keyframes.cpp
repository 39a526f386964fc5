/*
 * Runs texture cross-fades and a main-colour change, one step per Update. Start of either texture
 * lerp goes through BeginFade, which saves the renderer's material and reads Source from it, then
 * ShowFade, which puts the fade material in its place. Each StepFade moves the alpha of
 * "_SubColor", and EndFade, reached on arrival or through Stop, hands the saved material back with
 * the incoming texture. They share IsPlaying and SaveMaterial, so stepping or stopping does
 * nothing before a first successful Start. ColorLerp stands apart and writes straight to the
 * material it was given.
 */
#include "hop/animate/material_keyframes.h"

#include <cmath>

#include "hop/animate/interpolations.h"
#include "hop/platform/base/time.h"
#include "hop/platform/core/game_object.h"
#include "hop/platform/render/material.h"
#include "hop/platform/render/renderer.h"
#include "hop/platform/render/shader.h"
#include "hop/platform/render/texture.h"

namespace hop {

using animate_detail::Live;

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

// Changes the material object itself, so other renderers that share it are affected too.
void SetShaderOfShared(Renderer& r, const char* shader) {
    if (r.sharedMaterial) r.sharedMaterial->SetShader(Shader::Find(shader));
}

// Null when the main texture is of another class than Texture2D; the fade then goes on with a null
// Source.
std::shared_ptr<Texture2D> MainTexture2D(const hop::Material& m) {
    return std::dynamic_pointer_cast<Texture2D>(m.GetTexture("_MainTex"));
}

}  // namespace

// --- TextureFade
// ----------------------------------------------------------------------------------

TextureFade::TextureFade(int id, GameObject* target, std::shared_ptr<hop::Material> sharedMat,
                         std::shared_ptr<Texture2D> destination, float speed)
    : SourceKeyFrame(id, nullptr),
      Target(target),
      Destination(std::move(destination)),
      Speed(speed),
      Material(std::move(sharedMat)) {}

// SaveMaterial is written only after the checks, so if the first start fails, a later Stop finds
// it null and EndFade leaves everything alone.
Renderer* TextureFade::BeginFade(const char* keyFrame) {
    Renderer* r = RendererOf(Target, keyFrame);
    if (!r || !r->sharedMaterial || !Material) {
        IsPlaying = false;
        return nullptr;
    }
    SetShaderOfShared(*r, kMulti);
    EndAlpha = 1;
    Elapsed = 0;
    IsPlaying = true;
    SaveMaterial = r->sharedMaterial;
    Source = MainTexture2D(*SaveMaterial);
    return r;
}

// Needs a successful BeginFade first: Material is used unchecked, and Source is read there.
void TextureFade::ShowFade(Renderer& r, Color mainColor, Color subColor) {
    Material->SetColor("_Color", mainColor);
    Material->SetColor("_SubColor", subColor);
    Material->SetTexture("_MainTex", Source);
    Material->SetTexture("_SubTex", Destination);
    r.sharedMaterial = Material;
}

// The tint is the caller's own member, changed in place, so a Stop in mid-fade passes EndFade the
// alpha reached so far.
bool TextureFade::StepFade(Color& tint) {
    if (!IsPlaying) return false;  // never started
    Elapsed += Time::deltaTime() * Speed;
    Alpha = AnimateInterpolations::Coserp(StartAlpha, EndAlpha, Elapsed);
    // With EndAlpha 1, an alpha of 0.996 counts as arrived and is set to exactly 1 before it is
    // shown; 0.99 needs another step.
    if (std::fabs(Alpha - EndAlpha) < MinArrivalDistance) {
        Alpha = EndAlpha;
        IsPlaying = false;
    }
    tint.a = Alpha;
    Material->SetColor("_SubColor", tint);
    if (IsPlaying) return true;
    EndFade(tint);
    return false;
}

// The saved material gets the texture and tint before the renderer is looked up, so it is updated
// even if the target is gone. SaveMaterial is kept, so a second call applies the same material
// again.
void TextureFade::EndFade(Color tint) {
    if (!SaveMaterial) return;  // never started
    SaveMaterial->SetTexture("_MainTex", Destination);
    SaveMaterial->SetColor("_Color", tint);
    Renderer* r = Target ? Target->GetComponent<Renderer>() : nullptr;
    if (!r) return;
    SetShaderOfShared(*r, kColoring);
    r->sharedMaterial = SaveMaterial;
}

void TextureFade::ReverseNow(std::shared_ptr<Texture2D> destination) {
    if (!destination) {
        std::swap(Source, Destination);
    } else {
        Destination = std::move(destination);
        Elapsed = 1 - Elapsed;
        // Holds only until the next StepFade, which works Alpha out again from Elapsed.
        Alpha = 1 - Alpha;
    }
    // StepFade updates only "_SubColor", so the changed textures have to be put on the fade
    // material here.
    if (!Material) return;
    Material->SetTexture("_MainTex", Source);
    Material->SetTexture("_SubTex", Destination);
}

// --- TextureLerp
// ----------------------------------------------------------------------------------

void TextureLerp::Start() {
    Renderer* r = BeginFade("TextureLerp");
    if (!r) return;
    const Color c = SaveMaterial->color();
    // A saved alpha of 0.5 gives StartAlpha 0: the outgoing texture begins at alpha 1 and the
    // incoming one at 0.
    StartAlpha = 0.5f - c.a;
    MatColor = Color{c.r, c.g, c.b, StartAlpha};
    ShowFade(*r, Color{c.r, c.g, c.b, 1 - StartAlpha}, MatColor);
}

// --- TextureLerpNoAlpha
// ---------------------------------------------------------------------------

TextureLerpNoAlpha::TextureLerpNoAlpha(int id, GameObject* target,
                                       std::shared_ptr<hop::Material> sharedMat,
                                       std::shared_ptr<Texture2D> destination, float speed,
                                       Color destinationCol)
    : TextureFade(id, target, sharedMat, std::move(destination), speed),
      DestinationCol(destinationCol),
      StartColor(sharedMat ? sharedMat->color() : Color::white()) {}

void TextureLerpNoAlpha::Start() {
    Renderer* r = BeginFade("TextureLerpNoAlpha");
    if (!r) return;
    // StepFade writes the running alpha into DestinationCol, so a restart has to clear what the
    // previous run left.
    DestinationCol.a = 0;
    // Set ahead of "_Color": the material keeps its colours in the order they were first set.
    Material->SetColor("_SubColor", DestinationCol);
    const Color c = SaveMaterial->color();
    StartAlpha = 0.5f - c.a;
    ShowFade(*r, Color{c.r, c.g, c.b, StartAlpha}, DestinationCol);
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
    // Progress is added up and always blended from StartColor, so the change is linear: Speed 0.5
    // with frames of 0.1 s adds 0.05 a frame and arrives after about 20 frames.
    Elapsed += Time::deltaTime() * Speed;
    if (1 - Elapsed < MinArrivalDistance) {
        Target->SetColor(Destination);
        IsPlaying = false;
        return false;
    }
    Target->SetColor(Color::Lerp(StartColor, Destination, Elapsed));
    return true;
}

}  // namespace hop
