#pragma once
// The game in a visible window. Each frame the loop reads the window's events, hands each one to
// the event listeners (controls plug in here), lets the inner FrameDriver feed the game's input
// (the autopilot, or a player's controls), runs the frame, then draws it and shows it.
//
// Closing the window ends the run after the frame under way, like a stop signal.

#include <memory>
#include <string>
#include <vector>

#include "app/session/front_end.h"
#include "app/session/game_session.h"
#include "window/app/frame_renderer.h"
#include "window/app/gl_window.h"
#include "window/controls/event_listener.h"

union SDL_Event;

namespace frontend {
class PersonAtWindow;
}

namespace window {

// What drawing cost, for --timing.
struct DrawTiming {
    std::vector<float> cpu;    // seconds per frame: view building, batching, screen layout
    std::vector<float> frame;  // seconds per frame from the start of drawing to the swap
    double shown_seconds = 0;  // wall time the window was up
};

class WindowLoop final : public app::FrameDriver {
public:
    // `inner` may be null (nothing feeds the game); it must outlive the loop.
    WindowLoop(GlWindow& window, app::FrameDriver* inner);
    bool init(std::string& error) { return frame_.init(error); }
    void add_listener(EventListener& listener) { listeners_.push_back(&listener); }
    void set_overlay(FrameRenderer::Overlay overlay) { frame_.set_overlay(std::move(overlay)); }

    void before_frame(host::World& world) override;
    bool after_frame(host::World& world) override;

    bool closed() const { return closed_; }
    const ScreenPointer& pointer() const { return pointer_; }
    const DrawTiming& timing() const { return timing_; }

private:
    GlWindow& window_;
    app::FrameDriver* inner_;
    FrameRenderer frame_;
    std::vector<EventListener*> listeners_;
    ScreenPointer pointer_;
    bool closed_ = false;
    DrawTiming timing_;
};

// The registered front end behind `hunt play --window`: a resizable 1280x720 window.
class WindowFrontEnd final : public app::FrontEnd {
public:
    static std::unique_ptr<WindowFrontEnd> open(std::string& error);
    app::GameSession::End run(app::GameSession& session, app::FrameDriver& driver,
                              const std::atomic<bool>* stop, bool& closed,
                              app::FramePacer* pacer = nullptr) override;
    std::unique_ptr<app::FrameDriver> player(host::Prefs& store, std::ostream& say) override;
    void print_timing(std::ostream& out) const override;

private:
    std::unique_ptr<GlWindow> window_;
    DrawTiming timing_;
    frontend::PersonAtWindow* person_ = nullptr;  // the player() made, while it lives
};

// Median and 99th percentile of `values`, seconds; zeros when empty.
void quantiles(std::vector<float> values, double& median, double& p99);

}  // namespace window
