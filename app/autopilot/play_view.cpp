/*
 * Answers the autopilot's questions about the play scene by reading the live game objects at the
 * moment of each call. look() has to run first: it stores the two references that the level, panel
 * and tally queries go through, and until it finds them those queries return null, false, zero or
 * nothing. animals() and alive() do not need them and work from the scene and from the records
 * animals() hands out.
 */
#include "app/autopilot/play_view.h"

#include <algorithm>

#include "host/core/object.h"
#include "host/core/scene.h"
#include "host/kits/fps_player.h"
#include "host/kits/fps_ports.h"
#include "host/kits/vehicle_car.h"
#include "host/ui/ui.h"
#include "objectives/HuntTally.h"
#include "objectives/ObjectiveRecord.h"
#include "play/PlayController.h"
#include "player/PlayerInput.h"
#include "wildlife/AnimalHealth.h"
#include "wildlife/Predator.h"

namespace app {
namespace {

bool shown(const host::Ref<host::GameObject>& object) {
    return object && object->active_in_hierarchy();
}

// A missing panel, child or text component gives an empty string, so the caller can treat "not
// there" and "blank" alike.
std::string text_under(const host::GameObject* panel, std::size_t child) {
    const host::GameObject* holder = panel ? panel->child_or_null(child) : nullptr;
    const host::Text* text = holder ? holder->get_in_children<host::Text>() : nullptr;
    return text ? text->text : std::string();
}

}  // namespace

bool PlayView::Animal::hunting() const { return predator && predator->active_and_enabled(); }

// Cheap to call every frame, since it searches only while no controller is held. The tally is
// fetched only in the call that finds the controller, so it is whatever All_Levels carried then.
void PlayView::look(host::Scene& scene) {
    if (controller_) return;
    controller_ = scene.find_first<PlayController>();
    host::GameObject* tally = controller_ ? controller_->All_Levels.get() : nullptr;
    tally_ = tally ? tally->get<HuntTally>() : nullptr;
}

bool PlayView::in_play() const { return static_cast<bool>(controller_); }

std::optional<KillCounts> PlayView::kills() const {
    const HuntTally* tally = tally_.get();
    if (!tally) return std::nullopt;
    // Zeroed first, so a slot the copy does not reach reads 0. The tally must not hold more counts
    // than KillCounts has room for, as the copy checks no bounds.
    KillCounts counts{};
    std::copy(tally->kill_counts.begin(), tally->kill_counts.end(), counts.begin());
    return counts;
}

int PlayView::still_needed(int species) const {
    // An unrecognised animal carries -1, which must not reach the cast to a catalogue entry.
    if (species < 0) return 0;
    const HuntTally* tally = tally_.get();
    const ObjectiveRecord* record = tally ? tally->current_record.get() : nullptr;
    if (!record) return 0;
    const auto s = static_cast<game::Species>(species);
    if (!record->is_target(s)) return 0;
    // With a target of 5 and 3 killed this gives 2; with 6 killed the difference is -1 and the
    // clamp gives 0.
    return std::max(record->target(s) - tally->total(s), 0);
}

const host::GameObject* PlayView::tutorial_shown() const {
    const PlayController* c = controller_.get();
    if (!c) return nullptr;
    // The order matters: when both panels are up, Tutorial_First is the one returned.
    for (const auto* panel : {&c->Tutorial_First, &c->Tutorial}) {
        if (shown(*panel)) return panel->get();
    }
    return nullptr;
}

bool PlayView::objective_dialogue_shown() const {
    return controller_ && shown(controller_->ObjectiveDialogue);
}

host::Button* PlayView::objective_ok() const {
    return controller_ ? controller_->ObjectiveDialogue_Ok_Btn.get() : nullptr;
}

bool PlayView::result_shown() const { return controller_ && shown(controller_->FailDialogue); }

std::string PlayView::result_message() const {
    const host::GameObject* panel = controller_ ? controller_->FailDialogue.get() : nullptr;
    // The child positions are part of the panel's layout: child 2 is read first, and child 1 only
    // when that gives no text. Reordering the panel's children would change the message.
    std::string message = text_under(panel, 2);
    return message.empty() ? text_under(panel, 1) : message;
}

bool PlayView::first_person() const { return controller_ && controller_->Is_Character_Or_FPs; }

// An unknown role matches neither this test nor on_foot(), so both can be false at once; one is
// not the negation of the other.
bool PlayView::rides_a_vehicle() const {
    const auto role = controller_ ? controller_->level_role() : std::nullopt;
    return role == LevelRole::jeep || role == LevelRole::heli;
}

bool PlayView::on_foot() const {
    return controller_ && controller_->level_role() == LevelRole::on_foot;
}

host::vehicle::Car* PlayView::jeep() const {
    host::GameObject* jeep = controller_ ? controller_->Jeep.get() : nullptr;
    return jeep && jeep->active_in_hierarchy() ? jeep->get<host::vehicle::Car>() : nullptr;
}

const host::GameObject* PlayView::character() const {
    return controller_ ? controller_->ThirdpersonPlayer_.get() : nullptr;
}

const host::Button* PlayView::view_switch() const {
    return controller_ ? controller_->switch_button() : nullptr;
}

std::vector<PlayView::Animal> PlayView::animals(host::Scene& scene) const {
    std::vector<Animal> out;
    const std::string& tag = host::fps::ports().hits.tag;
    for (host::GameObject* object : scene.find_all_with_tag(tag)) {
        AnimalHealth* health = object->get<AnimalHealth>();
        // The tag alone does not make an animal; tagged objects without AnimalHealth are left out.
        if (!health) continue;
        Animal animal;
        animal.object = object;
        animal.health = health->slider_bar;
        if (const auto species = game::recognise(object->name())) {
            animal.species = static_cast<int>(game::index_of(*species));
        }
        // Recorded even when the behaviour is switched off, which hunting() checks later.
        // Distances of 3 and 2 give a reach of 5; without a predator it stays 0.
        if (Predator* predator = object->get<Predator>()) {
            animal.predator = predator;
            animal.reach = predator->Stoping_Distance + predator->AttackDistance;
        }
        out.push_back(std::move(animal));
    }
    return out;
}

bool PlayView::alive(const Animal& animal) {
    const host::GameObject* object = animal.object.get();
    if (!object || object->destroying() || !object->active_in_hierarchy()) return false;
    const host::Slider* health = animal.health.get();
    // An animal without a health bar counts as alive, and so does one whose bar stands exactly at
    // kDeathBelow.
    return !health || health->value() >= AnimalHealth::kDeathBelow;
}

float PlayView::stick_deadzone(const host::fps::Player* player) {
    const PlayerInput* control = player ? player->object().get<PlayerInput>() : nullptr;
    return control ? control->deadzone : 0.25f;
}

}  // namespace app
