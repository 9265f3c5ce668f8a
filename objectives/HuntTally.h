#pragma once
// The hunt tally of the play scene. It activates the level object of the
// saved level, fills the quest panel for the current objective record, shows
// the level's animals on the minimap when the play controller raises
// play_events::Play_Started (at the objective's OK), turns a killed
// animal's name into a species, counts the kill and announces it on the
// process-wide objective-type event, and plays the animals' sounds by name.
//
// Its object is the ancestor of every level object: a record finds the tally
// by looking up its own ancestors.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "game/species_catalogue.h"
#include "host/animation/animation.h"
#include "host/audio/audio.h"
#include "host/core/assets.h"
#include "host/core/component.h"
#include "host/core/event.h"
#include "host/core/object.h"
#include "host/core/ref.h"
#include "host/ui/ui.h"

class PlayHub;
class ObjectiveRecord;

// Handler of the objective-type event: the species' event label and its
// tally after the kill.
using ObjectiveType_dele = void(const std::string& ObjectiveName, int counter);

class HuntTally : public host::Component {
public:
    static constexpr std::size_t kSpecies = game::kSpeciesCount;

    // Raised once per recognised kill; outlives the scene.
    static host::Event<const std::string&, int> ObjectiveType_Name_Event;
    static void reset_statics();

    // Tally counters, registered as total_Deer_Hunt ... total_croco_Hunt:
    // kills counted in this play, from the scene's value (0).
    std::array<int, kSpecies> kill_counts{};
    std::vector<host::Ref<host::GameObject>> level_objects;  // entry i is level i + 1
    // Target_deer_t / Total_deer_t ... : the quest panel's target and running counts.
    std::array<host::Ref<host::Text>, kSpecies> target_texts;
    std::array<host::Ref<host::Text>, kSpecies> total_texts;
    // Deer_Iocn ... : the quest panel's row of each species (inactive in the scene).
    std::array<host::Ref<host::GameObject>, kSpecies> icon_rows;
    std::vector<host::Ref<host::GameObject>> slot_markers;  // slot markers; entry k-1 is slot k (5)
    host::Ref<PlayHub> play_controller;                     // asked for the objective dialogue
    host::Ref<host::Text> objective_text;                   // text of the objective dialogue
    // The briefing's picture; shows the level's first target species (its quest row's icon).
    host::Ref<host::Image> briefing_image;
    host::Ref<host::ClipPlayer> fade_overlay;   // fade overlay, clip "fadeAnimation"
    host::Ref<ObjectiveRecord> current_record;  // empty until set
    // The death and hit clips, registered under kClipNames; the species rows name the one
    // each animal sounds.
    static constexpr std::array<std::string_view, 20> kClipNames{
        "deer_Sound",    "Bear_Sound",       "Stag_Sound",    "Zebra_Sound",  "Elephant_Sound",
        "Buffalo_Sound", "leoLioness_Sound", "Hipo_Sound",    "coughr_Sound", "tiger1_Sound",
        "tiger2_Sound",  "Giraffe_Sound",    "EleHipo_Sound", "SharkSound1",  "SharkSound2",
        "CrocoSound",    "dinoSound",        "carSound",      "Gethit1",      "Gethit2"};
    std::array<host::SoundClip, kClipNames.size()> clips;
    // The clip registered as `name`; null for a name not in kClipNames.
    host::SoundClip* clip(std::string_view name);
    host::Ref<host::SoundSource> audio_;       // plays every hit and death sound as a one-shot
    host::Ref<host::UiRect> quest_background;  // background of the quest panel

    int total(game::Species s) const { return kill_counts[index_of(s)]; }

    // Activates the level object at "Level" - 1 when there is one.
    void ActivateLevels();
    // Fills the quest panel for `levels_Objects` and makes it the current record.
    void Level_wise_Targets(ObjectiveRecord& levels_Objects);
    // Sizes and places the quest panel's background by the first empty slot.
    void Rect_Quest_Bg();
    // The current record's animals on the minimap: its children tagged
    // "Flesh" and all of its grandchildren. Runs on play_events::Play_Started.
    void Enable_MiniMaps_All_Animals();
    // Recognises the species of a killed animal by its object name and tallies it.
    void Update_Hunting_Status(std::string obj_Name);
    // The tally operation of one species (Update_Deer_Hunt_Status ...).
    void tally(game::Species s);
    void Play_DeathSound(std::string namee);
    void Play_Get_HitSound(std::string namee);
    // Plays the fade overlay forwards, from its start.
    void FadeAnim(float speed);
    // Plays the fade overlay backwards, from its end.
    void FadeAnimReverse(float speed);

    // The registered tally operations, one per species.
    template <std::size_t I>
    void tally_operation() {
        tally(static_cast<game::Species>(I));
    }

protected:
    void on_enable() override;
    void on_start() override;
    void on_disable() override;

private:
    void play_fade(float speed, bool from_end);
};
