/*
 * Drives the game from outside, one frame at a time: before the frame it detects a changed screen,
 * clears the per-screen state and hands control to the handler for that scene name; after the
 * frame it settles a new result and says whether to go on. Level, try number and hunter outlive
 * the screen that set them, because the result screen reports from all three. A handler that
 * cannot go on ends the run through finish, after which no handler runs again.
 */
#include "app/autopilot/autopilot.h"

#include <algorithm>

#include "app/autopilot/ui_buttons.h"
#include "frontend/LevelGrid.h"
#include "game/play_events.h"
#include "game/prefs_keys.h"
#include "host/core/object.h"
#include "host/core/scene.h"
#include "host/core/world.h"
#include "host/store/prefs.h"
#include "host/ui/ui.h"

namespace app {
namespace {

constexpr int kClickFrames = 10;  // at most one menu press per this many frames

// The first match wins, from specific to general: the stored time-up flag, then a dead player,
// then the panel's message. An unknown message is quoted as it stands. The hunter may be null,
// which leaves only the flag and the last line.
std::string failure_reason(const host::Prefs& prefs, const Hunter* hunter) {
    if (prefs.get_int(prefs_keys::timeUp) == 1) return "the time ran out";
    if (hunter && hunter->player_killed()) return "the player was killed";
    const std::string message = hunter ? hunter->end_message() : std::string();
    if (message == play_events::kMissedMessage) return "the target got away";
    if (message == play_events::kFailedMessage) return "the mission failed";
    if (!message.empty()) return "\"" + message + "\"";
    return "the level ended without a completion";
}

}  // namespace

Autopilot::Autopilot(AutopilotPlan plan, std::ostream& out)
    : plan_(std::move(plan)), out_(out), clicks_(kClickFrames) {
    plan_.attempts = std::max(plan_.attempts, 1);
}

// Measured in game time, so the patience limits don't depend on how fast frames are computed.
double Autopilot::on_screen(const host::World& world) const {
    return world.time().time - entered_at_;
}

// The pacer is given the per-screen frame count, which restarts on each screen; that is why
// entered resets the pacer along with the count.
bool Autopilot::clicked(host::Scene& scene, std::string_view op) {
    return clicks_.click(frames_on_screen_, scene, op);
}

// An empty reason means success, and a reason already stored is not overwritten.
void Autopilot::finish(std::string failure) {
    done_ = true;
    if (failure_.empty()) failure_ = std::move(failure);
}

void Autopilot::entered(host::World& world) {
    host::Scene& scene = world.scene();
    scene_seen_ = &scene;
    scene_name_ = scene.name();
    scene_marker_ = scene.roots().empty() ? nullptr : scene.roots().front().get();
    entered_at_ = world.time().time;
    // before_frame adds one straight after this, so a handler sees 1 in its first frame on a
    // screen.
    frames_on_screen_ = 0;
    clicks_.reset();
    grid_chosen_ = false;
    chooser_.reset();
    if (scene_name_ == "GamePlay") {
        // A fresh hunter for each play, kept after the scene is left so that report can still read
        // its kills and end message.
        hunter_ = std::make_unique<Hunter>();
        play_started_ = world.time().time;
        // Tries are counted on entering the play scene, so a replay that skips the grid still
        // counts: the grid sets 0, the first play makes it 1, a replay 2.
        ++attempt_;
    } else if (scene_name_ == "LevelComplet") {
        play_seconds_ = world.time().time - play_started_;
        reported_ = false;
    } else if (scene_name_ == "CarChooseScene") {
        chooser_ = std::make_unique<WeaponChooser>(plan_.weapon);
    }
}

void Autopilot::before_frame(host::World& world) {
    if (done_) return;
    host::Scene& scene = world.scene();
    // A reload can bring back the same scene address and name; then only the lost marker object
    // shows it. A scene entered without roots has no marker, so it is entered again once a root
    // appears.
    const bool replaced = &scene != scene_seen_ || scene.name() != scene_name_ ||
                          (!scene.roots().empty() && !scene_marker_);
    if (replaced) entered(world);
    ++frames_on_screen_;

    if (scene_name_ == "Boot") return on_boot(world);
    if (scene_name_ == "Home") return on_menu(world);
    if (scene_name_ == "LevelSelection2") return on_grid(world);
    if (scene_name_ == "CarChooseScene") return on_weapons(world);
    if (scene_name_ == "GamePlay") return on_play(world);
    if (scene_name_ == "LevelComplet") return on_result(world);
    finish("the autopilot does not know its way on the screen \"" + scene_name_ + "\"");
}

bool Autopilot::after_frame(host::World& world) {
    // The result screen unlocks and pays in its first frame; its line is printed in that same
    // frame, so no signal can come between the save and the line that tells of it.
    if (!done_ && scene_name_ == "LevelComplet" && frames_on_screen_ >= 1 && !reported_) {
        settle_result(world);
    }
    return !done_;
}

void Autopilot::on_boot(host::World& world) {
    // Checked only in the first frame, and not for a single requested level, which may be played
    // again though all are complete.
    if (frames_on_screen_ == 1 && plan_.only_level == 0 &&
        levels_complete(world.prefs()) == kLevelCount) {
        out_ << "all " << kLevelCount << " levels are complete already\n";
        return finish();
    }
    // The boot screen moves on by itself.
    if (on_screen(world) > plan_.patience) finish("the boot screen never moved on");
}

void Autopilot::on_menu(host::World& world) {
    clicked(world.scene(), "PlayButton_OnClickListener");
    if (on_screen(world) > plan_.patience) finish("the main menu's play button did nothing");
}

void Autopilot::on_grid(host::World& world) {
    if (on_screen(world) > plan_.patience) return finish("the level grid never led on");
    // The grid takes the saved progress in its first frame; once a level is chosen its own delay
    // moves on to the weapon screen.
    if (frames_on_screen_ < 2 || grid_chosen_) return;
    LevelGrid* grid = world.scene().find_first<LevelGrid>();
    if (!grid) return finish("the level grid has no MissionSelection");
    int choice = plan_.only_level;
    if (choice == 0) {
        // Searches from the top down, so with the locks of levels 1 to 4 inactive it picks 4.
        // Levels count from 1, buttons from 0. A button without a first child, the lock, is passed
        // over here.
        for (int level = static_cast<int>(grid->Buttons.size()); level >= 1; --level) {
            const host::GameObject* button =
                grid->Buttons[static_cast<std::size_t>(level - 1)].get();
            const host::GameObject* lock = button ? button->child_or_null(0) : nullptr;
            if (button && lock && !lock->active_self()) {
                choice = level;
                break;
            }
        }
        if (choice == 0) return finish("the level grid shows no unlocked level");
    }
    // A level outside the grid ends in the failure below: with 20 buttons, level 25 gives index
    // 24, and a negative level wraps to a huge index.
    const auto index = static_cast<std::size_t>(choice - 1);
    host::GameObject* object = index < grid->Buttons.size() ? grid->Buttons[index].get() : nullptr;
    host::Button* button = object ? object->get<host::Button>() : nullptr;
    const host::GameObject* lock = object ? object->child_or_null(0) : nullptr;
    if (!button || (lock && lock->active_self())) {
        return finish("level " + std::to_string(choice) + " is not unlocked on the level grid");
    }
    // A refused click changes nothing, so the next frame tries again until patience runs out.
    if (button->click()) {
        level_ = choice;
        attempt_ = 0;
        grid_chosen_ = true;
    }
}

void Autopilot::on_weapons(host::World& world) {
    if (on_screen(world) > plan_.patience) return finish("the weapon screen never led on");
    if (!chooser_) return;
    switch (chooser_->before_frame(world.scene(), on_screen(world))) {
        case WeaponChooser::Step::working:
            return;
        case WeaponChooser::Step::played:
            // With the chooser gone nothing more is pressed here; the screen only has to lead on
            // within the patience limit.
            chooser_.reset();
            return;
        case WeaponChooser::Step::stuck:
            return finish("on the weapon screen: " + chooser_->failure());
    }
}

void Autopilot::on_play(host::World& world) {
    if (on_screen(world) > plan_.level_patience) {
        // No later frame reaches the hunter once the run is finished, so held controls must be let
        // go now.
        if (hunter_) hunter_->release(world);
        return finish("level " + std::to_string(level_) + " ran past " +
                      clock_text(plan_.level_patience) + " of game time without ending");
    }
    if (hunter_) hunter_->before_frame(world);
}

void Autopilot::report(host::World& world, bool complete) {
    const host::Prefs& prefs = world.prefs();
    LevelResult result;
    // Before the grid has chosen a level, the number comes from the store.
    result.level = level_ != 0 ? level_ : prefs.get_int(prefs_keys::Level);
    result.complete = complete;
    result.game_seconds = play_seconds_;
    result.weapon = prefs.get_string(prefs_keys::SelectedCArs);
    if (hunter_) result.kills = hunter_->kills();
    result.coins = prefs.get_float(prefs_keys::TotalCoins);
    if (!complete) result.reason = failure_reason(prefs, hunter_.get());
    // A result screen reached without a play in this run would otherwise report try 0.
    result.attempt = std::max(attempt_, 1);
    result.attempts = plan_.attempts;
    // Flushed at once so the line is out even if the process is stopped right after.
    out_ << level_line(result) << '\n' << std::flush;
}

void Autopilot::settle_result(host::World& world) {
    reported_ = true;
    const host::Prefs& prefs = world.prefs();
    // Every stored value other than GameOver counts as a completion.
    const bool complete = prefs.get_string(prefs_keys::LevelEnd) != prefs_values::GameOver;
    report(world, complete);
    if (complete) {
        ++completed_;
        // Cleared only after report has used it.
        attempt_ = 0;
        const bool all = levels_complete(prefs) == kLevelCount;
        // A zero levels switches off the count limit; with 3, the third completion ends the run.
        if (plan_.only_level != 0 || all || (plan_.levels > 0 && completed_ >= plan_.levels)) {
            finish();
        }
    } else if (attempt_ >= plan_.attempts) {
        // With three attempts, failures 1 and 2 go on to a replay and the third stops here.
        finish("level " + std::to_string(level_) + " failed " + std::to_string(attempt_) +
               " times");
    }
}

void Autopilot::on_result(host::World& world) {
    if (on_screen(world) > plan_.patience) return finish("the result screen never led on");
    // The screen builds its view, unlocks and pays in its first frame (settle_result).
    if (frames_on_screen_ < 2) return;
    const bool complete = world.prefs().get_string(prefs_keys::LevelEnd) != prefs_values::GameOver;
    host::Scene& scene = world.scene();
    // The rate dialogue covers the result panel until it is answered.
    if (clicked(scene, "RateDialogNoButton_NoButton_OnClickListener")) return;
    if (complete) {
        // The level is forgotten only once the press is taken; until then the number stays valid.
        if (clicked(scene, "NextButton_OnClickListener")) level_ = 0;
    } else {
        // Level and try number are kept, so the next play counts as another try of the same level.
        clicked(scene, "RefreshButton_OnClickListener");
    }
}

}  // namespace app
