#pragma once
// A small play scene built in code: the play controller with every panel,
// list and player object it needs, the hunt tally with its quest panel and
// twenty inactive level objects, each with an objective record. Tests shape
// the records (and anything else) in `configure` before the scene wakes up.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "effects/DialogueTyper.h"
#include "host/animation/animation.h"
#include "host/audio/audio.h"
#include "host/core/log.h"
#include "host/core/world.h"
#include "host/kits/fps_look.h"
#include "host/kits/vehicle_follow_camera.h"
#include "host/navigation/nav_agent.h"
#include "host/navigation/nav_area.h"
#include "host/store/prefs.h"
#include "host/ui/camera.h"
#include "host/ui/minimap.h"
#include "host/ui/minimap_marker.h"
#include "host/ui/ui.h"
#include "objectives/HuntTally.h"
#include "objectives/ObjectiveRecord.h"
#include "play/PlayController.h"

namespace test_play {

struct PlayScene {
    host::GameObject* controller_object = nullptr;
    PlayController* controller = nullptr;
    host::GameObject* main_canvas = nullptr;
    host::GameObject* general_canvas = nullptr;
    host::GameObject* pause = nullptr;
    host::GameObject* dialogue = nullptr;
    host::Text* next_objective_text = nullptr;  // dialogue child 0, child 1
    host::Text* objective_text = nullptr;       // the typed objective
    DialogueTyper* typer = nullptr;             // on the objective text
    host::SoundSource* typing_sound = nullptr;  // on the objective text
    host::Button* ok = nullptr;
    host::GameObject* fail = nullptr;
    host::Text* missed_text = nullptr;  // fail child 1
    host::Text* result_text = nullptr;  // fail child 2
    host::GameObject* tutorial = nullptr;
    host::GameObject* tutorial_first = nullptr;
    std::vector<host::GameObject*> hud;
    std::vector<host::GameObject*> fps_objects;
    std::vector<host::GameObject*> character_objects;
    host::Camera* fps_camera = nullptr;                    // under Fps_Objects entry 3
    host::fps::Look* look = nullptr;                       // on Fps_Objects entry 3
    host::vehicle::FollowCamera* follow_camera = nullptr;  // on Character_Objects entry 2
    host::GameObject* jeep = nullptr;
    host::ClipPlayer* fade = nullptr;
    host::GameObject* fps_player = nullptr;
    host::GameObject* character = nullptr;
    host::StateMachine* character_animator = nullptr;
    host::GameObject* jeep_mover = nullptr;
    host::GameObject* heli = nullptr;
    host::GameObject* jeep_seat = nullptr;
    host::GameObject* heli_seat = nullptr;
    host::GameObject* under_water_start = nullptr;
    std::vector<host::GameObject*> fps_pos;
    std::vector<host::GameObject*> jeep_pos;
    host::GameObject* switch_button = nullptr;
    host::Image* switch_image = nullptr;
    host::GameObject* jeep_minimap = nullptr;
    host::Minimap* minimap = nullptr;
    host::GameObject* crosshair = nullptr;
    host::GameObject* jungle = nullptr;
    host::GameObject* under_water = nullptr;
    host::SoundSource* managers_audio = nullptr;

    host::GameObject* tally_object = nullptr;
    HuntTally* tally = nullptr;
    host::SoundSource* tally_sound = nullptr;  // on the tally's object
    host::ClipPlayer* tally_fade = nullptr;
    host::SoundSource* tally_audio = nullptr;  // audio_
    host::UiRect* quest_bg = nullptr;
    std::vector<host::GameObject*> icon_markers;
    std::vector<host::GameObject*> levels;  // level i + 1
    std::vector<ObjectiveRecord*> records;

    ObjectiveRecord& record(int level) { return *records.at(static_cast<std::size_t>(level - 1)); }
    host::GameObject& icon(game::Species s) { return *tally->icon_rows[index_of(s)]; }
    host::Text& total_text(game::Species s) { return *tally->total_texts[index_of(s)]; }
    host::Text& target_text(game::Species s) { return *tally->target_texts[index_of(s)]; }
};

// Makes `s` a target of `record`, asking for `target` kills.
inline void ask(ObjectiveRecord& record, game::Species s, int target) {
    record.targeted[index_of(s)] = true;
    record.target_counts[index_of(s)] = target;
}

// Builds the scene above into `scene` and runs `configure` on it.
void build_play_scene(host::Scene& scene, PlayScene& out,
                      const std::function<void(PlayScene&)>& configure);

// A world with an in-memory store, the play scene registered as "GamePlay"
// and empty "LevelComplet" and "Home" scenes. Process-wide values start clean.
class PlayWorld {
public:
    // A frame time exact in binary, so waits land on whole frames.
    static constexpr double kFrame = 1.0 / 64;

    explicit PlayWorld(float frame_time = static_cast<float>(kFrame));
    ~PlayWorld();

    // Loads "GamePlay" with "Level" set, runs `configure` while it is built,
    // and runs the first frame (the starts).
    void load(int level, std::function<void(PlayScene&)> configure = {});
    // Runs frames for `seconds` of frame time.
    void run(double seconds);
    // A kill of an animal with this object name, as the tally receives it.
    void kill(const std::string& name) { scene.tally->Update_Hunting_Status(name); }
    std::string scene_name() { return world.scene().name(); }
    std::string level_end() const { return prefs.get_string("LevelEnd"); }

    host::World world;
    host::MemoryPrefs prefs;
    PlayScene scene;
    std::function<void(PlayScene&)> configure;
    std::vector<std::string> player_events;                     // Player_Updated_Info, in order
    std::vector<std::pair<std::string, int>> objective_events;  // ObjectiveType_Name_Event

private:
    class Listener;
    std::unique_ptr<Listener> listener_;
};

}  // namespace test_play
