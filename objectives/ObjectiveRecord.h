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
#include "game/species_catalogue.h"
#include "host/core/component.h"
#include "host/core/object.h"
#include "host/core/ref.h"
#include "host/core/reflect.h"

class PlayHub;
class HuntTally;

class ObjectiveRecord : public host::Component {
public:
    // A quest-panel slot: empty (0), or one species by its slot number (the
    // catalogue's numbers and keys are the values' numbers and names).
    enum class Positions : std::int32_t { none = 0 };
    static constexpr Positions position_of(game::Species s) {
        return static_cast<Positions>(game::info(s).number);
    }

    ObjectiveRecord();

    // Objective flags, one per species, registered as IsFight_Deer_Target ...
    // IsFight_croco_Target: the species is a target of this objective.
    std::array<bool, game::kSpeciesCount> targeted{};
    // Target counts, registered as Deer_Target ... Croco_Target: kills asked
    // for; -1 at construction (not a target).
    std::array<int, game::kSpeciesCount> target_counts{};
    host::Ref<PlayHub> play_controller;  // receives the level completion
    // Icon_Position_1 ... Icon_Position_5: the species of each quest-panel
    // slot; filled slots are contiguous from slot 1.
    std::array<Positions, 5> panel_slots{};
    bool IsAddFade = false;                      // read by nothing
    host::Ref<host::GameObject> follow_up;       // follow-up objective (inactive), may be empty
    bool starts_with_activity = false;           // play the extra activity before the dialogue
    host::Ref<host::GameObject> extra_activity;  // hidden when it ends, may be empty
    host::Ref<host::GameObject> activity_strip;  // shown while it runs, may be empty
    std::vector<host::Ref<host::GameObject>> activity_end_canvases;  // shown at its end
    float strip_seconds = 0;         // seconds of scaled game time the strip shows, >= 0
    bool route_jeep_level = false;   // played from the route jeep
    bool under_water_level = false;  // played under water
    bool helicopter_level = false;   // played from the helicopter
    host::Ref<host::GameObject> hidden_at_completion;  // hidden at completion, may be empty
    std::string message;                               // the objective message

    bool is_target(game::Species s) const { return targeted[index_of(s)]; }
    int target(game::Species s) const { return target_counts[index_of(s)]; }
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
    // Shows the strip for strip_seconds seconds, then plays the tally's
    // fade backwards; 1 second later it closes the activity and asks for the
    // objective dialogue. Waits in scaled game time.
    host::Routine play_extra_activity();

    HuntTally* levels_manager_found() const { return tally_.get(); }

protected:
    void on_start() override;
    void on_disable() override;

private:
    host::Ref<HuntTally> tally_;       // the tally among the ancestors
    host::Ref<ObjectiveRecord> self_;  // this record, found on its object

    static const host::Reflect<ObjectiveRecord> registration;
};

template <>
struct host::EnumNames<ObjectiveRecord::Positions> {
    static constexpr std::string_view type_name = "Positions";
    static constexpr auto entries = [] {
        std::array<std::pair<int, std::string_view>, game::kSpeciesCount + 1> out{};
        out[0] = {0, "none"};
        for (std::size_t i = 0; i < game::kSpeciesCount; ++i) {
            out[i + 1] = {game::kSpecies[i].number, game::kSpecies[i].key};
        }
        return out;
    }();
};
