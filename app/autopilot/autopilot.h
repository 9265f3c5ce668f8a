#pragma once
// A bot that plays the game through the screens a player sees, frame by frame:
// - boot screen: waits; main menu: the play button;
// - level grid: the highest unlocked level (or the one it was asked to play);
// - weapon screen: see WeaponChooser;
// - play scene: see Hunter;
// - result screen: declines the rate dialogue, prints the level's line, then Next after a
//   completion, or Replay after a failure, up to `attempts` tries of one level.
// It stops when it has done what it was asked, when it cannot go on, or when all twenty levels
// are complete. Everything it knows of the progress it reads from the store, so a run that is
// stopped and started again goes on where the saved progress says.

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "app/autopilot/hunter.h"
#include "app/autopilot/ui_buttons.h"
#include "app/autopilot/weapon_chooser.h"
#include "app/session/game_session.h"
#include "app/session/level_report.h"
#include "host/core/ref.h"

namespace host {
class GameObject;
class Scene;
}  // namespace host

namespace app {

struct AutopilotPlan {
    int levels = 0;        // stop after this many completions; 0: until all twenty are complete
    int only_level = 0;    // play this level alone (1..20); 0: the highest unlocked each time
    std::string weapon;    // play with this item when the level allows; empty: the best
    int attempts = 3;      // tries of one level before giving up, >= 1
    double patience = 60;  // seconds of game time one menu screen may take before giving up
    double level_patience = 1200;  // seconds of game time one play may take
};

class Autopilot final : public FrameDriver {
public:
    Autopilot(AutopilotPlan plan, std::ostream& out);

    void before_frame(host::World& world) override;
    bool after_frame(host::World& world) override;

    // It stopped because it did all it was asked.
    bool succeeded() const { return done_ && failure_.empty(); }
    // Why it stopped early; empty when it did not.
    const std::string& failure() const { return failure_; }

private:
    void entered(host::World& world);
    void on_boot(host::World& world);
    void on_menu(host::World& world);
    void on_grid(host::World& world);
    void on_weapons(host::World& world);
    void on_play(host::World& world);
    void on_result(host::World& world);
    void finish(std::string failure = {});
    void report(host::World& world, bool complete);
    // Prints the result screen's line and counts the level, once per result screen.
    void settle_result(host::World& world);
    double on_screen(const host::World& world) const;
    bool clicked(host::Scene& scene, std::string_view op);

    AutopilotPlan plan_;
    std::ostream& out_;

    host::Ref<host::GameObject> scene_marker_;  // the current scene's first object, to see a load
    const host::Scene* scene_seen_ = nullptr;
    std::string scene_name_;
    double entered_at_ = 0;  // game time the current scene was entered
    std::uint64_t frames_on_screen_ = 0;
    ClickPacer clicks_;
    bool grid_chosen_ = false;  // the grid took a level choice

    int level_ = 0;            // the level being played; 0 before the grid chose one
    int attempt_ = 0;          // 1-based try of that level
    double play_started_ = 0;  // game time the play scene of this try was entered
    double play_seconds_ = 0;  // game time that play lasted
    std::unique_ptr<Hunter> hunter_;
    std::unique_ptr<WeaponChooser> chooser_;
    bool reported_ = false;  // this result screen's line is printed
    int completed_ = 0;      // completions in this run
    bool done_ = false;
    std::string failure_;
};

}  // namespace app
