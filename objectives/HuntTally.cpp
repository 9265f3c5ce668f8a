#include "objectives/HuntTally.h"

#include <utility>

#include "game/prefs_keys.h"
#include "host/core/log.h"
#include "host/core/process_reset.h"
#include "host/core/reflect.h"
#include "host/core/world.h"
#include "host/store/prefs.h"
#include "host/ui/minimap_marker.h"
#include "objectives/ObjectiveRecord.h"
#include "play/PlayController.h"

using objectives::Species;

host::Event<const std::string&, int> HuntTally::ObjectiveType_Name_Event;

void HuntTally::reset_statics() { ObjectiveType_Name_Event.reset(); }

static const host::ProcessReset reset_survival_levels_manager(&HuntTally::reset_statics);

namespace {

using Clip = host::SoundClip HuntTally::*;

struct SoundEntry {
    std::string_view name;  // compared as a whole, case-sensitive
    Clip clip;
    std::string_view log_before = {};
    std::string_view log_after = {};
};

// The death-sound names are the animals' sound names, not the kill-name
// fragments: "comp" and "croco" differ from "Comp" and "crocodile" on purpose.
constexpr SoundEntry kDeathSounds[] = {
    {"Deer", &HuntTally::deer_Sound},
    {"Gazelle", &HuntTally::deer_Sound},
    {"STAG", &HuntTally::Stag_Sound},
    {"Zebra", &HuntTally::Zebra_Sound},
    {"Giraffe", &HuntTally::Giraffe_Sound},
    {"Buffalo", &HuntTally::Buffalo_Sound},
    {"cheetah", &HuntTally::coughr_Sound},
    {"Gorilla", &HuntTally::Bear_Sound},
    {"Lion", &HuntTally::tiger1_Sound, "LionSV----"},
    {"Tiger", &HuntTally::tiger2_Sound, {}, "tiger----"},
    {"lioness", &HuntTally::leoLioness_Sound},
    {"Hyena", &HuntTally::leoLioness_Sound},
    {"Hippo", &HuntTally::EleHipo_Sound},
    {"Elephant", &HuntTally::EleHipo_Sound},
    {"PA_Shark", &HuntTally::SharkSound1},
    {"Killer_whale", &HuntTally::SharkSound2},
    {"croco", &HuntTally::CrocoSound},
    {"comp", &HuntTally::dinoSound},
    {"car", &HuntTally::carSound},
};

constexpr SoundEntry kHitSounds[] = {
    {"Deer", &HuntTally::Gethit1},  {"Gazelle", &HuntTally::Gethit1},
    {"STAG", &HuntTally::Gethit1},  {"Giraffe", &HuntTally::Gethit1},
    {"Zebra", &HuntTally::Gethit2},
};

struct BackgroundLayout {
    host::Vec2 size;
    host::Vec2 position;
};
// By the first empty slot among 2 to 5.
constexpr BackgroundLayout kBackgrounds[] = {
    {{115, 100}, {-51.9f, -47.8f}},
    {{115, 130}, {-51.9f, -63}},
    {{115, 170}, {-51.9f, -81}},
    {{115, 215}, {-51.9f, -104}},
};

}  // namespace

void HuntTally::on_enable() {
    PlayController::Play_Started.add(*this, &HuntTally::Enable_MiniMaps_All_Animals);
}

void HuntTally::on_start() { ActivateLevels(); }

void HuntTally::on_disable() {
    PlayController::Play_Started.remove(*this, &HuntTally::Enable_MiniMaps_All_Animals);
}

void HuntTally::ActivateLevels() {
    const int level = host::prefs().get_int(prefs_keys::Level);
    // A missing or edited key must not index outside the list; the scene then
    // stays in its briefing with no record.
    if (level < 1 || static_cast<std::size_t>(level) > AllLevels.size()) {
        host::log("SurvivalLevelsManager: no level object for \"Level\" ", level,
                  " (AllLevels has ", AllLevels.size(), " entries); no objective runs");
        return;
    }
    if (host::GameObject* level_object = AllLevels[static_cast<std::size_t>(level - 1)].get()) {
        level_object->set_active(true);
    }
}

void HuntTally::Level_wise_Targets(ObjectiveRecord& levels_Objects) {
    bool pictured = false;
    for (Species s : objectives::order::panel_fill) {
        if (!levels_Objects.is_target(s)) continue;
        const std::size_t i = index_of(s);
        if (Iocns[i]) Iocns[i]->set_active(true);
        const host::Image* icon = Iocns[i] ? Iocns[i]->get_in_children<host::Image>() : nullptr;
        if (Briefing_Image && icon && !pictured) {
            Briefing_Image->sprite = icon->sprite;
            pictured = true;
        }
        if (Target_texts[i]) Target_texts[i]->text = host::text(levels_Objects.target(s));
        if (Total_texts[i]) Total_texts[i]->text = host::text(total_Hunts[i]);
    }
    levels_objectives_obj = &levels_Objects;
    if (ObjectiveDialogue_text) ObjectiveDialogue_text->text = levels_Objects.msg;
    Rect_Quest_Bg();
}

void HuntTally::Rect_Quest_Bg() {
    const ObjectiveRecord* record = levels_objectives_obj.get();
    if (!record || !Quest_Bg) return;
    for (std::size_t slot = 1; slot < record->Icon_Positions.size(); ++slot) {
        if (record->Icon_Positions[slot] != ObjectiveRecord::Positions::none) continue;
        Quest_Bg->size = kBackgrounds[slot - 1].size;
        Quest_Bg->anchored_position = kBackgrounds[slot - 1].position;
        return;
    }
}

void HuntTally::Enable_MiniMaps_All_Animals() {
    const ObjectiveRecord* record = levels_objectives_obj.get();
    if (!record) return;
    for (const auto& child : record->object().children()) {
        if (child->tag() == "Flesh") {
            if (auto* marker = child->get<host::MinimapMarker>()) marker->set_enabled(true);
        }
        for (const auto& grandchild : child->children()) {
            if (auto* marker = grandchild->get<host::MinimapMarker>()) marker->set_enabled(true);
        }
    }
}

void HuntTally::Update_Hunting_Status(std::string obj_Name) {
    if (const auto species = objectives::recognise(obj_Name)) tally(*species);
}

void HuntTally::tally(Species s) {
    const objectives::SpeciesInfo& species = info(s);
    // Without a current record every target reads as a record's construction
    // value, -1: capped species do not count, the others do.
    auto current_target = [&] {
        const ObjectiveRecord* record = levels_objectives_obj.get();
        return record ? record->target(s) : -1;
    };
    int& counter = total_Hunts[index_of(s)];
    if (!species.capped || counter < current_target()) ++counter;
    ObjectiveType_Name_Event.raise(std::string(species.event_label), counter);
    host::log(species.log_prefix, counter, species.log_middle, current_target());
}

void HuntTally::Play_DeathSound(std::string namee) {
    for (const SoundEntry& entry : kDeathSounds) {
        if (entry.name != namee) continue;
        if (!entry.log_before.empty()) host::log(entry.log_before);
        if (audio_) audio_->play_one_shot(this->*entry.clip);
        if (!entry.log_after.empty()) host::log(entry.log_after);
        return;
    }
}

void HuntTally::Play_Get_HitSound(std::string namee) {
    for (const SoundEntry& entry : kHitSounds) {
        if (entry.name != namee) continue;
        if (audio_) audio_->play_one_shot(this->*entry.clip);
        return;
    }
}

void HuntTally::FadeAnim(float speed) { play_fade(speed, false); }

void HuntTally::FadeAnimReverse(float speed) { play_fade(-speed, true); }

void HuntTally::play_fade(float speed, bool from_end) {
    host::ClipPlayer* fade = fade_Anim.get();
    if (!fade) return;
    fade->object().set_active(true);
    if (host::Clip* clip = fade->clip("fadeAnimation")) {
        clip->speed = speed;
        // Played forwards from its end the clip would show nothing, so the
        // forward fade starts at the beginning.
        clip->time = from_end ? clip->length : 0;
    }
    fade->play();
}

namespace {

template <std::size_t... I>
void register_tally_operations(host::Reflect<HuntTally>& r, std::index_sequence<I...>) {
    (r.op(std::string(objectives::kSpecies[I].tally_op), &HuntTally::tally_operation<I>), ...);
}

const host::Reflect<HuntTally> reflect_survival_levels_manager = [] {
    using M = HuntTally;
    host::Reflect<M> r("SurvivalLevelsManager");
    for (Species s : objectives::order::tally_counters) {
        r.field_at(std::string(info(s).tally), &M::total_Hunts, index_of(s));
    }
    r.field("AllLevels", &M::AllLevels).required().starts_inactive();
    for (Species s : objectives::order::tally_texts) {
        r.field_at(std::string(info(s).target_text), &M::Target_texts, index_of(s)).required();
        r.field_at(std::string(info(s).total_text), &M::Total_texts, index_of(s)).required();
    }
    for (Species s : objectives::order::tally_icons) {
        r.field_at(std::string(info(s).icon), &M::Iocns, index_of(s)).required().starts_inactive();
    }
    r.field("icon_Pos", &M::icon_Pos)
        .required()
        .min_size(5)
        .field("game_Controller", &M::game_Controller)
        .required()
        .field("ObjectiveDialogue_text", &M::ObjectiveDialogue_text)
        .required()
        .field("Briefing_Image", &M::Briefing_Image)
        .field("fade_Anim", &M::fade_Anim)
        .required()
        .field("levels_objectives_obj", &M::levels_objectives_obj)
        .field("deer_Sound", &M::deer_Sound)
        .field("Bear_Sound", &M::Bear_Sound)
        .field("Stag_Sound", &M::Stag_Sound)
        .field("Zebra_Sound", &M::Zebra_Sound)
        .field("Elephant_Sound", &M::Elephant_Sound)
        .field("Buffalo_Sound", &M::Buffalo_Sound)
        .field("leoLioness_Sound", &M::leoLioness_Sound)
        .field("Hipo_Sound", &M::Hipo_Sound)
        .field("coughr_Sound", &M::coughr_Sound)
        .field("tiger1_Sound", &M::tiger1_Sound)
        .field("tiger2_Sound", &M::tiger2_Sound)
        .field("Giraffe_Sound", &M::Giraffe_Sound)
        .field("EleHipo_Sound", &M::EleHipo_Sound)
        .field("SharkSound1", &M::SharkSound1)
        .field("SharkSound2", &M::SharkSound2)
        .field("CrocoSound", &M::CrocoSound)
        .field("dinoSound", &M::dinoSound)
        .field("carSound", &M::carSound)
        .field("Gethit1", &M::Gethit1)
        .field("Gethit2", &M::Gethit2)
        .field("audio_", &M::audio_)
        .required()
        .field("Quest_Bg", &M::Quest_Bg)
        .required()
        .op("ActivateLevels", &M::ActivateLevels)
        .op("Rect_Quest_Bg", &M::Rect_Quest_Bg)
        .op("Enable_MiniMaps_All_Animals", &M::Enable_MiniMaps_All_Animals)
        .op("Update_Hunting_Status", &M::Update_Hunting_Status)
        .op("Play_DeathSound", &M::Play_DeathSound)
        .op("Play_Get_HitSound", &M::Play_Get_HitSound)
        .op("FadeAnim", &M::FadeAnim)
        .op("FadeAnimReverse", &M::FadeAnimReverse);
    register_tally_operations(r, std::make_index_sequence<objectives::kSpeciesCount>{});
    return r;
}();

}  // namespace
