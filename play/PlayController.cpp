// The play controller's own steps (the start of the scene) and the
// registration of every part's fields and operations under "GameController".
#include "play/PlayController.h"

#include "game/scene_ops.h"
#include "host/core/world.h"
#include "host/ui/camera.h"

void PlayController::on_create() {
    // The Button is derived from the object that carries SwitchControl_Btn. SwitchControl_Btn_Btn
    // is also a registered field, but whatever it held is replaced here, by null when
    // SwitchControl_Btn is unset or its object has no Button.
    SwitchControl_Btn_Btn =
        SwitchControl_Btn ? SwitchControl_Btn->object().get<host::Button>() : nullptr;
    // Only the two components are enabled. Their object is registered as starting inactive and is
    // not activated here, so the button stays hidden until another step shows it.
    if (SwitchControl_Btn) SwitchControl_Btn->set_enabled(true);
    if (SwitchControl_Btn_Btn) SwitchControl_Btn_Btn->set_enabled(true);
    reserve_messages();
}

// Puts the view into its waiting state. The far clip of 2 lasts until
// ObjectiveDialogueOk_Button_Click raises it to 150, so the two steps belong together: a new way
// into play that bypasses that click must raise the clip itself.
void PlayController::on_start() {
    // The crosshair is found by its object name and the result replaces whatever the registered
    // field held, so renaming that object breaks the link.
    Cross_Hair_Obj = host::scene().find("Crosshair(Clone)");
    scene_ops::show(Cross_Hair_Obj, false);
    // Until the objective's OK the first-person camera draws almost nothing.
    if (host::Camera* camera = fps_camera()) camera->far_clip = 2;
}

// --- registration -------------------------------------------------------------------

namespace {

// Reports a dialogue whose child at a given position, counted from 0, offers no Text for a
// message. The position is part of the contract between the scene and the code, so reordering a
// panel's children can trip this check or move a message to the wrong Text.
void check_child_text(const host::GameObject* panel, std::size_t child, const char* field,
                      const char* what, host::CheckReport& report) {
    // A null panel is passed over in silence: an unset dialogue is the concern of its field's
    // required() mark, and a second report would add nothing.
    if (!panel) return;
    const host::GameObject* holder = panel->child_or_null(child);
    if (!holder || !holder->get_in_children<host::Text>()) {
        // The child count helps tell the two causes apart: for child 2, "it has 2 children" means
        // the child is missing, while 3 or more means it exists but holds no Text.
        report.push_back(std::string(field) + " needs a Text on its child " +
                         std::to_string(child) + " (" + what + "); it has " +
                         std::to_string(panel->child_count()) + " children");
    }
}

}  // namespace

// The quoted names tie scene data to members and are separate from the C++ names, so a member can
// be renamed freely but its string cannot. Fields without required() may stay empty, and code
// using them must allow for that, as the OK handler does when it tests All_Levels before raising
// the start event. The dialogues and tutorials are marked as starting inactive because play steps
// show them when their turn comes.
const host::Reflect<PlayController> PlayController::registration =
    host::Reflect<PlayController>("GameController")
        .answers_for<PlayHub>()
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
        .min_size(kStartSlots)
        .field("jeep_pos", &PlayController::jeep_pos)
        .required()
        .min_size(kStartSlots)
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
            // The two failure texts are checked separately, so a dialogue lacking both yields two
            // reports in one run.
            check_child_text(c.FailDialogue.get(), 1, "FailDialogue", "the missed-target message",
                             report);
            check_child_text(c.FailDialogue.get(), 2, "FailDialogue",
                             "the failure, time-up and completion message", report);
            if (const host::GameObject* dialogue = c.ObjectiveDialogue.get()) {
                // Children 0 and 1 are both needed, hence a minimum of 2. With a single child this
                // reports, and the text check below still examines child 0.
                if (dialogue->child_count() < 2) {
                    report.push_back(
                        "ObjectiveDialogue needs a child 1 (hidden for the "
                        "next-objective message)");
                }
                // This looks one level deeper, at child 1 of the dialogue's child 0. If child 0
                // does not exist the helper stays silent, but the count test above has already
                // reported that case.
                check_child_text(dialogue->child_or_null(0), 1, "ObjectiveDialogue child 0",
                                 "the next-objective message", report);
            }
            // Neither on_create nor on_start turns the button off, so its state in the scene
            // decides. If it began usable, the player could press OK and start play before the
            // objective had been typed out.
            if (c.ObjectiveDialogue_Ok_Btn && c.ObjectiveDialogue_Ok_Btn->interactable) {
                report.push_back(
                    "ObjectiveDialogue_Ok_Btn must start non-interactable: the "
                    "objective text makes it usable once it is typed out");
            }
            // on_create takes the Button from this very object; one placed on a child or parent
            // would not be found, leaving SwitchControl_Btn_Btn null.
            if (c.SwitchControl_Btn && !c.SwitchControl_Btn->object().get<host::Button>()) {
                report.push_back("SwitchControl_Btn needs a Button on the same object");
            }
        });
