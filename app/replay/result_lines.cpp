/*
 * Follows a world through its scenes and writes one line for each visit to the result screen.
 * after_frame detects a new or reloaded scene and lets entered reset the state for it. During play
 * it keeps copying kills and the end message, so that they are still at hand when the result
 * screen builds its line from them and from the saved values.
 */
#include "app/replay/result_lines.h"

#include <algorithm>

#include "game/prefs_keys.h"
#include "host/core/object.h"
#include "host/core/scene.h"
#include "host/core/world.h"
#include "host/store/prefs.h"
#include "host/ui/ui.h"
#include "objectives/HuntTally.h"
#include "play/PlayController.h"

namespace app::replay {
namespace {

// Tries the child at index 2, then the one at index 1, and takes the first text that is not empty.
// A null panel or a missing child yields an empty string.
std::string message_of(const host::GameObject* panel) {
    for (std::size_t child : {std::size_t{2}, std::size_t{1}}) {
        const host::GameObject* holder = panel ? panel->child_or_null(child) : nullptr;
        const host::Text* text = holder ? holder->get_in_children<host::Text>() : nullptr;
        if (text && !text->text.empty()) return text->text;
    }
    return {};
}

// The time-up flag is tested first and wins over whatever the panel said; a message that matches
// neither known one is quoted as it stands.
std::string reason(const host::Prefs& prefs, const std::string& message) {
    if (prefs.get_int(prefs_keys::timeUp) == 1) return "the time ran out";
    if (message == play_events::kMissedMessage) return "the target got away";
    if (message == play_events::kFailedMessage) return "the mission failed";
    if (!message.empty()) return "\"" + message + "\"";
    return "the level ended without a completion";
}

}  // namespace

void ResultLines::entered(host::World& world) {
    host::Scene& scene = world.scene();
    scene_ = &scene;
    // Null for a scene without objects; after_frame checks roots() as well, so an empty scene is
    // not taken for a reload each frame.
    marker_ = scene.roots().empty() ? nullptr : scene.roots().front().get();
    frames_on_screen_ = 0;
    reported_ = false;
    const bool play = scene.name() == "GamePlay";
    // in_play_ still describes the scene before, which is why it is updated last. Play that began
    // at 12 s and left at 72.5 s gives 60.5; a reload of the play scene restarts the count
    // instead.
    if (in_play_ && !play) play_seconds_ = world.time().time - play_started_;
    if (play) {
        play_started_ = world.time().time;
        kills_ = {};
        end_message_.clear();
        controller_ = scene.find_first<PlayController>();
        tally_.reset();
    }
    in_play_ = play;
}

bool ResultLines::after_frame(host::World& world) {
    host::Scene& scene = world.scene();
    // A reloaded scene may sit at the same address, so a lost marker counts as a new scene too.
    if (&scene != scene_ || (!scene.roots().empty() && !marker_)) entered(world);
    ++frames_on_screen_;
    if (in_play_) {
        PlayController* controller = controller_.get();
        // The controller may appear after the scene's first frame, so the search repeats until it
        // is found.
        if (!controller) controller_ = controller = scene.find_first<PlayController>();
        if (controller && !tally_ && controller->All_Levels)
            tally_ = controller->All_Levels->get<HuntTally>();
        // When the tally goes away, the counts copied last remain for the result.
        if (const HuntTally* tally = tally_.get())
            std::copy(tally->kill_counts.begin(), tally->kill_counts.end(), kills_.begin());
        // The first non-empty message is kept until play is entered again.
        if (controller && end_message_.empty() && controller->FailDialogue &&
            controller->FailDialogue->active_in_hierarchy()) {
            end_message_ = message_of(controller->FailDialogue.get());
        }
        return false;
    }
    // The result screen unlocks and pays in its first frame.
    if (scene.name() != "LevelComplet" || reported_ || frames_on_screen_ < 2) return false;
    // Holds the visit to one line; entered() clears it.
    reported_ = true;
    const host::Prefs& prefs = world.prefs();
    LevelResult result;
    result.level = prefs.get_int(prefs_keys::Level);
    result.complete = prefs.get_string(prefs_keys::LevelEnd) != prefs_values::GameOver;
    result.game_seconds = play_seconds_;
    result.weapon = prefs.get_string(prefs_keys::SelectedCArs);
    result.kills = kills_;
    result.coins = prefs.get_float(prefs_keys::TotalCoins);
    if (!result.complete) result.reason = reason(prefs, end_message_);
    result.attempts = 0;
    lines_.push_back(level_line(result));
    return true;
}

}  // namespace app::replay
