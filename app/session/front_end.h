#pragma once
// The seam between a run and whatever shows it. The headless program has no front end; a build
// with the window registers one (window/app), and `hunt play --window` asks for it here, so
// nothing under app/ or host/ needs to know about a display.

#include <atomic>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "app/session/game_session.h"

namespace host {
class Prefs;
}

namespace app {

class FrontEnd {
public:
    virtual ~FrontEnd() = default;
    // Runs the session in view, `driver` feeding each frame its input, frames paced by the wall
    // clock. A closed window ends the run the way a stop signal does: `closed` is set and the
    // end is GameSession::End::stopped.
    // With `pacer`, frames last what it says instead (a replay gives the recorded lengths).
    virtual GameSession::End run(GameSession& session, FrameDriver& driver,
                                 const std::atomic<bool>* stop, bool& closed,
                                 FramePacer* pacer = nullptr) = 0;
    // The controls of a person at this front end (keys, mouse, pads, touch; the sound heard),
    // feeding the game through its own controls; while they live, run() plugs them into the
    // window whatever driver it is given (a recorder passes their calls on). `store` holds the
    // person's settings; `say` hears one-line notes (no sound device, a setting out of range).
    virtual std::unique_ptr<FrameDriver> player(host::Prefs& store, std::ostream& say) = 0;
    // Lines for a person about what showing the frames cost (--timing).
    virtual void print_timing(std::ostream& out) const = 0;
};

// Opens the front end; null with a one-line reason when the build has none or there is no
// display or GL context.
using FrontEndOpener = std::function<std::unique_ptr<FrontEnd>(std::string& error)>;

struct FrontEndRegistration {
    explicit FrontEndRegistration(FrontEndOpener opener);
};

std::unique_ptr<FrontEnd> open_front_end(std::string& error);

}  // namespace app
