#pragma once
// A checkpoint on a level's route: a trigger volume that, when the
// first-person player enters it, sets the walkers grouped under it (its
// direct children) walking after a delay, or fails the level at the end of a
// route, or both. Every entry counts again.

#include "host/core/component.h"
#include "host/core/ref.h"
#include "host/core/routine.h"

class PlayHub;

class RouteCheckpoint : public host::Component {
public:
    bool is_Start_Move_Childs = false;  // entering releases the children
    float Run_Delay_Time = 0;           // seconds of scaled game time before the release, >= 0
    bool is_Way_End = false;            // entering fails the level
    host::Ref<PlayHub> game_;           // the play controller, found at start

    void on_trigger_enter(host::Collider& other) override;

    // Wait Run_Delay_Time; every direct child with a state machine walks
    // ("idle" false, "walk" true) and its LoopWalker is enabled.
    host::Routine delay_In_Walk();

protected:
    void on_start() override;
};
