#pragma once
// What a front end may ask of the scene's play without knowing the game: a
// component of the play scene that answers whether the level's briefing is on
// screen. The window shows its key bindings beside the first briefing.

#include "host/core/component.h"

namespace host {

class PlayState : public Component {
public:
    // The briefing (the objective dialogue) is shown.
    virtual bool briefing_shown() const = 0;
};

}  // namespace host
