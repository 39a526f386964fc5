/*
 * Finds an object by its path and returns its audio source, passing a missing object on as null.
 */
#include "game/scene_sound.h"

#include "hop/platform/audio/audio_source.h"
#include "hop/platform/core/game_object.h"

namespace hop {

AudioSource* SourceAt(const char* path) {
    GameObject* go = GameObject::Find(path);
    return go ? go->GetComponent<AudioSource>() : nullptr;
}

}  // namespace hop
