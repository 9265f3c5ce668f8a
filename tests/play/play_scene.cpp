/*
 * Assembles the play scene object by object, wires the pieces into the controller and the tally,
 * and wraps the result in a world that tests can load and step. The builder stores a pointer to
 * what it makes in PlayScene, hands those pointers on to the game components, and lets the test's
 * configure function change things last. PlayWorld registers that builder under a scene name, so
 * it runs again on each load. Its constructor and destructor both clear the process-wide event and
 * tally state, and a listener copies raised events into vectors for tests to read.
 */
#include "play/play_scene.h"

#include <cmath>

#include "wildlife/LoopWalker.h"

namespace test_play {
namespace {

host::GameObject& make(host::Scene& scene, const std::string& name, host::GameObject* parent,
                       bool active = true) {
    host::GameObject& o = scene.create_object(name, parent);
    o.set_active(active);
    return o;
}

host::Text& text_object(host::Scene& scene, const std::string& name, host::GameObject* parent) {
    return make(scene, name, parent).add<host::Text>();
}

// The position goes through set_position but the angles through the local setter, so a seat's yaw
// adds to its vehicle's: JeepSeat's 30 under JeepMover's 90 faces 120.
host::GameObject& marker(host::Scene& scene, const std::string& name, host::GameObject* parent,
                         host::Vec3 position, host::Vec3 angles) {
    host::GameObject& o = make(scene, name, parent);
    o.transform().set_position(position);
    o.transform().set_local_euler_angles(angles);
    return o;
}

// The clip name has to match the one given a length in build_play_scene.
host::ClipPlayer& fade_player(host::GameObject& o) {
    auto& clips = o.add<host::ClipPlayer>();
    clips.clip_names = {"fadeAnimation"};
    clips.default_clip = "fadeAnimation";
    return clips;
}

}  // namespace

void build_play_scene(host::Scene& scene, PlayScene& s,
                      const std::function<void(PlayScene&)>& configure) {
    // A second load would otherwise append to the old vectors, and record(1) would still return a
    // pointer into the previous scene.
    s = PlayScene{};
    scene.set_clip_length("fadeAnimation", 1);

    s.controller_object = &make(scene, "LevelManager", nullptr);
    PlayController& gc = s.controller_object->add<PlayController>();
    s.controller = &gc;

    s.main_canvas = &make(scene, "MainCanvas", nullptr);
    s.general_canvas = &make(scene, "GeneralCanvas", nullptr);
    s.pause = &make(scene, "PauseDialogue", nullptr, false);

    s.dialogue = &make(scene, "ObjectiveDialogue", nullptr, false);
    // Creation order sets the child indexes. Panel has to be child 0 of the dialogue, and Title is
    // made only to take place 0 in Panel so that NextObjective becomes child 1.
    host::GameObject& panel = make(scene, "Panel", s.dialogue);
    make(scene, "Title", &panel);
    s.next_objective_text = &text_object(scene, "NextObjective", &panel);
    make(scene, "Hint", s.dialogue);
    s.objective_text = &text_object(scene, "ObjectiveText", s.dialogue);
    s.typer = &s.objective_text->object().add<DialogueTyper>();
    s.typer->source_text = s.objective_text;
    s.typer->play_controller = &gc;
    s.typing_sound = &s.objective_text->object().add<host::SoundSource>();
    s.typing_sound->clip = host::SoundClip("typing");
    s.typing_sound->loop = true;
    s.typing_sound->play_on_start = true;
    host::GameObject& ok = make(scene, "Ok", s.dialogue);
    s.ok = &ok.add<host::Button>();
    s.ok->interactable = false;

    s.fail = &make(scene, "FailDialogue", nullptr, false);
    // Takes child place 0, which leaves Missed at 1 and Result at 2.
    make(scene, "Background", s.fail);
    s.missed_text = &text_object(scene, "Missed", s.fail);
    s.result_text = &text_object(scene, "Result", s.fail);
    s.tutorial = &make(scene, "Tutorial", nullptr, false);
    s.tutorial_first = &make(scene, "Tutorial_First", nullptr, false);

    for (int i = 0; i < 2; ++i) {
        s.hud.push_back(&make(scene, "Hud" + std::to_string(i), s.general_canvas, false));
    }
    host::GameObject& fps_root = make(scene, "FpsSet", nullptr);
    for (int i = 0; i < 7; ++i)
        s.fps_objects.push_back(&make(scene, "Fps" + std::to_string(i), &fps_root));
    // The camera sits on a child of entry 3 while the look component is on entry 3 itself, so the
    // loop above must have made at least four entries.
    s.fps_camera = &make(scene, "FpsCamera", s.fps_objects[3]).add<host::Camera>();
    s.look = &s.fps_objects[3]->add<host::fps::Look>();
    for (int i = 0; i < 4; ++i) {
        s.character_objects.push_back(&make(scene, "Chr" + std::to_string(i), nullptr, false));
    }
    s.follow_camera = &s.character_objects[2]->add<host::vehicle::FollowCamera>();
    // Disabled on top of its object being inactive, so activating entry 2 alone does not switch
    // the camera component on.
    s.follow_camera->set_enabled(false);

    s.jeep = &make(scene, "Jeep", nullptr, false);
    s.fade = &fade_player(make(scene, "Fade", nullptr, false));
    s.fps_player = &make(scene, "FpsPlayerRoot", nullptr);
    s.fps_player->transform().set_position({1, 0, 1});
    s.character = &make(scene, "ThirdPersonController (Player)", nullptr);
    s.character_animator = &s.character->add<host::StateMachine>();

    s.jeep_mover = &make(scene, "JeepMover", nullptr, false);
    s.jeep_mover->transform().set_position({100, 0, 0});
    s.jeep_mover->transform().set_euler_angles({0, 90, 0});
    s.heli = &make(scene, "Heli", nullptr, false);
    s.heli->transform().set_position({0, 50, 0});
    // Both vehicles get the same route of root-level points at x 0, 10 and 20, which therefore
    // stay put when the vehicle moves. The walker starts disabled, so activating the vehicle alone
    // does not switch it on.
    for (host::GameObject* vehicle : {s.jeep_mover, s.heli}) {
        vehicle->add<host::NavAgent>();
        auto& walker = vehicle->add<LoopWalker>();
        walker.set_enabled(false);
        for (int p = 0; p < 3; ++p) {
            walker.points.emplace_back(&marker(scene, vehicle->name() + "Point" + std::to_string(p),
                                               nullptr, {10.f * p, 0, 5}, {0, 0, 0}));
        }
    }
    s.jeep_seat = &marker(scene, "JeepSeat", s.jeep_mover, {100, 2, 1}, {0, 30, 0});
    s.heli_seat = &marker(scene, "HeliSeat", s.heli, {0, 49, 0}, {0, 45, 0});
    s.under_water_start = &marker(scene, "UnderWaterStart", nullptr, {0, -20, 0}, {0, 180, 0});
    // Position and yaw both grow with the index, so a test can tell which marker was used:
    // fps_pos[2] is at x 30 with yaw 30, jeep_pos[2] at x 30, z 20 with yaw 15.
    for (int i = 0; i < 4; ++i) {
        s.fps_pos.push_back(&marker(scene, "FpsPos" + std::to_string(i), nullptr,
                                    {10.f * (i + 1), 0, 0}, {0, 10.f * (i + 1), 0}));
        s.jeep_pos.push_back(&marker(scene, "JeepPos" + std::to_string(i), nullptr,
                                     {10.f * (i + 1), 0, 20}, {0, 5.f * (i + 1), 0}));
    }
    s.switch_button = &make(scene, "SwitchButton", nullptr, false);
    s.switch_image = &s.switch_button->add<host::Image>();
    s.switch_button->add<host::Button>();
    s.jeep_minimap = &make(scene, "JeepMiniMap", nullptr, false);
    s.minimap = &make(scene, "Minimap", nullptr, false).add<host::Minimap>();
    // Keys and targets pair up by index, so "jeep" goes with the Jeep object and not with
    // JeepMover.
    s.minimap->keys = {"fps", "chrt", "jeep"};
    s.minimap->targets = {s.fps_player, s.character, s.jeep};
    make(scene, "Ground", nullptr).add<host::NavArea>().size = {1000, 1000};
    s.crosshair = &make(scene, "Crosshair(Clone)", nullptr);
    s.jungle = &make(scene, "Jungle", nullptr);
    s.under_water = &make(scene, "UnderWater", nullptr, false);
    s.managers_audio = &make(scene, "Managers", nullptr).add<host::SoundSource>();

    // The hunt tally with its quest panel and level objects.
    s.tally_object = &make(scene, "Levels", nullptr);
    HuntTally& tally = s.tally_object->add<HuntTally>();
    s.tally = &tally;
    s.tally_sound = &s.tally_object->add<host::SoundSource>();
    host::GameObject& quest = make(scene, "Quest", nullptr);
    s.quest_bg = &quest.add<host::UiRect>();
    s.quest_bg->size = {115, 260};
    s.quest_bg->anchored_position = {-51.9f, -130};
    for (const auto& species : game::kSpecies) {
        // Rows and texts are stored by index_of, not by loop position, because PlayScene's
        // accessors and ask() look them up the same way.
        const std::size_t i = index_of(species.species);
        host::GameObject& row = make(scene, std::string(species.icon), &quest, false);
        tally.icon_rows[i] = &row;
        tally.target_texts[i] = &text_object(scene, std::string(species.target_text), &row);
        tally.total_texts[i] = &text_object(scene, std::string(species.total_text), &row);
    }
    // The slots run downwards in steps of 30, from y 0 for Slot1 to y -120 for Slot5.
    for (int k = 0; k < 5; ++k) {
        s.icon_markers.push_back(
            &marker(scene, "Slot" + std::to_string(k + 1), &quest, {0, -30.f * k, 0}, {0, 0, 0}));
        tally.slot_markers.emplace_back(s.icon_markers.back());
    }
    tally.play_controller = &gc;
    tally.objective_text = s.objective_text;
    s.tally_fade = &fade_player(make(scene, "TallyFade", nullptr, false));
    tally.fade_overlay = s.tally_fade;
    s.tally_audio = &make(scene, "TallyAudio", nullptr).add<host::SoundSource>();
    tally.audio_ = s.tally_audio;
    tally.quest_background = s.quest_bg;
    // Level n lands at index n - 1 in levels, records and the tally's list, so record(20) reads
    // index 19. Changing the start or order of this loop would break that lookup.
    for (int level = 1; level <= 20; ++level) {
        host::GameObject& o = make(scene, "Level" + std::to_string(level), s.tally_object, false);
        auto& record = o.add<ObjectiveRecord>();
        record.play_controller = &gc;
        record.message = "Hunt level " + std::to_string(level);
        s.levels.push_back(&o);
        s.records.push_back(&record);
        tally.level_objects.emplace_back(&o);
    }

    // The controller receives copies of the pointers. A configure function that assigns a new
    // pointer in PlayScene changes nothing here; it has to change the object itself or the
    // controller's field.
    gc.PauseDialogue = s.pause;
    gc.MAinCanvas = s.main_canvas;
    gc.GeneralCanvas = s.general_canvas;
    gc.ObjectiveDialogue = s.dialogue;
    gc.ObjectiveDialogue_Ok_Btn = s.ok;
    gc.FailDialogue = s.fail;
    gc.Tutorial = s.tutorial;
    gc.Tutorial_First = s.tutorial_first;
    for (auto* o : s.hud) gc.GeneralCanvas_Objects.emplace_back(o);
    for (auto* o : s.fps_objects) gc.Fps_Objects.emplace_back(o);
    for (auto* o : s.character_objects) gc.Character_Objects.emplace_back(o);
    gc.Jeep = s.jeep;
    gc.fade_Bg = s.fade;
    gc.Fps_Player = s.fps_player;
    gc.ThirdpersonPlayer_ = s.character;
    gc.JeepMover = s.jeep_mover;
    gc.Heli_ = s.heli;
    gc.JeepMover_Pos = s.jeep_seat;
    gc.Under_Water_Pos = s.under_water_start;
    gc.Heli_Pos = s.heli_seat;
    for (auto* o : s.fps_pos) gc.fps_pos.emplace_back(o);
    for (auto* o : s.jeep_pos) gc.jeep_pos.emplace_back(o);
    gc.SwitchControl_Btn = s.switch_image;
    gc.Gun_Image = host::Sprite("gun");
    gc.Character_Image = host::Sprite("character");
    gc.JeepMini_Map = s.jeep_minimap;
    gc.mini_map = s.minimap;
    gc.All_Levels = s.tally_object;
    gc.Jungle_Env = s.jungle;
    gc.UnderWater_Env = s.under_water;
    gc.UnderWater_Sky = host::Material("UnderWaterSky");
    gc.deathSound = host::SoundClip("scream");
    gc.Managers_Audio = s.managers_audio;
    gc.Is_Character_Or_FPs = false;

    // Runs last so that it can override anything set above, and is skipped when no function was
    // given.
    if (configure) configure(s);
}

// Turns the two static events into entries in the owner's vectors, in the order they arrive. It
// holds a plain pointer to its owner, so it must not outlive the PlayWorld.
class PlayWorld::Listener : public host::Tracked {
public:
    explicit Listener(PlayWorld& owner) : owner_(&owner) {}
    void player(const std::string& name) { owner_->player_events.push_back(name); }
    void objective(const std::string& name, int counter) {
        owner_->objective_events.emplace_back(name, counter);
    }

private:
    PlayWorld* owner_;
};

// The static state is cleared before anything subscribes, because it would otherwise carry over
// from an earlier test in the same process and a reset after subscribing could drop the listener.
PlayWorld::PlayWorld(float frame_time) : world(host::WorldConfig{frame_time, 0.02f, 1}) {
    play_events::reset();
    HuntTally::reset_statics();
    host::sound_journal().clear();
    world.set_prefs(&prefs);
    // The lambda reads the configure member when the scene loads, not when it is registered, so
    // load() can still set it. The parameter hides the member of the same name, hence this->scene.
    world.register_scene("GamePlay", [this](host::Scene& scene, std::string&) {
        build_play_scene(scene, this->scene, configure);
        return true;
    });
    // Empty scenes under these names let a load by name succeed without building anything.
    for (const char* name : {"LevelComplet", "Home"}) {
        world.register_scene(name, [](host::Scene&, std::string&) { return true; });
    }
    auto listener = std::make_unique<Listener>(*this);
    play_events::Player_Updated_Info.add(*listener, &Listener::player);
    HuntTally::ObjectiveType_Name_Event.add(*listener, &Listener::objective);
    listener_ = std::move(listener);
}

// The listener goes first because it writes into vectors that are destroyed before the world is.
PlayWorld::~PlayWorld() {
    listener_.reset();
    play_events::reset();
    HuntTally::reset_statics();
}

// The level and the configure function must both be stored before the load, since the scene is
// built during it. Each call replaces the function, so calling without one drops the earlier one,
// while a reload of "GamePlay" started by the game reuses it.
void PlayWorld::load(int level, std::function<void(PlayScene&)> configure_scene) {
    prefs.set_int("Level", level);
    configure = std::move(configure_scene);
    world.load_scene_now("GamePlay");
    world.step();
}

void PlayWorld::run(double seconds) {
    const int frames = static_cast<int>(std::lround(seconds / world.frame_time()));
    world.step_frames(frames);
}

}  // namespace test_play
