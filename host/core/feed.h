#pragma once
// What is fed to a world from outside its frames, told to one watcher: the named buttons and
// axes set on its input, the UI buttons pressed and released, the on-screen joysticks moved and
// the operations called by name for a player (a window's key bindings, the autopilot, a
// scenario). A recorder watches this to write a run down; a replay feeds the same things back.
//
// Only the outermost feed counts: what a pressed button's bindings do in turn (a binding that
// moves a stick, say) happens again when the press is fed again, so it is not told. Feeds made
// by the game inside a frame are its own behaviour, not input, and are not told either.

#include <string_view>

#include "host/core/arg.h"
#include "host/core/math.h"

namespace host {

class Component;
struct OpInfo;

enum class ButtonFeed { press, release, cancel };

class FeedWatcher {
public:
    virtual ~FeedWatcher() = default;
    virtual void button(std::string_view name, bool held) = 0;
    virtual void axis(std::string_view name, float value) = 0;
    // A UI button took a press, a release (a click) or a cancel (let go elsewhere).
    virtual void ui_button(const Component& button, ButtonFeed feed) = 0;
    virtual void stick(const Component& joystick, Vec2 deflection) = 0;
    virtual void call(const Component& target, const OpInfo& op, const Arg& arg) = 0;
};

// The watcher (null: none); one at a time, for the whole process.
void set_feed_watcher(FeedWatcher* watcher);
FeedWatcher* feed_watcher();

// A feed under way: tells the watcher when it is the outermost one and comes from outside a
// frame, and keeps the feeds nested in it from being told.
class FeedScope {
public:
    FeedScope();
    ~FeedScope();
    FeedScope(const FeedScope&) = delete;
    FeedScope& operator=(const FeedScope&) = delete;
    // The watcher to tell, or null.
    FeedWatcher* watcher() const { return watcher_; }

private:
    FeedWatcher* watcher_ = nullptr;
};

// The world says when one of its frames runs: what is fed then is the game's own doing.
void set_frame_running(bool running);

}  // namespace host
