#pragma once
/// \class hop::TextureCrossFader
/// TextureCrossFader: cross-fades its object's texture through a list of textures, one after the
/// other and round again, each fade a TextureLerp run by the scene's Animate. It holds each texture
/// for Hold seconds; a fade takes about 1/Speed seconds. The renderer gets a material of its own
/// first, so the fades never change a material shared with other objects.
#include <memory>
#include <vector>

#include "hop/platform/core/behaviour.h"
#include "hop/platform/render/texture.h"

namespace hop {

class TextureLerp;

class TextureCrossFader : public Behaviour {
  public:
    /// The textures shown in turn; the first is set on Start, fewer than two show no fade.
    std::vector<std::shared_ptr<Texture2D>> Textures;
    float Speed = 1;  ///< Fade speed: a fade takes about 1/Speed seconds.
    float Hold = 1;   ///< Seconds each texture is held before the next fade starts.

    /// Index in Textures of the texture the last fade went to.
    int Current() const { return current_; }

    void Start() override;
    void Update() override;
    void Reflect(FieldVisitor& v) override;

  private:
    void FadeToNext();

    int current_ = 0;
    float waited_ = 0;
    std::shared_ptr<TextureLerp> running_;
};

}  // namespace hop
