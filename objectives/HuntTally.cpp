/*
 * Keeps the kill counts that the objective records are judged by. Starting activates a level
 * object; a record then hands itself to Level_wise_Targets and becomes current_record, which the
 * panel background, the minimap step and the cap on counting all read. Kills arrive by animal name
 * or through a registered operation, and both ways end in tally(), which counts first and raises
 * the event afterwards. Sounds are looked up by name in the species catalogue and in two small
 * tables here.
 */
#include "objectives/HuntTally.h"

#include <utility>

#include "game/play_events.h"
#include "game/play_hub.h"
#include "game/prefs_keys.h"
#include "host/core/log.h"
#include "host/core/process_reset.h"
#include "host/core/reflect.h"
#include "host/core/world.h"
#include "host/store/prefs.h"
#include "host/ui/minimap_marker.h"
#include "objectives/ObjectiveRecord.h"

using game::Species;

host::Event<const std::string&, int> HuntTally::ObjectiveType_Name_Event;

void HuntTally::reset_statics() { ObjectiveType_Name_Event.reset(); }

// The event is static and outlives any one tally, so its reset is registered for the process and
// not tied to a component.
static const host::ProcessReset reset_survival_levels_manager(&HuntTally::reset_statics);

namespace {

// Names the tally answers that are not a species' (a stag has no row; the jeep is not hunted).
constexpr game::SpeciesSound kOtherDeathSounds[] = {{"STAG", "Stag_Sound"}, {"car", "carSound"}};
constexpr game::SpeciesSound kOtherHitSounds[] = {{"STAG", "Gethit1"}};

constexpr bool is_clip(std::string_view name) {
    for (std::string_view c : HuntTally::kClipNames) {
        if (c == name) return true;
    }
    return false;
}
// Covers the species rows only. A row added to kOtherDeathSounds or kOtherHitSounds must be
// matched to kClipNames by hand, because the play methods dereference what clip() returns. Entries
// with an empty name are unused and skipped.
constexpr bool every_sound_has_its_clip() {
    for (const game::SpeciesInfo& s : game::kSpecies) {
        for (const game::SpeciesSound& d : s.death_sounds) {
            if (!d.name.empty() && !is_clip(d.clip)) return false;
        }
        if (!s.hit_sound.empty() && !is_clip(s.hit_sound)) return false;
    }
    return true;
}
static_assert(every_sound_has_its_clip(), "a species names a clip the tally does not have");

// The death sound asked for by `name`, among the species' and the others'.
const game::SpeciesSound* death_sound(std::string_view name) {
    for (const game::SpeciesInfo& s : game::kSpecies) {
        for (const game::SpeciesSound& d : s.death_sounds) {
            // The empty test keeps an empty request from matching an unused entry. The first match
            // wins, species before the others.
            if (!d.name.empty() && d.name == name) return &d;
        }
    }
    for (const game::SpeciesSound& d : kOtherDeathSounds) {
        if (d.name == name) return &d;
    }
    return nullptr;
}

// The hit clip of `name`: a species' death-sound name, or one of the others'.
std::string_view hit_clip(std::string_view name) {
    for (const game::SpeciesInfo& s : game::kSpecies) {
        // A species without a hit sound does not end the search; its names can still be answered
        // by a later row or by kOtherHitSounds.
        if (s.hit_sound.empty()) continue;
        for (const game::SpeciesSound& d : s.death_sounds) {
            if (!d.name.empty() && d.name == name) return s.hit_sound;
        }
    }
    for (const game::SpeciesSound& d : kOtherHitSounds) {
        if (d.name == name) return d.clip;
    }
    return {};
}

// Size and anchored position of the quest background for one number of filled slots. The taller
// the panel, the lower its position.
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

// Must name the same event and method as on_disable, which takes the handler away again.
void HuntTally::on_enable() {
    play_events::Play_Started.add(*this, &HuntTally::Enable_MiniMaps_All_Animals);
}

void HuntTally::on_start() { ActivateLevels(); }

void HuntTally::on_disable() {
    play_events::Play_Started.remove(*this, &HuntTally::Enable_MiniMaps_All_Animals);
}

void HuntTally::ActivateLevels() {
    const int level = host::prefs().get_int(prefs_keys::Level);
    // A missing or edited key must not index outside the list; the scene then
    // stays in its briefing with no record.
    if (level < 1 || static_cast<std::size_t>(level) > level_objects.size()) {
        host::log("SurvivalLevelsManager: no level object for \"Level\" ", level,
                  " (AllLevels has ", level_objects.size(), " entries); no objective runs");
        return;
    }
    // Levels count from 1 and entries from 0, so level 3 takes entry 2. An empty entry is passed
    // over without a log line.
    if (host::GameObject* level_object = level_objects[static_cast<std::size_t>(level - 1)].get()) {
        level_object->set_active(true);
    }
}

// Goes through the targets in panel_fill order. Rows, texts and pictures that are not set are
// skipped one by one, so a partly wired panel is still filled as far as it goes.
void HuntTally::Level_wise_Targets(ObjectiveRecord& levels_Objects) {
    bool pictured = false;
    for (Species s : game::order::panel_fill) {
        if (!levels_Objects.is_target(s)) continue;
        const std::size_t i = index_of(s);
        if (icon_rows[i]) icon_rows[i]->set_active(true);
        const host::Image* icon =
            icon_rows[i] ? icon_rows[i]->get_in_children<host::Image>() : nullptr;
        // `pictured` is set only once a sprite has been taken, so if the first target's row has no
        // image the next target with one supplies the picture.
        if (briefing_image && icon && !pictured) {
            briefing_image->sprite = icon->sprite;
            pictured = true;
        }
        if (target_texts[i]) target_texts[i]->text = host::text(levels_Objects.target(s));
        // Shows the count so far, not 0: kill_counts is not cleared when a record takes over, so
        // kills made under an earlier record still count.
        if (total_texts[i]) total_texts[i]->text = host::text(kill_counts[i]);
    }
    // Has to come before Rect_Quest_Bg, which reads the slots of the current record.
    current_record = &levels_Objects;
    if (objective_text) objective_text->text = levels_Objects.message;
    Rect_Quest_Bg();
}

void HuntTally::Rect_Quest_Bg() {
    const ObjectiveRecord* record = current_record.get();
    if (!record || !quest_background) return;
    // Starts at the second slot, so the smallest background serves one filled slot or none. With
    // slots 1 and 2 filled the loop stops at index 2 and takes kBackgrounds[1], 115 by 130. With
    // every slot filled nothing matches and the background keeps its present size. kBackgrounds
    // needs one entry for each slot after the first.
    for (std::size_t slot = 1; slot < record->panel_slots.size(); ++slot) {
        if (record->panel_slots[slot] != ObjectiveRecord::Positions::none) continue;
        quest_background->size = kBackgrounds[slot - 1].size;
        quest_background->anchored_position = kBackgrounds[slot - 1].position;
        return;
    }
}

void HuntTally::Enable_MiniMaps_All_Animals() {
    const ObjectiveRecord* record = current_record.get();
    if (!record) return;
    for (const auto& child : record->object().children()) {
        if (child->tag() == "Flesh") {
            // Enabling leaves the marker's own hidden flag alone, so a hidden marker stays off the
            // map.
            if (auto* marker = child->get<host::MinimapMarker>()) marker->set_enabled(true);
        }
        for (const auto& grandchild : child->children()) {
            if (auto* marker = grandchild->get<host::MinimapMarker>()) marker->set_enabled(true);
        }
    }
}

void HuntTally::Update_Hunting_Status(std::string obj_Name) {
    // A name that is not recognised is dropped: no count, no event, no log line.
    if (const auto species = game::recognise(obj_Name)) tally(*species);
}

void HuntTally::tally(Species s) {
    const game::SpeciesInfo& species = info(s);
    // Without a current record every target reads as a record's construction
    // value, -1: capped species do not count, the others do.
    auto current_target = [&] {
        const ObjectiveRecord* record = current_record.get();
        return record ? record->target(s) : -1;
    };
    int& counter = kill_counts[index_of(s)];
    // A capped species stops at its target: with target 3 a fourth kill leaves the counter at 3.
    // An uncapped one goes on to 4.
    if (!species.capped || counter < current_target()) ++counter;
    // Raised even when the cap held the counter still, so listeners hear of the kill either way.
    ObjectiveType_Name_Event.raise(std::string(species.event_label), counter);
    host::log(species.log_prefix, counter, species.log_middle, current_target());
}

// The position in kClipNames is the position in `clips`. The pointer leads into this component and
// must not outlive it.
host::SoundClip* HuntTally::clip(std::string_view name) {
    for (std::size_t i = 0; i < kClipNames.size(); ++i) {
        if (kClipNames[i] == name) return &clips[i];
    }
    return nullptr;
}

void HuntTally::Play_DeathSound(std::string namee) {
    const game::SpeciesSound* sound = death_sound(namee);
    if (!sound) return;
    if (!sound->log_before.empty()) host::log(sound->log_before);
    // clip() finds an entry here: the species' clips are checked at compile time, and the clips of
    // the other rows stand in kClipNames. The log texts around it do not depend on the sound
    // source.
    if (audio_) audio_->play_one_shot(*clip(sound->clip));
    if (!sound->log_after.empty()) host::log(sound->log_after);
}

void HuntTally::Play_Get_HitSound(std::string namee) {
    const std::string_view name = hit_clip(namee);
    if (!name.empty() && audio_) audio_->play_one_shot(*clip(name));
}

void HuntTally::FadeAnim(float speed) { play_fade(speed, false); }

// Takes the same positive speed as FadeAnim and negates it: 2 plays at -2, starting from the
// clip's end.
void HuntTally::FadeAnimReverse(float speed) { play_fade(-speed, true); }

void HuntTally::play_fade(float speed, bool from_end) {
    host::ClipPlayer* fade = fade_overlay.get();
    if (!fade) return;
    // The overlay may have been switched off after an earlier fade, as a record's opening activity
    // does, so it is activated before playing.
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
    (r.op(std::string(game::kSpecies[I].tally_op), &HuntTally::tally_operation<I>), ...);
}

// Ties the registered names to the members. The strings are independent of the member names, so a
// member can be renamed freely while its string has to stay.
const host::Reflect<HuntTally> reflect_survival_levels_manager = [] {
    using M = HuntTally;
    host::Reflect<M> r("SurvivalLevelsManager");
    for (Species s : game::order::tally_counters) {
        r.field_at(std::string(info(s).tally), &M::kill_counts, index_of(s));
    }
    r.field("AllLevels", &M::level_objects).required().starts_inactive();
    for (Species s : game::order::tally_texts) {
        r.field_at(std::string(info(s).target_text), &M::target_texts, index_of(s)).required();
        r.field_at(std::string(info(s).total_text), &M::total_texts, index_of(s)).required();
    }
    for (Species s : game::order::tally_icons) {
        r.field_at(std::string(info(s).icon), &M::icon_rows, index_of(s))
            .required()
            .starts_inactive();
    }
    // At least five markers, one for each slot of the quest panel.
    r.field("icon_Pos", &M::slot_markers)
        .required()
        .min_size(5)
        .field("game_Controller", &M::play_controller)
        .required()
        .field("ObjectiveDialogue_text", &M::objective_text)
        .required()
        .field("Briefing_Image", &M::briefing_image)
        .field("fade_Anim", &M::fade_overlay)
        .required()
        .field("levels_objectives_obj", &M::current_record);
    // Uses the same index pairing as clip(), so names and clips stay matched if the list is
    // reordered.
    for (std::size_t i = 0; i < M::kClipNames.size(); ++i) {
        r.field_at(std::string(M::kClipNames[i]), &M::clips, i);
    }
    r.field("audio_", &M::audio_)
        .required()
        .field("Quest_Bg", &M::quest_background)
        .required()
        .op("ActivateLevels", &M::ActivateLevels)
        .op("Rect_Quest_Bg", &M::Rect_Quest_Bg)
        .op("Enable_MiniMaps_All_Animals", &M::Enable_MiniMaps_All_Animals)
        .op("Update_Hunting_Status", &M::Update_Hunting_Status)
        .op("Play_DeathSound", &M::Play_DeathSound)
        .op("Play_Get_HitSound", &M::Play_Get_HitSound)
        .op("FadeAnim", &M::FadeAnim)
        .op("FadeAnimReverse", &M::FadeAnimReverse);
    register_tally_operations(r, std::make_index_sequence<game::kSpeciesCount>{});
    return r;
}();

}  // namespace
