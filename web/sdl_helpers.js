// Linked with --js-library. SDL's browser audio calls emscripten's autoResumeAudioContext and
// dynCall from its inline JavaScript; emscripten links library helpers only when something
// declares them, so this empty function does.
mergeInto(LibraryManager.library, {
  hop_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  hop_sdl_helpers: function () {},
});
