// SDL's browser code calls these helpers of emscripten's library from its
// inline JavaScript, which declares no dependencies; this pulls them in.
mergeInto(LibraryManager.library, {
  pomplet_sdl_deps__deps: ['$autoResumeAudioContext', '$dynCall'],
  pomplet_sdl_deps: function() {},
});
