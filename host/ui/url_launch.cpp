#include "host/ui/url_launch.h"

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/core/log.h"

namespace host {

// Starts the opener in a grandchild, so the game never waits on the browser
// and leaves no child behind: the intermediate child exits at once.
bool launch_url(const std::string& url) {
    const pid_t child = fork();
    if (child < 0) {
        log("url: could not start the browser: ", std::strerror(errno));
        return false;
    }
    if (child == 0) {
        if (fork() == 0) {
            char opener[] = "xdg-open";
            char* argv[] = {opener, const_cast<char*>(url.c_str()), nullptr};
            execvp(opener, argv);
            _exit(127);
        }
        _exit(0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return true;
}

}  // namespace host
