// The program in a browser page. The page (page/index.html) passes the command line it wants
// (the game for a person, or the bot with ?autopilot); this puts the saved progress where the
// desktop keeps it, on a folder backed by the browser's IndexedDB, and runs the same commands.
//
// The frames are the browser's: each shown frame waits for the next animation frame, which
// hands control back to the page in between (the build unwinds the stack there). SQLite's sync
// after every save writes that folder through to IndexedDB before the save returns.
#include <SDL.h>
#include <emscripten.h>
#undef SDL_GL_SetAttribute
#undef SDL_GL_SwapWindow

#include <cstdlib>
#include <string>
#include <vector>

#include "app/commands/command.h"

extern "C" void hunt_web_link_helpers();  // web/library.js

namespace {

// The bodies below are JavaScript, which the C++ formatter would break.
// clang-format off
// Loads what IndexedDB holds into the store's folder; the page says so once when the browser
// keeps nothing (a private window) and the game runs on an unsaved store.
EM_ASYNC_JS(void, load_saved_folder, (const char* folder), {
    const path = UTF8ToString(folder);
    FS.mkdirTree(path);
    try {
        FS.mount(IDBFS, {}, path);
    } catch (e) {
        if (Module.huntSaveFailed) Module.huntSaveFailed(e);
        return;
    }
    await new Promise(done => FS.syncfs(true, error => {
        if (error && Module.huntSaveFailed) Module.huntSaveFailed(error);
        done();
    }));
});

EM_ASYNC_JS(void, wait_for_animation_frame, (), {
    if (Module.huntFrame) Module.huntFrame();
    await new Promise(next => requestAnimationFrame(next));
});

// The page's command line, one argument per element of Module.huntArgs.
EM_JS(char*, page_arguments, (), {
    const text = (Module.huntArgs || []).join("\n");
    const size = lengthBytesUTF8(text) + 1;
    const out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});
// clang-format on

}  // namespace

int hunt_web_gl_set_attribute(SDL_GLattr attribute, int value) {
    switch (attribute) {
        case SDL_GL_CONTEXT_PROFILE_MASK:
            return SDL_GL_SetAttribute(attribute, SDL_GL_CONTEXT_PROFILE_ES);
        case SDL_GL_CONTEXT_MAJOR_VERSION:
            return SDL_GL_SetAttribute(attribute, 3);
        case SDL_GL_CONTEXT_MINOR_VERSION:
            return SDL_GL_SetAttribute(attribute, 0);
        default:
            return SDL_GL_SetAttribute(attribute, value);
    }
}

void hunt_web_swap_window(SDL_Window* window) {
    SDL_GL_SwapWindow(window);
    wait_for_animation_frame();
}

int main() {
    hunt_web_link_helpers();
    load_saved_folder("/data");
    setenv("XDG_DATA_HOME", "/data", 1);
    setenv("HOME", "/home/web", 0);
    // The page is the display; without this the window would look for a desktop one.
    setenv("SDL_VIDEODRIVER", "emscripten", 1);

    char* joined = page_arguments();
    std::vector<std::string> words{"hunt"};
    std::string word;
    for (const char* c = joined;; ++c) {
        if (*c == '\n' || *c == '\0') {
            if (!word.empty()) words.push_back(word);
            word.clear();
            if (*c == '\0') break;
        } else {
            word += *c;
        }
    }
    std::free(joined);
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const int status = app::run(static_cast<int>(words.size()), argv.data());
    EM_ASM({ Module.huntEnded&& Module.huntEnded($0); }, status);
    return status;
}
