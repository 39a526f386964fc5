#pragma once
/// \class hop::MicroSoundSystem
/// MicroSoundSystem: a scene-wide sound player. It keeps a table of clips by name and plays a clip
/// by name, once, on the first of its audio sources that is not playing, so that short sounds can
/// overlap up to the number of sources.
///
/// Clips holds at most one clip per name: the first one registered under it. Registration logs
/// "Adding <name>" for every clip, including repeats.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "hop/platform/audio/audio_clip.h"
#include "hop/platform/audio/audio_source.h"
#include "hop/platform/core/behaviour.h"
#include "hop/platform/core/ref.h"

namespace hop {

class MicroSoundSystem : public Behaviour {
  public:
    /// Lets Clips be searched with a string_view without making a string.
    struct NameHash {
        using is_transparent = void;  ///< allows look-ups by string_view
        /// The hash of the name.
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    /// Clips by name.
    using ClipTable =
        std::unordered_map<std::string, std::shared_ptr<AudioClip>, NameHash, std::equal_to<>>;

    /// The sources to play on, in priority order.
    std::vector<Ref<AudioSource>> AudioSources;
    /// The clips registered at start.
    std::vector<std::shared_ptr<AudioClip>> AudioClips;
    /// Clip name -> clip.
    ClipTable Clips;

    /// The sound system of the loaded scene, or null (with an information line) when there is
    /// none. Finding one initialises it.
    static MicroSoundSystem* Instance();

    /// Registers the clips of AudioClips.
    void Initialize();
    /// Registers clips under their names, keeping an existing entry of the same name.
    void AddClips(const std::vector<std::shared_ptr<AudioClip>>& clips);
    /// The first source of AudioSources that is not playing, or null when all are busy.
    AudioSource* GetAudioSource() const;
    /// Plays the clip registered as `clipName` once on a free source; false when no source is free
    /// or no clip has that name.
    bool Play(std::string_view clipName);

    void Start() override;
    void Reflect(FieldVisitor& v) override;

  private:
    static inline Ref<MicroSoundSystem> instance;
};

}  // namespace hop
