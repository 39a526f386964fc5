#pragma once
// The scene's sound sources: the scenes keep them on the children of a "Sound" object, and the
// controllers look them up by path once, while they set up.

namespace hop {

class AudioSource;

// The AudioSource on the active object at `path` (such as "Sound/jump"); null when there is none.
AudioSource* SourceAt(const char* path);

}  // namespace hop
