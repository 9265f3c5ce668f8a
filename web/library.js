// JavaScript the program links: SDL's audio (resumed at the first touch, click or key, as
// browsers ask) refers to two of emscripten's helpers that this emscripten leaves out unless
// something depends on them.
mergeInto(LibraryManager.library, {
  hunt_web_link_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  hunt_web_link_helpers: function () {},
});
