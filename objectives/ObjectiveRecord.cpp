#include "objectives/ObjectiveRecord.h"

#include "game/play_hub.h"
#include "host/core/log.h"
#include "host/core/reflect.h"
#include "host/core/routine.h"
#include "host/ui/ui.h"
#include "objectives/HuntTally.h"

using objectives::Species;

ObjectiveRecord::ObjectiveRecord() {
    IsFight_Targets.fill(false);
    Targets.fill(-1);
    Icon_Positions.fill(Positions::none);
}

LevelRole ObjectiveRecord::role() const {
    return Is_Jeep_On_Way_Level ? LevelRole::jeep
           : Is_Heli_Level      ? LevelRole::heli
           : Is_UnderWaterLevel ? LevelRole::under_water
                                : LevelRole::on_foot;
}

void ObjectiveRecord::on_start() {
    levels_manager = object().get_in_parent<HuntTally>();
    level_Objective_Script = object().get<ObjectiveRecord>();
    HuntTally::ObjectiveType_Name_Event.add(*this, &ObjectiveRecord::Update_ObjectiveInfo);
    My_Targets();
}

void ObjectiveRecord::on_disable() {
    HuntTally::ObjectiveType_Name_Event.remove(*this, &ObjectiveRecord::Update_ObjectiveInfo);
}

void ObjectiveRecord::My_Targets() {
    HuntTally* tally = levels_manager.get();
    if (!tally) {
        host::log("Levels_Objectives on \"", object().name(),
                  "\": no SurvivalLevelsManager among its ancestors; the objective cannot run");
        return;
    }
    if (ObjectiveRecord* record = level_Objective_Script.get()) {
        tally->Level_wise_Targets(*record);
        // The controller sets the level up by the current record's role: it
        // learns it when the record becomes current, before any OK.
        if (PlayHub* controller = tally->game_Controller.get()) {
            controller->Take_Level_Role(record->role());
        }
    }
    if (Is_Start_Activity) {
        start_routine(delay_Extra_Aniation());
    } else if (PlayHub* controller = tally->game_Controller.get()) {
        controller->Tutorial_Or_Objective_Dialogue();
    }
    for (std::size_t k = 1; k <= Icon_Positions.size(); ++k) {
        const auto slot = objectives::species_of_slot(static_cast<int>(Icon_Positions[k - 1]));
        if (k == 1 && slot == Species::deer) host::log("deer");
        if (!slot || k - 1 >= tally->icon_Pos.size()) continue;
        host::GameObject* icon = tally->Iocns[index_of(*slot)].get();
        host::GameObject* marker = tally->icon_Pos[k - 1].get();
        if (icon && marker) icon->transform().set_position(marker->transform().position());
    }
}

host::Routine ObjectiveRecord::delay_Extra_Aniation() {
    if (ExtraActivity_Strip) ExtraActivity_Strip->set_active(true);
    co_await host::wait(Extra_Act_Off_Time);
    if (ExtraActivity_Strip) ExtraActivity_Strip->set_active(false);
    if (levels_manager) levels_manager->FadeAnimReverse(2);
    co_await host::wait(1);
    if (ExtraActivity) ExtraActivity->set_active(false);
    for (const auto& canvas : ExtraActivity_H_Canvas) {
        if (canvas) canvas->set_active(true);
    }
    HuntTally* tally = levels_manager.get();
    if (!tally) co_return;
    if (tally->game_Controller) tally->game_Controller->Tutorial_Or_Objective_Dialogue();
    if (host::ClipPlayer* fade = tally->fade_Anim.get()) {
        fade->stop();
        fade->object().set_active(false);
    }
}

void ObjectiveRecord::Update_ObjectiveInfo(const std::string& name, int counter) {
    host::log("name---", name, "---counter", counter);
    HuntTally* tally = levels_manager.get();
    if (!tally) return;

    bool met = true;
    for (const auto& s : objectives::kSpecies) {
        if (is_target(s.species) && tally->total(s.species) < target(s.species)) met = false;
    }
    if (met) {
        if (isNextObjective) {
            isNextObjective->set_active(true);
            object().set_active(false);
            host::log("NExtMsg");
        } else {
            if (game_Controller) game_Controller->LevelCompleted();
            if (Hiding_Obj) Hiding_Obj->set_active(false);
            host::log("achieved");
        }
    }

    for (Species s : objectives::order::count_refresh) {
        const int total = tally->total(s);
        if (total > target(s)) continue;
        if (host::Text* text = tally->Total_texts[index_of(s)].get())
            text->text = host::text(total);
    }
}

const host::Reflect<ObjectiveRecord> ObjectiveRecord::registration = [] {
    host::Reflect<ObjectiveRecord> r("Levels_Objectives");
    for (Species s : objectives::order::record_fields) {
        r.field_at(std::string(info(s).flag), &ObjectiveRecord::IsFight_Targets, index_of(s));
    }
    for (Species s : objectives::order::record_fields) {
        r.field_at(std::string(info(s).target), &ObjectiveRecord::Targets, index_of(s));
    }
    r.field("game_Controller", &ObjectiveRecord::game_Controller).required();
    for (std::size_t k = 0; k < 5; ++k) {
        r.field_at("Icon_Position_" + std::to_string(k + 1), &ObjectiveRecord::Icon_Positions, k);
    }
    r.field("IsAddFade", &ObjectiveRecord::IsAddFade)
        .field("isNextObjective", &ObjectiveRecord::isNextObjective)
        .starts_inactive()
        .field("Is_Start_Activity", &ObjectiveRecord::Is_Start_Activity)
        .field("ExtraActivity", &ObjectiveRecord::ExtraActivity)
        .field("ExtraActivity_Strip", &ObjectiveRecord::ExtraActivity_Strip)
        .field("ExtraActivity_H_Canvas", &ObjectiveRecord::ExtraActivity_H_Canvas)
        .field("Extra_Act_Off_Time", &ObjectiveRecord::Extra_Act_Off_Time)
        .field("Is_Jeep_On_Way_Level", &ObjectiveRecord::Is_Jeep_On_Way_Level)
        .field("Is_UnderWaterLevel", &ObjectiveRecord::Is_UnderWaterLevel)
        .field("Is_Heli_Level", &ObjectiveRecord::Is_Heli_Level)
        .field("Hiding_Obj", &ObjectiveRecord::Hiding_Obj)
        .field("msg", &ObjectiveRecord::msg)
        .field("levels_manager", &ObjectiveRecord::levels_manager)
        .field("level_Objective_Script", &ObjectiveRecord::level_Objective_Script)
        .op("My_Targets", &ObjectiveRecord::My_Targets)
        .check([](const ObjectiveRecord& record, host::CheckReport& report) {
            if (!record.object().get_in_parent<HuntTally>()) {
                report.push_back(
                    "needs a SurvivalLevelsManager on its object or an ancestor (the hunt tally "
                    "that counts its kills); place the level object under the tally's object");
            }
            const host::GameObject* next = record.isNextObjective.get();
            if (next && (next == &record.object() || next->is_descendant_of(record.object()))) {
                report.push_back(
                    "isNextObjective is this record's own object or lies under it, which is hidden "
                    "at the "
                    "handover, so the follow-up would never start; move it beside the record");
            }
            if (next && !next->get<ObjectiveRecord>()) {
                report.push_back("isNextObjective carries no Levels_Objectives of its own");
            }
        });
    return r;
}();
