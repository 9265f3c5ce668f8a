#pragma once
// The play controller's placement and roles: where the level puts the
// players, and how it is played (from the route jeep, from the helicopter,
// under water or on foot) as the current objective record hands it over.
// One of the parts the play controller (play/PlayController.h) is built from.

#include <cstddef>
#include <optional>
#include <vector>

#include "game/level_role.h"
#include "host/audio/audio.h"
#include "host/core/assets.h"
#include "host/core/object.h"
#include "host/core/ref.h"

class PlayController;

class PlayRoles {
public:
    host::Ref<host::GameObject> Jeep;                // the drivable jeep
    host::Ref<host::GameObject> Fps_Player;          // root of the first-person player
    host::Ref<host::GameObject> ThirdpersonPlayer_;  // the character; state machine trigger "die"
    host::Ref<host::GameObject> JeepMover;           // the route jeep with its walker (inactive)
    host::Ref<host::GameObject> Heli_;               // the helicopter with its walker (inactive)
    host::Ref<host::GameObject> JeepMover_Pos;       // seat on the route jeep
    host::Ref<host::GameObject> Under_Water_Pos;     // underwater start
    host::Ref<host::GameObject> Heli_Pos;            // seat in the helicopter
    // The start slots a level may place the players on; the registration asks for as many.
    static constexpr std::size_t kStartSlots = 4;
    std::vector<host::Ref<host::GameObject>> fps_pos;   // on-foot start slots 0..3
    std::vector<host::Ref<host::GameObject>> jeep_pos;  // drivable-jeep start slots 0..3
    host::Ref<host::GameObject> Jungle_Env;             // land environment
    host::Ref<host::GameObject> UnderWater_Env;         // underwater environment (inactive)
    host::Material UnderWater_Sky;                      // sky of underwater levels
    host::Ref<host::SoundSource> Managers_Audio;        // stopped when an underwater level starts

    void LevelPositions();
    void Current_Role_Activator();

protected:
    // The last step of the OK: the route walker, the underwater world or
    // nothing more, by the role.
    void start_role();

    std::optional<LevelRole> level_role_;  // none until a record hands its role

private:
    PlayController& hub();
};
