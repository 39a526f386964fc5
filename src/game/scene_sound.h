#pragma once
// The scene's sound sources: the scenes keep them on the children of a "Sound" object, and the
// controllers look them up by path once, while they set up.
#include "hop/platform/audio/audio_source.h"
#include "hop/platform/core/game_object.h"

namespace hop {

// The AudioSource on the active object at `path` (such as "Sound/jump"); null when there is none.
inline AudioSource* SourceAt(const char* path) {
    GameObject* go = GameObject::Find(path);
    return go ? go->GetComponent<AudioSource>() : nullptr;
}

}  // namespace hop
