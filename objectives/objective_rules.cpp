// Designer rules for the hunting objectives, run by `hunt check` on every
// scene that loads: what the records, the tally and the hunted animals must
// look like for a level to be playable as designed.
#include <string>

#include "game/play_hub.h"
#include "host/scene/scene_files.h"
#include "objectives/HuntTally.h"
#include "objectives/ObjectiveRecord.h"

namespace {

using game::Species;
using Positions = ObjectiveRecord::Positions;

// The OK of a follow-up's briefing runs the set-up of the follow-up's own
// role, so a follow-up that plays another role than its level switches the
// controls and the view in the middle of the level.
void check_follow_up(const ObjectiveRecord& record, const host::SceneRuleContext& c) {
    const host::GameObject* next = record.follow_up.get();
    const ObjectiveRecord* follow_up = next ? next->get<ObjectiveRecord>() : nullptr;
    if (!follow_up) return;
    struct Role {
        const char* flag;
        bool ObjectiveRecord::*member;
    };
    static constexpr Role kRoles[] = {
        {"Is_Jeep_On_Way_Level", &ObjectiveRecord::route_jeep_level},
        {"Is_UnderWaterLevel", &ObjectiveRecord::under_water_level},
        {"Is_Heli_Level", &ObjectiveRecord::helicopter_level},
    };
    for (const Role& role : kRoles) {
        const bool level_has = record.*role.member;
        if (follow_up->*role.member == level_has) continue;
        c.report(next, "Levels_Objectives." + std::string(role.flag),
                 std::string("a follow-up objective plays the role of its level: ") +
                     host::object_path(record.object()) + " has " + role.flag + " " +
                     (level_has ? "true" : "false") + ", so give this record the same");
    }
}

void check_record(const ObjectiveRecord& record, const host::SceneRuleContext& c) {
    const host::GameObject* where = &record.object();
    bool empty_seen = false;
    for (std::size_t k = 0; k < record.panel_slots.size(); ++k) {
        const bool filled = record.panel_slots[k] != Positions::none;
        if (filled && empty_seen) {
            c.report(where, "Levels_Objectives.Icon_Position_" + std::to_string(k + 1),
                     "slots must be filled from slot 1 without a gap: the quest panel is sized "
                     "by the first empty one");
        }
        empty_seen = empty_seen || !filled;
    }
    for (const auto& s : game::kSpecies) {
        if (!record.is_target(s.species)) continue;
        if (record.target(s.species) < 1) {
            c.report(where, "Levels_Objectives." + std::string(s.target),
                     std::string(s.key) + " is a target, so ask for at least 1 (it is " +
                         std::to_string(record.target(s.species)) + ")");
        }
        bool shown = false;
        for (Positions slot : record.panel_slots) {
            shown = shown || static_cast<int>(slot) == s.number;
        }
        if (!shown) {
            c.report(where, "Levels_Objectives." + std::string(s.flag),
                     std::string(s.key) + " is a target but no Icon_Position shows it");
        }
    }
    check_follow_up(record, c);
    if (record.message.empty()) {
        c.report(where, "Levels_Objectives.msg",
                 "the objective message is empty: the dialogue would show no briefing");
    }
}

// Hunted animals are the level's "Flesh" children and grandchildren; the tally
// knows their species only by a fragment of their object name.
void check_animals(const host::GameObject& level, int depth, const host::SceneRuleContext& c) {
    for (const auto& child : level.children()) {
        if (child->tag() == "Flesh" && !game::recognise(child->name())) {
            c.report(child.get(), {},
                     "a hunted animal (tag \"Flesh\") whose name holds no species fragment is "
                     "never tallied; name it like \"Gazelle (1)\" or \"LionSV\"");
        }
        if (depth < 2) check_animals(*child, depth + 1, c);
    }
}

void check_tally(const HuntTally& tally, const host::SceneRuleContext& c) {
    const host::GameObject* where = &tally.object();
    if (tally.level_objects.size() != 20) {
        c.report(where, "SurvivalLevelsManager.AllLevels",
                 "needs one level object for each of the levels 1 to 20; it has " +
                     std::to_string(tally.level_objects.size()));
    }
    for (const auto& entry : tally.level_objects) {
        const host::GameObject* level = entry.get();
        if (!level) continue;
        if (level->get_all<ObjectiveRecord>().size() != 1) {
            c.report(level, {}, "a level object carries exactly one Levels_Objectives");
        }
        check_animals(*level, 1, c);
    }
}

// The play controller names the tally's object only (its death sound plays
// on it); the tally itself answers the controller's start of play.
void check_controller(const PlayHub& controller, const host::SceneRuleContext& c) {
    const host::GameObject* tally = controller.tally_object();
    if (tally && !tally->get<HuntTally>()) {
        c.report(&controller.object(), "GameController.All_Levels",
                 "names an object without a SurvivalLevelsManager; point it at the hunt tally");
    }
}

const host::SceneRuleRegistration objective_rules(
    "hunting objectives", [](const host::SceneRuleContext& c) {
        for (const ObjectiveRecord* record : c.scene.find_all<ObjectiveRecord>(true)) {
            check_record(*record, c);
        }
        for (const HuntTally* tally : c.scene.find_all<HuntTally>(true)) {
            check_tally(*tally, c);
        }
        for (const PlayHub* controller : c.scene.find_all<PlayHub>(true)) {
            check_controller(*controller, c);
        }
    });

}  // namespace
