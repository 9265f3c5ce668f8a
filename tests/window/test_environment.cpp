// What the window tests ask of their process, set before any test runs: pictures drawn by SDL's
// offscreen driver whatever display the machine has, and no shader cache written under the home
// folder by Mesa.
#include <cstdlib>

// Mesa and libdbus keep allocations to the end of the process, which the sanitizer build's leak
// checker would report as ours; the address checks stay on. (Read only by sanitizer builds.)
extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options() {
    return "detect_leaks=0";
}

namespace {

const bool environment_set = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    return true;
}();

}  // namespace
