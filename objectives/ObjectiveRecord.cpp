/*
 * Runs one objective of a level. On start the record finds the tally above it, subscribes to the
 * kill event and makes itself the tally's current record, then opens the dialogue at once or after
 * an opening activity. Each announced kill makes it compare its targets with the tally's totals;
 * when all are met it hands over to a follow-up record or completes the level. The counts live in
 * the tally, and the record holds only targets and settings.
 */
#include "objectives/ObjectiveRecord.h"

#include "game/play_hub.h"
#include "host/core/log.h"
#include "host/core/reflect.h"
#include "host/core/routine.h"
#include "host/ui/ui.h"
#include "objectives/HuntTally.h"

using game::Species;

ObjectiveRecord::ObjectiveRecord() {
    targeted.fill(false);
    // With -1 a species that is given no target is always below its total, which keeps
    // Update_ObjectiveInfo from refreshing its text.
    target_counts.fill(-1);
    panel_slots.fill(Positions::none);
}

// The order decides when several flags are set: jeep before helicopter before under water. With
// none set the level is on foot.
LevelRole ObjectiveRecord::role() const {
    return route_jeep_level    ? LevelRole::jeep
           : helicopter_level  ? LevelRole::heli
           : under_water_level ? LevelRole::under_water
                               : LevelRole::on_foot;
}

void ObjectiveRecord::on_start() {
    // My_Targets works through these two references, so both are set before it is called. They
    // replace whatever the registered fields held.
    tally_ = object().get_in_parent<HuntTally>();
    self_ = object().get<ObjectiveRecord>();
    HuntTally::ObjectiveType_Name_Event.add(*this, &ObjectiveRecord::Update_ObjectiveInfo);
    My_Targets();
}

void ObjectiveRecord::on_disable() {
    // Takes back the subscription made in on_start, so a disabled record no longer judges kills.
    HuntTally::ObjectiveType_Name_Event.remove(*this, &ObjectiveRecord::Update_ObjectiveInfo);
}

void ObjectiveRecord::My_Targets() {
    HuntTally* tally = tally_.get();
    if (!tally) {
        host::log("Levels_Objectives on \"", object().name(),
                  "\": no SurvivalLevelsManager among its ancestors; the objective cannot run");
        return;
    }
    if (ObjectiveRecord* record = self_.get()) {
        tally->Level_wise_Targets(*record);
        // The controller sets the level up by the current record's role: it
        // learns it when the record becomes current, before any OK.
        if (PlayHub* controller = tally->play_controller.get()) {
            controller->Take_Level_Role(record->role());
        }
    }
    // With an opening activity the dialogue is left to the routine, which asks for it at its end;
    // otherwise it is asked for here.
    if (starts_with_activity) {
        start_routine(play_extra_activity());
    } else if (PlayHub* controller = tally->play_controller.get()) {
        controller->Tutorial_Or_Objective_Dialogue();
    }
    // Moves each target's row to the marker of its slot. Slots count from 1 and both lists from 0,
    // so the species in slot 2 goes to slot_markers[1]. A slot without a species, or beyond the
    // markers, is skipped.
    for (std::size_t k = 1; k <= panel_slots.size(); ++k) {
        const auto slot = game::species_of_slot(static_cast<int>(panel_slots[k - 1]));
        if (k == 1 && slot == Species::deer) host::log("deer");
        if (!slot || k - 1 >= tally->slot_markers.size()) continue;
        host::GameObject* icon = tally->icon_rows[index_of(*slot)].get();
        host::GameObject* marker = tally->slot_markers[k - 1].get();
        if (icon && marker) icon->transform().set_position(marker->transform().position());
    }
}

// Shows the strip for strip_seconds, starts the reverse fade and gives it one second before
// swapping the scene over. With strip_seconds at 5 the dialogue is asked for after about 6
// seconds.
host::Routine ObjectiveRecord::play_extra_activity() {
    if (activity_strip) activity_strip->set_active(true);
    co_await host::wait(strip_seconds);
    if (activity_strip) activity_strip->set_active(false);
    if (tally_) tally_->FadeAnimReverse(2);
    co_await host::wait(1);
    if (extra_activity) extra_activity->set_active(false);
    for (const auto& canvas : activity_end_canvases) {
        if (canvas) canvas->set_active(true);
    }
    // Fetched after the waits and not held across them, so the pointer is current when it is used.
    HuntTally* tally = tally_.get();
    if (!tally) co_return;
    if (tally->play_controller) tally->play_controller->Tutorial_Or_Objective_Dialogue();
    // Undoes what FadeAnimReverse did to the overlay, which would otherwise stay active over the
    // dialogue.
    if (host::ClipPlayer* fade = tally->fade_overlay.get()) {
        fade->stop();
        fade->object().set_active(false);
    }
}

// The name and counter are only logged. The decision rests on the tally's totals, which already
// include this kill.
void ObjectiveRecord::Update_ObjectiveInfo(const std::string& name, int counter) {
    host::log("name---", name, "---counter", counter);
    HuntTally* tally = tally_.get();
    if (!tally) return;

    // One target short of its number is enough to fail: targets 3 and 2 with totals 3 and 1 are
    // not met. A record without targets counts as met at the first event.
    bool met = true;
    for (const auto& s : game::kSpecies) {
        if (is_target(s.species) && tally->total(s.species) < target(s.species)) met = false;
    }
    if (met) {
        if (follow_up) {
            // The follow-up is activated before this object is hidden, so it must not lie under
            // this object; the registration check reports that case.
            follow_up->set_active(true);
            object().set_active(false);
            host::log("NExtMsg");
        } else {
            if (play_controller) play_controller->LevelCompleted();
            if (hidden_at_completion) hidden_at_completion->set_active(false);
            host::log("achieved");
        }
    }

    for (Species s : game::order::count_refresh) {
        const int total = tally->total(s);
        // Keeps the shown count from passing the target: with target 3 and an uncapped total of 4
        // the text stays at 3.
        if (total > target(s)) continue;
        if (host::Text* text = tally->total_texts[index_of(s)].get())
            text->text = host::text(total);
    }
}

const host::Reflect<ObjectiveRecord> ObjectiveRecord::registration = [] {
    host::Reflect<ObjectiveRecord> r("Levels_Objectives");
    for (Species s : game::order::record_fields) {
        r.field_at(std::string(info(s).flag), &ObjectiveRecord::targeted, index_of(s));
    }
    for (Species s : game::order::record_fields) {
        r.field_at(std::string(info(s).target), &ObjectiveRecord::target_counts, index_of(s));
    }
    r.field("game_Controller", &ObjectiveRecord::play_controller).required();
    // Index 0 is registered as "Icon_Position_1", index 4 as "Icon_Position_5".
    for (std::size_t k = 0; k < 5; ++k) {
        r.field_at("Icon_Position_" + std::to_string(k + 1), &ObjectiveRecord::panel_slots, k);
    }
    r.field("IsAddFade", &ObjectiveRecord::IsAddFade)
        .field("isNextObjective", &ObjectiveRecord::follow_up)
        .starts_inactive()
        .field("Is_Start_Activity", &ObjectiveRecord::starts_with_activity)
        .field("ExtraActivity", &ObjectiveRecord::extra_activity)
        .field("ExtraActivity_Strip", &ObjectiveRecord::activity_strip)
        .field("ExtraActivity_H_Canvas", &ObjectiveRecord::activity_end_canvases)
        .field("Extra_Act_Off_Time", &ObjectiveRecord::strip_seconds)
        .field("Is_Jeep_On_Way_Level", &ObjectiveRecord::route_jeep_level)
        .field("Is_UnderWaterLevel", &ObjectiveRecord::under_water_level)
        .field("Is_Heli_Level", &ObjectiveRecord::helicopter_level)
        .field("Hiding_Obj", &ObjectiveRecord::hidden_at_completion)
        .field("msg", &ObjectiveRecord::message)
        .field("levels_manager", &ObjectiveRecord::tally_)
        .field("level_Objective_Script", &ObjectiveRecord::self_)
        .op("My_Targets", &ObjectiveRecord::My_Targets)
        .check([](const ObjectiveRecord& record, host::CheckReport& report) {
            // The same lookup as in on_start, so a misplaced record is reported by the check and
            // not only logged by My_Targets during play.
            if (!record.object().get_in_parent<HuntTally>()) {
                report.push_back(
                    "needs a SurvivalLevelsManager on its object or an ancestor (the hunt tally "
                    "that counts its kills); place the level object under the tally's object");
            }
            const host::GameObject* next = record.follow_up.get();
            if (next && (next == &record.object() || next->is_descendant_of(record.object()))) {
                report.push_back(
                    "isNextObjective is this record's own object or lies under it, which is hidden "
                    "at the "
                    "handover, so the follow-up would never start; move it beside the record");
            }
            // The handover only activates the object; it takes a record there to become the
            // tally's new current one.
            if (next && !next->get<ObjectiveRecord>()) {
                report.push_back("isNextObjective carries no Levels_Objectives of its own");
            }
        });
    return r;
}();
