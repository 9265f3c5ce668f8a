#pragma once
// The level countdown. It sits on the countdown's text object, gives the
// level its budget (5, 8 or 10 minutes by level), clears the previous
// level's outcome when it starts, shows "minutes : seconds" every frame and,
// at 0 : 0, saves the time-up outcome and ends the level.
//
// There is no latch after time-up: while the display stays at 0 : 0 and the
// countdown is active, every frame saves the outcome and calls TimesUp again;
// the next tick a second later shows -1 : 59. The scene keeps the countdown
// under a canvas that TimesUp hides, which stops it.

#include "host/core/component.h"
#include "host/core/ref.h"
#include "host/ui/ui.h"

class PlayHub;

class LevelCountdown : public host::Component {
public:
    float minutes = 0;      // whole minutes left; from the level's budget at start
    float seconds = 0;      // whole seconds left within the minute, 59..0
    float miliseconds = 0;  // sub-second counter, 100..0; 100 units per second of scaled time
    host::Ref<PlayHub> game_contr;  // told when the time is up

protected:
    void on_start() override;
    void on_frame() override;

private:
    host::Ref<host::Text> display_;  // the countdown's own text, found at start
};
