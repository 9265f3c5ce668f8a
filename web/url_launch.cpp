// In a page a link opens in a new tab; the game goes on in its own.
#include "host/ui/url_launch.h"

#include <emscripten.h>

namespace host {

bool launch_url(const std::string& url) {
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
    return true;
}

}  // namespace host
