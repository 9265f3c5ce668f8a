/*
 * Carries out the state changes of the slider and the button and registers the widgets for
 * reflection. A slider passes each change of value or range through one clamp. A button first asks
 * accepts_input(), then reports the action to the feed's watcher if there is one, and then runs
 * its bindings, so the watcher hears of an action before its effects.
 */
#include "host/ui/ui.h"

#include <algorithm>

#include "host/core/feed.h"

namespace host {

// The upper bound is never below min_, since std::clamp needs ordered bounds; with min 5 and max 1
// the value becomes 5.
void Slider::set_value(float value) { value_ = std::clamp(value, min_, std::max(min_, max_)); }

void Slider::set_min(float min) {
    min_ = min;
    set_value(value_);
}

void Slider::set_max(float max) {
    max_ = max;
    set_value(value_);
}

bool Button::press() {
    if (!accepts_input()) return false;
    FeedScope scope;
    if (FeedWatcher* w = scope.watcher()) w->ui_button(*this, ButtonFeed::press);
    // Runs a copy of the list, so a binding may change on_press without upsetting the loop.
    for (const Binding& b : std::vector<Binding>(on_press)) b.run();
    return true;
}

bool Button::release() {
    if (!accepts_input()) return false;
    FeedScope scope;
    if (FeedWatcher* w = scope.watcher()) w->ui_button(*this, ButtonFeed::release);
    for (const Binding& b : std::vector<Binding>(on_release)) b.run();
    for (const Binding& b : std::vector<Binding>(on_click)) b.run();
    return true;
}

bool Button::cancel() {
    if (!accepts_input()) return false;
    FeedScope scope;
    if (FeedWatcher* w = scope.watcher()) w->ui_button(*this, ButtonFeed::cancel);
    for (const Binding& b : std::vector<Binding>(on_release)) b.run();
    return true;
}

bool Button::click() {
    if (!press()) return false;
    // The result is dropped on purpose of the contract: click() reports the press, even if a press
    // binding has just disabled the button.
    release();
    return true;
}

namespace {

const Reflect<Text> reflect_text =
    Reflect<Text>("Text").field("text", &Text::text).field("color", &Text::color);

// The range stands before the value because set_value clamps to the limits in force: 50 set while
// max is still 1 becomes 1.
const Reflect<Slider> reflect_slider = Reflect<Slider>("Slider")
                                           .property("min_value", &Slider::min, &Slider::set_min)
                                           .property("max_value", &Slider::max, &Slider::set_max)
                                           .property("value", &Slider::value, &Slider::set_value);

const Reflect<Image> reflect_image = Reflect<Image>("Image").field("sprite", &Image::sprite);

const Reflect<Button> reflect_button = Reflect<Button>("Button")
                                           .field("interactable", &Button::interactable)
                                           .field("on_press", &Button::on_press)
                                           .field("on_release", &Button::on_release)
                                           .field("on_click", &Button::on_click);

const Reflect<UiRect> reflect_rect = Reflect<UiRect>("UiRect")
                                         .field("size", &UiRect::size)
                                         .field("anchored_position", &UiRect::anchored_position);

const Reflect<Canvas> reflect_canvas = Reflect<Canvas>("Canvas");

}  // namespace

}  // namespace host
