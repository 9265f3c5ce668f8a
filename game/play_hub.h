#pragma once
// The play controller as the rest of the game reaches it: what the objectives,
// the player's health and the typed objective text ask of the play scene. The
// scene files name it by its registered name "GameController"; the controller
// itself (play/PlayController.h) is built from the briefing, pause, endings,
// roles and view-switch parts behind this one face.
//
// The objectives call the controller, never the other way round: the current
// objective record hands over the level's role (Take_Level_Role), and the
// hunt tally answers play_events::Play_Started.

#include <optional>

#include "game/level_role.h"
#include "host/ui/play_state.h"

namespace host {
class GameObject;
}

class PlayHub : public host::PlayState {
public:
    // Briefing: the tutorial or the objective dialogue, and its OK made
    // usable once the objective is typed out.
    virtual void Tutorial_Or_Objective_Dialogue() = 0;
    virtual void EnableObjectiveOk_Btn(bool val) = 0;
    // Endings. The two the player's health reaches are overridden by a
    // stand-in that counts them where the whole play scene is not wanted.
    virtual void LevelFailed() = 0;
    virtual void Character_Death() = 0;
    virtual void TimesUp() = 0;
    virtual void LevelCompleted() = 0;
    // The current objective record's role, handed over when the record
    // becomes current; the OK and the switch button's reload follow it.
    virtual void Take_Level_Role(LevelRole role) = 0;
    virtual std::optional<LevelRole> level_role() const = 0;
    // The hunt tally's object the controller names (All_Levels), may be null.
    virtual const host::GameObject* tally_object() const = 0;
};
