#pragma once
// The hub of the play scene, registered as "GameController": the briefing
// (first-visit tutorial, then the objective dialogue whose OK starts play),
// the player's placement and role for the level, the first-person /
// third-person view switch, pause, and every ending with its message, its
// delay and the outcome saved for the result scene.
//
// It is built from its parts, each with its own scene references and steps in
// its own file: PlayBriefing, PlayPause, PlayEndings, PlayRoles and
// ViewSwitch. The controller itself holds the link to the hunt tally, starts
// the scene and registers every part's fields and operations under the one
// component the scenes name. A part reaches its siblings through the
// controller.
//
// The rest of the game reaches it through PlayHub (game/play_hub.h) and hears
// it through play_events (game/play_events.h).

#include <optional>

#include "game/play_events.h"
#include "game/play_hub.h"
#include "host/core/object.h"
#include "host/core/ref.h"
#include "host/core/reflect.h"
#include "play/PlayBriefing.h"
#include "play/PlayEndings.h"
#include "play/PlayPause.h"
#include "play/PlayRoles.h"
#include "play/ViewSwitch.h"

class PlayController : public PlayHub,
                       public PlayBriefing,
                       public PlayPause,
                       public PlayEndings,
                       public PlayRoles,
                       public ViewSwitch {
public:
    host::Ref<host::GameObject> All_Levels;  // the hunt tally's object, may be empty

    // The faces the rest of the game calls, answered by the parts. The two
    // endings the player's health reaches stay overridable so that a stand-in
    // can count them where the whole play scene is not wanted.
    void Tutorial_Or_Objective_Dialogue() override {
        PlayBriefing::Tutorial_Or_Objective_Dialogue();
    }
    void EnableObjectiveOk_Btn(bool val) override { PlayBriefing::EnableObjectiveOk_Btn(val); }
    void LevelFailed() override { PlayEndings::LevelFailed(); }
    void Character_Death() override { PlayEndings::Character_Death(); }
    void TimesUp() override { PlayEndings::TimesUp(); }
    void LevelCompleted() override { PlayEndings::LevelCompleted(); }
    void Take_Level_Role(LevelRole role) override { level_role_ = role; }
    std::optional<LevelRole> level_role() const override { return level_role_; }
    const host::GameObject* tally_object() const override { return All_Levels.get(); }
    bool briefing_shown() const override { return PlayBriefing::briefing_shown(); }

protected:
    void on_create() override;
    void on_start() override;

private:
    friend class PlayBriefing;
    friend class PlayPause;
    friend class PlayEndings;
    friend class PlayRoles;
    friend class ViewSwitch;

    static const host::Reflect<PlayController> registration;
};
