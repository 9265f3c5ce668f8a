#pragma once
// Named input buttons and axes. Whoever drives the game (a scenario script,
// the autopilot, a window) feeds held states and axis values between frames;
// the world takes the went-down edges at the start of each frame.

#include <map>
#include <string>
#include <string_view>

namespace host {

class Input {
public:
    void define_button(std::string name);
    void define_axis(std::string name);
    bool has_button(std::string_view name) const;
    bool has_axis(std::string_view name) const;

    // Feeding.
    void set_button(std::string_view name, bool held);
    void set_axis(std::string_view name, float value);
    void clear();

    // Reading. An undefined name is logged once and reads as released / 0.
    bool button(std::string_view name) const;       // held
    bool button_down(std::string_view name) const;  // went down this frame
    bool button_up(std::string_view name) const;    // went up this frame
    float axis(std::string_view name) const;

    void begin_frame();

private:
    struct Button {
        bool held = false;
        bool held_last_frame = false;
        bool fed = false;
        bool down = false;
        bool up = false;
    };
    const Button* find_button(std::string_view name) const;
    void report_undefined(std::string_view kind, std::string_view name) const;

    std::map<std::string, Button, std::less<>> buttons_;
    std::map<std::string, float, std::less<>> axes_;
    mutable std::map<std::string, bool, std::less<>> reported_;
};

}  // namespace host
