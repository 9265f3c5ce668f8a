// The briefing, pause and leaving, the endings, and the registration of the
// play controller. Placement, roles and the view switch are in
// GameController_roles.cpp.
#include "play/PlayController.h"

#include <algorithm>
#include <cstring>

#include "game/prefs_keys.h"
#include "game/scene_ops.h"
#include "host/core/log.h"
#include "host/core/process_reset.h"
#include "host/core/reflect.h"
#include "host/core/world.h"
#include "host/store/prefs.h"
#include "host/ui/camera.h"

host::Event<const std::string&> PlayController::Player_Updated_Info;
host::Event<> PlayController::Play_Started;
bool PlayController::Level_End = false;

void PlayController::reset_statics() {
    Player_Updated_Info.reset();
    Play_Started.reset();
    Level_End = false;
}

static const host::ProcessReset reset_game_controller(&PlayController::reset_statics);

// --- lookups -------------------------------------------------------------------

host::Camera* PlayController::fps_camera() const {
    host::GameObject* holder = scene_ops::entry(Fps_Objects, 3);
    return holder ? holder->get_in_children<host::Camera>() : nullptr;
}

// --- start of the scene -------------------------------------------------------

void PlayController::on_create() {
    SwitchControl_Btn_Btn =
        SwitchControl_Btn ? SwitchControl_Btn->object().get<host::Button>() : nullptr;
    if (SwitchControl_Btn) SwitchControl_Btn->set_enabled(true);
    if (SwitchControl_Btn_Btn) SwitchControl_Btn_Btn->set_enabled(true);
    // Room for the ending messages now, so a level that ends in play does not
    // ask the heap for it.
    for (std::size_t child : {1, 2}) {
        host::GameObject* holder = FailDialogue ? FailDialogue->child_or_null(child) : nullptr;
        host::Text* text = holder ? holder->get_in_children<host::Text>() : nullptr;
        if (text)
            text->text.reserve(std::max(std::strlen(kFailedMessage), std::strlen(kMissedMessage)));
    }
}

void PlayController::on_start() {
    Cross_Hair_Obj = host::scene().find("Crosshair(Clone)");
    scene_ops::show(Cross_Hair_Obj, false);
    // Until the objective's OK the first-person camera draws almost nothing.
    if (host::Camera* camera = fps_camera()) camera->far_clip = 2;
}

// --- briefing -------------------------------------------------------------------

void PlayController::Tutorial_Or_Objective_Dialogue() {
    const int level = host::prefs().get_int(prefs_keys::Level);
    std::string_view key;
    host::GameObject* panel = nullptr;
    if (level >= 1 && level <= 4) {
        key = prefs_keys::tutorial_first;
        panel = Tutorial_First.get();
    } else if (level >= 5 && level <= 20) {
        key = prefs_keys::tutorial;
        panel = Tutorial.get();
    }
    if (!key.empty()) {
        if (host::prefs().get_int(key) == 1) {
            scene_ops::show(panel, false);
            scene_ops::show(ObjectiveDialogue, true);
            scene_ops::show(MAinCanvas, false);
        } else {
            // The key is written when the panel opens, not when it is closed.
            scene_ops::show(panel, true);
            host::prefs().set_int(key, 1);
            host::prefs().save();
            scene_ops::show(ObjectiveDialogue, false);
        }
    }
    host::log("Tutorial_Or_Objective_Dialogue");
}

void PlayController::Toturial_Ok_Butten() {
    scene_ops::show(Tutorial, false);
    scene_ops::show(Tutorial_First, false);
    scene_ops::show(ObjectiveDialogue, true);
}

void PlayController::EnableObjectiveOk_Btn(bool val) {
    if (ObjectiveDialogue_Ok_Btn) ObjectiveDialogue_Ok_Btn->interactable = val;
}

void PlayController::ObjectiveDialogueOk_Button_Click() {
    if (host::Camera* camera = fps_camera()) camera->far_clip = 150;
    LevelPositions();
    Current_Role_Activator();
    scene_ops::show(ObjectiveDialogue, false);
    for (const auto& hud : GeneralCanvas_Objects) scene_ops::show(hud, true);
    if (All_Levels) Play_Started.raise();
    scene_ops::show_object_of(mini_map, true);
    scene_ops::show(JeepMini_Map, true);
    // The role set-up has already faded once; the start of play fades again.
    FadeAnim();
    start_role();
}

void PlayController::FadeAnim() {
    if (host::ClipPlayer* fade = fade_Bg.get()) {
        fade->object().set_active(true);
        if (host::Clip* clip = fade->clip("fadeAnimation")) clip->speed = 1;
        fade->play();
    }
    host::log("fadeAnim");
}

// Raises the player-view event and points the minimap at the same player.
void PlayController::raise_player(const char* key) {
    Player_Updated_Info.raise(key);
    if (mini_map) mini_map->follow(key);
}

// --- pause and leaving ------------------------------------------------------------

void PlayController::PauseAction() {
    host::world().set_time_scale(0);
    scene_ops::show(PauseDialogue, true);
}

void PlayController::Resume() {
    host::world().set_time_scale(1);
    scene_ops::show(PauseDialogue, false);
}

void PlayController::Refresh() {
    host::world().set_time_scale(1);
    host::world().load_scene("GamePlay");
}

void PlayController::LoadHome() {
    host::world().set_time_scale(1);
    host::world().load_scene("Home");
}

void PlayController::HideAllControls() {
    scene_ops::show(MAinCanvas, false);
    scene_ops::show(GeneralCanvas, false);
    scene_ops::show(scene_ops::entry(Character_Objects, 3), false);
}

// --- endings ----------------------------------------------------------------------

void PlayController::set_message(std::size_t child, const char* message) {
    host::GameObject* holder = FailDialogue ? FailDialogue->child_or_null(child) : nullptr;
    host::Text* text = holder ? holder->get_in_children<host::Text>() : nullptr;
    if (text) text->text = message;
}

void PlayController::save_outcome(std::string_view outcome) {
    host::prefs().set_string(prefs_keys::LevelEnd, outcome);
    // A lost level is a turn of the progress, made safe from a power cut here; a completed one
    // is synced by the result screen with its unlock and coins, a moment later.
    if (outcome == prefs_values::GameOver) {
        host::prefs().save_and_sync();
    } else {
        host::prefs().save();
    }
}

void PlayController::LevelFailed() {
    HideAllControls();
    scene_ops::show(FailDialogue, true);
    set_message(2, kFailedMessage);
    start_routine(Delay());
    Level_End = true;
}

void PlayController::LevelFailedWater() {
    scene_ops::show(MAinCanvas, false);
    scene_ops::show_object_of(mini_map, false);
    scene_ops::show(FailDialogue, true);
    set_message(1, kMissedMessage);
    start_routine(Delay());
}

void PlayController::TimesUp() {
    HideAllControls();
    scene_ops::show(FailDialogue, true);
    set_message(2, "Time's Up");
    Level_End = true;
    start_routine(Delay());
}

void PlayController::Character_Death() {
    if (ThirdpersonPlayer_) {
        if (auto* animator = ThirdpersonPlayer_->get<host::StateMachine>()) {
            animator->set_trigger("die");
        }
    }
    HideAllControls();
    if (deathSound && All_Levels) {
        if (auto* source = All_Levels->get<host::SoundSource>()) {
            source->play_one_shot(deathSound);
        }
    }
    start_routine(Delay_for_Character_Death());
}

void PlayController::LevelCompleted() {
    Level_End = true;
    scene_ops::show_object_of(SwitchControl_Btn, false);
    if (SwitchControl_Btn) SwitchControl_Btn->set_enabled(false);
    if (SwitchControl_Btn_Btn) SwitchControl_Btn_Btn->set_enabled(false);
    start_routine(LevelCompleteDelay());
}

void PlayController::NextObjective_Message_Display() {
    host::GameObject* dialogue = ObjectiveDialogue.get();
    if (!dialogue) return;
    dialogue->set_active(true);
    if (host::GameObject* hidden = dialogue->child_or_null(1)) hidden->set_active(false);
    host::GameObject* panel = dialogue->child_or_null(0);
    host::GameObject* holder = panel ? panel->child_or_null(1) : nullptr;
    if (auto* text = holder ? holder->get_in_children<host::Text>() : nullptr) {
        text->text = "-> Drive Ambulance To Hospital!!!";
    }
    start_routine(Delay_for_Message());
}

host::Routine PlayController::Delay() {
    co_await host::wait(2);
    save_outcome(prefs_values::GameOver);
    host::world().load_scene("LevelComplet");
}

host::Routine PlayController::Delay_for_Character_Death() {
    co_await host::wait(4);
    LevelFailed();
}

host::Routine PlayController::Delay_for_Message() {
    co_await host::wait(3);
    scene_ops::show(ObjectiveDialogue, false);
}

host::Routine PlayController::LevelCompleteDelay() {
    co_await host::wait(2);
    scene_ops::show(MAinCanvas, false);
    for (const auto& hud : GeneralCanvas_Objects) scene_ops::show(hud, false);
    scene_ops::show_object_of(mini_map, false);
    co_await host::wait(2);
    scene_ops::show(FailDialogue, true);
    set_message(2, "Mission Completed!!!");
    save_outcome(prefs_values::complete);
    co_await host::wait(3);
    host::world().load_scene("LevelComplet");
}

// --- registration -------------------------------------------------------------------

namespace {

void check_child_text(const host::GameObject* panel, std::size_t child, const char* field,
                      const char* what, host::CheckReport& report) {
    if (!panel) return;
    const host::GameObject* holder = panel->child_or_null(child);
    if (!holder || !holder->get_in_children<host::Text>()) {
        report.push_back(std::string(field) + " needs a Text on its child " +
                         std::to_string(child) + " (" + what + "); it has " +
                         std::to_string(panel->child_count()) + " children");
    }
}

}  // namespace

const host::Reflect<PlayController> PlayController::registration =
    host::Reflect<PlayController>("GameController")
        .field("PauseDialogue", &PlayController::PauseDialogue)
        .required()
        .starts_inactive()
        .field("MAinCanvas", &PlayController::MAinCanvas)
        .required()
        .field("GeneralCanvas", &PlayController::GeneralCanvas)
        .required()
        .field("ObjectiveDialogue", &PlayController::ObjectiveDialogue)
        .required()
        .starts_inactive()
        .field("ObjectiveDialogue_Ok_Btn", &PlayController::ObjectiveDialogue_Ok_Btn)
        .required()
        .field("FailDialogue", &PlayController::FailDialogue)
        .required()
        .starts_inactive()
        .field("Tutorial", &PlayController::Tutorial)
        .required()
        .starts_inactive()
        .field("Tutorial_First", &PlayController::Tutorial_First)
        .required()
        .starts_inactive()
        .field("GeneralCanvas_Objects", &PlayController::GeneralCanvas_Objects)
        .required()
        .field("Fps_Objects", &PlayController::Fps_Objects)
        .required()
        .min_size(7)
        .field("Character_Objects", &PlayController::Character_Objects)
        .required()
        .min_size(4)
        .field("Jeep", &PlayController::Jeep)
        .required()
        .field("fade_Bg", &PlayController::fade_Bg)
        .required()
        .field("Fps_Player", &PlayController::Fps_Player)
        .required()
        .field("ThirdpersonPlayer_", &PlayController::ThirdpersonPlayer_)
        .required()
        .field("JeepMover", &PlayController::JeepMover)
        .required()
        .field("Heli_", &PlayController::Heli_)
        .required()
        .field("JeepMover_Pos", &PlayController::JeepMover_Pos)
        .required()
        .field("Under_Water_Pos", &PlayController::Under_Water_Pos)
        .required()
        .field("Heli_Pos", &PlayController::Heli_Pos)
        .required()
        .field("fps_pos", &PlayController::fps_pos)
        .required()
        .min_size(4)
        .field("jeep_pos", &PlayController::jeep_pos)
        .required()
        .min_size(4)
        .field("SwitchControl_Btn", &PlayController::SwitchControl_Btn)
        .required()
        .starts_inactive()
        .field("Gun_Image", &PlayController::Gun_Image)
        .field("Character_Image", &PlayController::Character_Image)
        .field("JeepMini_Map", &PlayController::JeepMini_Map)
        .required()
        .field("mini_map", &PlayController::mini_map)
        .required()
        .field("All_Levels", &PlayController::All_Levels)
        .field("Cross_Hair_Obj", &PlayController::Cross_Hair_Obj)
        .field("Jungle_Env", &PlayController::Jungle_Env)
        .required()
        .field("UnderWater_Env", &PlayController::UnderWater_Env)
        .required()
        .field("UnderWater_Sky", &PlayController::UnderWater_Sky)
        .field("deathSound", &PlayController::deathSound)
        .field("Managers_Audio", &PlayController::Managers_Audio)
        .required()
        .field("Is_Character_Or_FPs", &PlayController::Is_Character_Or_FPs)
        .field("SwitchControl_Btn_Btn", &PlayController::SwitchControl_Btn_Btn)
        .field("Controls_On_Off", &PlayController::Controls_On_Off)
        .op("Tutorial_Or_Objective_Dialogue", &PlayController::Tutorial_Or_Objective_Dialogue)
        .op("Toturial_Ok_Butten", &PlayController::Toturial_Ok_Butten)
        .op("EnableObjectiveOk_Btn", &PlayController::EnableObjectiveOk_Btn)
        .op("ObjectiveDialogueOk_Button_Click", &PlayController::ObjectiveDialogueOk_Button_Click)
        .op("FadeAnim", &PlayController::FadeAnim)
        .op("PauseAction", &PlayController::PauseAction)
        .op("Resume", &PlayController::Resume)
        .op("Refresh", &PlayController::Refresh)
        .op("LoadHome", &PlayController::LoadHome)
        .op("HideAllControls", &PlayController::HideAllControls)
        .op("LevelFailed", &PlayController::LevelFailed)
        .op("LevelFailedWater", &PlayController::LevelFailedWater)
        .op("TimesUp", &PlayController::TimesUp)
        .op("Character_Death", &PlayController::Character_Death)
        .op("LevelCompleted", &PlayController::LevelCompleted)
        .op("NextObjective_Message_Display", &PlayController::NextObjective_Message_Display)
        .op("LevelPositions", &PlayController::LevelPositions)
        .op("Current_Role_Activator", &PlayController::Current_Role_Activator)
        .op("SwitchControls", &PlayController::SwitchControls)
        .op("Handle_Switch_Controls_Btn", &PlayController::Handle_Switch_Controls_Btn)
        .op("Hide_Or_Display_Controlls", &PlayController::Hide_Or_Display_Controlls)
        .check([](const PlayController& c, host::CheckReport& report) {
            check_child_text(c.FailDialogue.get(), 1, "FailDialogue", "the missed-target message",
                             report);
            check_child_text(c.FailDialogue.get(), 2, "FailDialogue",
                             "the failure, time-up and completion message", report);
            if (const host::GameObject* dialogue = c.ObjectiveDialogue.get()) {
                if (dialogue->child_count() < 2) {
                    report.push_back(
                        "ObjectiveDialogue needs a child 1 (hidden for the "
                        "next-objective message)");
                }
                check_child_text(dialogue->child_or_null(0), 1, "ObjectiveDialogue child 0",
                                 "the next-objective message", report);
            }
            if (c.ObjectiveDialogue_Ok_Btn && c.ObjectiveDialogue_Ok_Btn->interactable) {
                report.push_back(
                    "ObjectiveDialogue_Ok_Btn must start non-interactable: the "
                    "objective text makes it usable once it is typed out");
            }
            if (c.SwitchControl_Btn && !c.SwitchControl_Btn->object().get<host::Button>()) {
                report.push_back("SwitchControl_Btn needs a Button on the same object");
            }
        });
