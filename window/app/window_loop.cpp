/*
 * Runs a game session in a visible SDL window. Each frame, pending events update the pointer and
 * go to the listeners, the wrapped driver feeds the game, and once the game has stepped, the
 * picture is drawn, swapped and timed. WindowFrontEnd owns the window but builds a new loop for
 * every run, copying its timing and closed state out before the loop dies. Controls are attached
 * only if player() was called before run() and its result still lives; otherwise run() wraps the
 * driver so that the window plays the sound.
 */
#include "window/app/window_loop.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <chrono>
#include <iomanip>
#include <iostream>
#include <string_view>

#include "host/core/world.h"
#include "host/ui/url.h"
#include "window/controls/screen/person_at_window.h"
#include "window/settings/settings.h"
#include "window/sound/game_sound.h"

namespace window {
namespace {

using Clock = std::chrono::steady_clock;

// Measured on the steady clock, so a change of system time can't distort a duration.
double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The bot's game heard as a person's would be: the driver's frames, then the sound follows
// them, at the volume the player set.
class HeardDriver final : public app::FrameDriver {
public:
    explicit HeardDriver(app::FrameDriver& inner) : inner_(inner) {}
    void before_frame(host::World& world) override {
        // Opening waits for the first frame because the volume comes from the world's prefs, which
        // the constructor doesn't have. The flag makes it a single attempt.
        if (!opened_) {
            opened_ = true;
            sound_.open(frontend::load_settings(world.prefs()).volume, std::cerr);
        }
        inner_.before_frame(world);
    }
    bool after_frame(host::World& world) override {
        // The answer is kept rather than returned at once, so the sound also follows the last
        // frame.
        const bool go_on = inner_.after_frame(world);
        sound_.after_frame(world);
        return go_on;
    }

private:
    app::FrameDriver& inner_;
    frontend::GameSound sound_;
    bool opened_ = false;
};

}  // namespace

WindowLoop::WindowLoop(GlWindow& window, app::FrameDriver* inner)
    : window_(window), inner_(inner) {}

void WindowLoop::before_frame(host::World& world) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        ImGui_ImplSDL2_ProcessEvent(&event);
        switch (event.type) {
            case SDL_QUIT:
                closed_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
                break;
            case SDL_MOUSEMOTION:
                pointer_.position = {static_cast<float>(event.motion.x),
                                     static_cast<float>(event.motion.y)};
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                pointer_.down = event.type == SDL_MOUSEBUTTONDOWN;
                pointer_.position = {static_cast<float>(event.button.x),
                                     static_cast<float>(event.button.y)};
                break;
            default:
                break;
        }
        // Listeners run after the pointer is updated and before the inner driver, so input they
        // gather can reach the game in this same frame.
        for (EventListener* listener : listeners_) listener->on_event(event);
    }
    if (inner_) inner_->before_frame(world);
}

bool WindowLoop::after_frame(host::World& world) {
    // Without an inner driver the run goes on until the window closes. A false here still lets the
    // final frame be drawn.
    const bool go_on = !inner_ || inner_->after_frame(world);
    const auto started = Clock::now();
    int width = 0, height = 0;
    window_.drawable_size(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Pointer positions come in window units; a high-density screen has more pixels.
    int window_width = 0, window_height = 0;
    SDL_GetWindowSize(window_.sdl(), &window_width, &window_height);
    ScreenPointer pixels = pointer_;
    // A 2560-pixel drawable in a 1280-unit window gives a factor of 2, so a pointer at (300, 200)
    // becomes (600, 400). Only the copy is scaled; pointer_ stays in window units.
    if (window_width > 0) pixels.position *= static_cast<float>(width) / window_width;
    frame_.render(world, window_, width, height, pixels);
    window_.swap();
    timing_.cpu.push_back(static_cast<float>(frame_.last_cpu_seconds()));
    // Taken after the swap, so any wait for the display counts here but not in the CPU figure.
    timing_.frame.push_back(static_cast<float>(seconds_since(started)));
    return go_on && !closed_;
}

std::unique_ptr<WindowFrontEnd> WindowFrontEnd::open(std::string& error) {
    GlWindow::Options options;
    options.visible = true;
    options.title = "Safari hunt";
    auto window = GlWindow::open(options, error);
    if (!window) return nullptr;
    // With no display SDL falls back on drawing nowhere; a window nobody sees is no window,
    // unless that driver was asked for by name (tests drive the real program that way).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // An empty SDL_VIDEODRIVER counts as not asked for: "dummy" is accepted only when the variable
    // has a value.
    if (driver &&
        (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy") &&
        !(asked && *asked)) {
        error = "there is no display";
        return nullptr;
    }
    std::unique_ptr<WindowFrontEnd> front(new WindowFrontEnd);
    front->window_ = std::move(window);
    return front;
}

app::GameSession::End WindowFrontEnd::run(app::GameSession& session, app::FrameDriver& driver,
                                          const std::atomic<bool>* stop, bool& closed,
                                          app::FramePacer* paced) {
    // A person's controls make the game heard; without them (the bot plays) the window does.
    std::unique_ptr<HeardDriver> heard;
    // Declared before the loop, which keeps a plain pointer to it, so it is destroyed after the
    // loop.
    if (!person_) heard = std::make_unique<HeardDriver>(driver);
    WindowLoop loop(*window_, heard ? static_cast<app::FrameDriver*>(heard.get()) : &driver);
    if (person_) {
        loop.add_listener(*person_);
        loop.set_overlay([person = person_](host::World& world, float width, float height) {
            person->draw_overlays(world, width, height);
        });
    }
    std::string error;
    if (!loop.init(error)) {
        closed = true;
        return app::GameSession::End::stopped;
    }
    app::WallClockPacer pacer;
    const auto started = Clock::now();
    app::GameSession::End end = session.run(loop, paced ? *paced : pacer, stop);
    closed = loop.closed();
    // A closed window outranks whatever end the session reported.
    if (closed) end = app::GameSession::End::stopped;
    timing_ = loop.timing();
    timing_.shown_seconds = seconds_since(started);
    return end;
}

std::unique_ptr<app::FrameDriver> WindowFrontEnd::player(host::Prefs& store, std::ostream& say) {
    // A person at the window follows the game's links (privacy policy, store page) to a browser;
    // bots and tests only have them recorded.
    host::set_real_url_opening(true);
    auto person = std::make_unique<frontend::PersonAtWindow>(window_->sdl(), store, say);
    person_ = person.get();
    // The caller owns the driver and person_ only observes it. Clearing it here keeps a later
    // run() from using a dead pointer, and the front end must outlive the person because the
    // callback captures it.
    person->on_gone([this] { person_ = nullptr; });
    return person;
}

void quantiles(std::vector<float> values, double& median, double& p99) {
    median = p99 = 0;
    if (values.empty()) return;
    std::sort(values.begin(), values.end());
    // With an even count this is the upper of the two middle values: index 2 of 4.
    median = values[values.size() / 2];
    // 200 values give index 198; with 100 or fewer it is the largest value.
    p99 = values[std::min(values.size() - 1, values.size() * 99 / 100)];
}

void WindowFrontEnd::print_timing(std::ostream& out) const {
    double cpu_median, cpu_p99, frame_median, frame_p99;
    quantiles(timing_.cpu, cpu_median, cpu_p99);
    quantiles(timing_.frame, frame_median, frame_p99);
    // Frames over the whole run's wall time, game steps included, so it can be far below what the
    // drawing times alone suggest.
    const double fps = timing_.shown_seconds > 0
                           ? static_cast<double>(timing_.frame.size()) / timing_.shown_seconds
                           : 0;
    out << std::fixed << std::setprecision(2) << "window: " << timing_.frame.size()
        << " frames shown, " << std::setprecision(1) << fps << " frames a second\n"
        << std::setprecision(3) << "window: drawing a frame took " << frame_median * 1000
        << " ms (median), " << frame_p99 * 1000 << " ms (99th percentile)\n"
        << "window: the renderer's CPU work (view, batching, screen layout) took "
        << cpu_median * 1000 << " ms (median), " << cpu_p99 * 1000 << " ms (99th percentile)\n";
    out.unsetf(std::ios::floatfield);
}

namespace {

// Constructed during static initialisation. A null from open() passes through as a null front end,
// with the reason in `error`.
const app::FrontEndRegistration window_front_end([](std::string& error) {
    return std::unique_ptr<app::FrontEnd>(WindowFrontEnd::open(error));
});

}  // namespace
}  // namespace window
