#pragma once
// The objective record of one level (or of a follow-up objective): which
// species must be hunted and how many, the quest-panel slots, the briefing
// message, the optional start-up extra activity and the role of the level.
//
// When its object first becomes active the record finds the hunt tally among
// its ancestors, subscribes to the tally's objective-type event, fills the
// quest panel, hands its role to the play controller and asks for the
// objective dialogue (after the extra activity when there is one). Every tallied kill runs the
// completion test; when every target is met it completes the level, or hands over to its follow-up.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/level_role.h"
#include "host/core/component.h"
#include "host/core/object.h"
#include "host/core/ref.h"
#include "host/core/reflect.h"
#include "objectives/species_catalogue.h"

class PlayHub;
class HuntTally;

class ObjectiveRecord : public host::Component {
public:
    // A quest-panel slot: empty, or one species by its slot number.
    // clang-format off
    enum class Positions : std::int32_t {
        none = 0,
        deer, giraffe, zebra, lion, lioness, tiger, cheetah, buffalo,
        hipo, heyna, gorilla, elephant, shark, dino, croco,
    };
    // clang-format on

    ObjectiveRecord();

    // Objective flags, one per species, registered as IsFight_Deer_Target ...
    // IsFight_croco_Target: the species is a target of this objective.
    std::array<bool, objectives::kSpeciesCount> IsFight_Targets{};
    // Target counts, registered as Deer_Target ... Croco_Target: kills asked
    // for; -1 at construction (not a target).
    std::array<int, objectives::kSpeciesCount> Targets{};
    host::Ref<PlayHub> game_Controller;  // receives the level completion
    // Icon_Position_1 ... Icon_Position_5: the species of each quest-panel
    // slot; filled slots are contiguous from slot 1.
    std::array<Positions, 5> Icon_Positions{};
    bool IsAddFade = false;                       // read by nothing
    host::Ref<host::GameObject> isNextObjective;  // follow-up objective (inactive), may be empty
    bool Is_Start_Activity = false;               // play the extra activity before the dialogue
    host::Ref<host::GameObject> ExtraActivity;    // hidden when it ends, may be empty
    host::Ref<host::GameObject> ExtraActivity_Strip;  // shown while it runs, may be empty
    std::vector<host::Ref<host::GameObject>> ExtraActivity_H_Canvas;  // shown at its end
    float Extra_Act_Off_Time = 0;            // seconds of scaled game time the strip shows, >= 0
    bool Is_Jeep_On_Way_Level = false;       // played from the route jeep
    bool Is_UnderWaterLevel = false;         // played under water
    bool Is_Heli_Level = false;              // played from the helicopter
    host::Ref<host::GameObject> Hiding_Obj;  // hidden at completion, may be empty
    std::string msg;                         // the objective message

    bool is_target(objectives::Species s) const { return IsFight_Targets[index_of(s)]; }
    int target(objectives::Species s) const { return Targets[index_of(s)]; }
    // The level's role from the three role flags, the first set one winning
    // (route jeep, helicopter, under water); none set plays on foot.
    LevelRole role() const;

    // Fills the quest panel, hands the role to the tally's play controller,
    // asks for the dialogue or plays the extra activity, and moves each
    // slot's icon row to its marker.
    void My_Targets();
    // Handler of the tally's objective-type event: the completion test and
    // the refresh of the running counts.
    void Update_ObjectiveInfo(const std::string& name, int counter);
    // Shows the strip for Extra_Act_Off_Time seconds, then plays the tally's
    // fade backwards; 1 second later it closes the activity and asks for the
    // objective dialogue. Waits in scaled game time.
    host::Routine delay_Extra_Aniation();

    HuntTally* levels_manager_found() const { return levels_manager.get(); }

protected:
    void on_start() override;
    void on_disable() override;

private:
    host::Ref<HuntTally> levels_manager;                // the tally among the ancestors
    host::Ref<ObjectiveRecord> level_Objective_Script;  // this record, found on its object

    static const host::Reflect<ObjectiveRecord> registration;
};

template <>
struct host::EnumNames<ObjectiveRecord::Positions> {
    static constexpr std::string_view type_name = "Positions";
    static constexpr auto entries = [] {
        std::array<std::pair<int, std::string_view>, objectives::kSpeciesCount + 1> out{};
        out[0] = {0, "none"};
        for (std::size_t i = 0; i < objectives::kSpeciesCount; ++i) {
            out[i + 1] = {objectives::kSpecies[i].number, objectives::kSpecies[i].key};
        }
        return out;
    }();
};
