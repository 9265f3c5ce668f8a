// `hunt shot --out FILE.png [--scene NAME | --script FILE] [--level N] [--at SECONDS]
//            [--size WxH] [--autopilot]`: one frame of the game drawn offscreen and saved as a PNG,
//            for
// documentation, bug reports and tests.
//
// --scene loads that scene (default "Boot"); --script plays a scenario script (in its own world
// and temporary store, as `hunt script` does) and shows where it stopped, passed or not; --level N
// has the bot play level N from the boot scene, as `hunt level N` does, and counts --at from the
// moment the level's scene loads;
// --autopilot lets the bot drive from the scene given. --at runs that many seconds of game time
// at 60 frames a second first (default 0: the scene's first frame). Without --store the run uses
// a fresh temporary store, so a screenshot never changes saved progress.
//
// Exit status: 0 when the picture is written, 1 when the scene or store cannot be opened, the
// file cannot be written or the bot did not reach the level (the picture shows where it was), 2 for
// a usage error or when there is no display or no GL context.

#include <algorithm>
#include <iostream>
#include <memory>
#include <optional>
#include <string_view>

#include "app/autopilot/autopilot.h"
#include "app/autopilot/weapon_list.h"
#include "app/commands/command.h"
#include "app/script/script_runner.h"
#include "app/session/game_session.h"
#include "app/session/scratch_folder.h"
#include "app/session/store_access.h"
#include "game/prefs_keys.h"
#include "window/app/gallery.h"
#include "window/app/offscreen.h"
#include "window/app/shooter.h"
#include "window/screens/hunt_summary.h"

namespace window {
namespace {

constexpr int kFailed = 1;
constexpr int kUsage = 2;
constexpr const char* kLevelScene = "GamePlay";

struct ShotOptions {
    std::filesystem::path out;
    std::string scene;
    std::filesystem::path script;
    std::string size = "1280x720";
    int level = 0;
    double at = 0;
    bool autopilot = false;
    bool gallery = false;
};

// Runs frames until the game time since the clock started reaches `at`; the clock starts at
// once, or with the first frame of `start_scene` when one is named.
class UntilDriver final : public app::FrameDriver {
public:
    UntilDriver(app::FrameDriver* inner, double at, std::string start_scene)
        : inner_(inner), at_(at), start_scene_(std::move(start_scene)) {}
    void before_frame(host::World& world) override {
        if (inner_) inner_->before_frame(world);
    }
    bool after_frame(host::World& world) override {
        const bool inner_goes_on = !inner_ || inner_->after_frame(world);
        follow_hunt(world);  // as the window does every frame, for the result screen's tally
        if (started_ < 0 && (start_scene_.empty() || world.scene().name() == start_scene_)) {
            started_ = world.time().time;
        }
        reached_ = started_ >= 0 && world.time().time - started_ >= at_ - 1e-9;
        return inner_goes_on && !reached_;
    }
    bool reached() const { return reached_; }
    bool started() const { return started_ >= 0; }

private:
    app::FrameDriver* inner_;
    double at_;
    std::string start_scene_;
    double started_ = -1;
    bool reached_ = false;
};

bool parse_size(const std::string& text, int& width, int& height) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 == text.size() || x > 5 ||
        text.size() - x - 1 > 5) {
        return false;
    }
    const auto digits = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const std::string_view all(text);
    if (!digits(all.substr(0, x)) || !digits(all.substr(x + 1))) return false;
    width = std::stoi(text.substr(0, x));
    height = std::stoi(text.substr(x + 1));
    return width >= 16 && height >= 16 && width <= 8192 && height <= 8192;
}

// The end of a scenario script, drawn.
int shot_of_script(const app::GlobalOptions& options, const ShotOptions& shot, Shooter& shooter,
                   int width, int height) {
    if (!shot.scene.empty() || shot.level > 0) {
        std::cerr << "hunt: --script plays its own scenes; give it without --scene or --level\n";
        return kUsage;
    }
    app::ScriptOptions script;
    script.scenes = app::scenes_folder(options);
    script.seed = options.seed;
    script.verbose = options.verbose;
    Picture picture;
    std::string error;
    script.at_end = [&](host::World& world) {
        picture = shooter.shoot(world, width, height, error);
    };
    const bool passed = app::run_script_file(shot.script, script, std::cerr);
    if (!passed) std::cerr << "hunt: the script failed; the picture shows where it stopped\n";
    if (picture.rgba.empty() || !write_png(shot.out, width, height, picture.rgba, error)) {
        std::cerr << "hunt: " << (error.empty() ? "the script drew nothing" : error) << '\n';
        return kFailed;
    }
    return 0;
}

// Plays the scene (or the level, with the bot, with the weapon it forces) up to the moment
// asked for; false when a level was asked for and the bot never reached it.
bool play_until(app::GameSession& session, const ShotOptions& shot, const std::string& weapon) {
    std::unique_ptr<app::Autopilot> pilot;
    if (shot.level > 0 || shot.autopilot) {
        app::AutopilotPlan plan;
        plan.only_level = shot.level;
        plan.weapon = weapon;
        pilot = std::make_unique<app::Autopilot>(plan, std::cout);
    }
    UntilDriver driver(pilot.get(), shot.at, shot.level > 0 ? kLevelScene : "");
    app::FixedPacer pacer;
    session.run(driver, pacer);
    if (pilot && !pilot->failure().empty()) {
        std::cerr << "hunt: the autopilot stopped: " << pilot->failure() << '\n';
    }
    if (!driver.reached()) {
        std::cerr << "hunt: the run ended in \"" << session.world().scene().name() << "\" at "
                  << session.world().time().time
                  << " s, before the moment asked for; the picture shows its last "
                     "frame\n";
    }
    return shot.level == 0 || (driver.started() && (!pilot || pilot->failure().empty()));
}

// A scene, or a level played by the bot, drawn at the moment asked for.
int shot_of_game(const app::GlobalOptions& options, const ShotOptions& shot, Shooter& shooter,
                 int width, int height) {
    app::ScratchFolder scratch("hunt-shot");
    app::GlobalOptions opened;
    if (!app::store_in_scratch_unless_named(options, scratch, opened, std::cerr)) return kFailed;
    std::unique_ptr<host::PrefsFile> store = app::open_store_or_report(
        opened, std::cerr,
        options.store.empty() ? host::PrefsFile::Mode::scratch : host::PrefsFile::Mode::create);
    if (!store) return kFailed;
    // The level and the weapon it forces are unlocked as `hunt level` unlocks them, so the bot
    // can reach the level on a fresh store.
    std::optional<app::WeaponItem> forced;
    if (shot.level > 0) {
        std::string error;
        const std::vector<app::WeaponItem> items =
            app::weapon_items(app::scenes_folder(options), error);
        if (const app::WeaponItem* weapon = app::forced_weapon(items, shot.level)) forced = *weapon;
        app::prepare_level_store(*store, shot.level, forced ? &*forced : nullptr);
    }

    app::SessionConfig config;
    config.scenes = app::scenes_folder(options);
    config.seed = options.seed;
    config.verbose = options.verbose;
    app::GameSession session(config, *store);
    std::string error;
    if (!session.start(shot.scene.empty() ? "Boot" : shot.scene, error)) {
        std::cerr << "hunt: " << error << '\n';
        return kFailed;
    }
    const bool reached = play_until(session, shot, forced ? forced->name : std::string());
    const Picture picture = shooter.shoot(session.world(), width, height, error);
    if (picture.rgba.empty() || !write_png(shot.out, width, height, picture.rgba, error)) {
        std::cerr << "hunt: " << error << '\n';
        return kFailed;
    }
    // A level the bot never reached is not the picture asked for, though it shows why.
    return reached ? 0 : kFailed;
}

// Every species from the side, near and at 50 m (window/app/gallery.h).
int gallery(const app::GlobalOptions& options, const ShotOptions& shot, Shooter& shooter) {
    if (!shot.scene.empty() || !shot.script.empty() || shot.level > 0 || shot.autopilot) {
        std::cerr << "hunt: --gallery draws the species alone; give it with --out only\n";
        return kUsage;
    }
    std::string error;
    const Picture sheet = draw_gallery(shooter, app::scenes_folder(options), error);
    if (sheet.rgba.empty() || !write_png(shot.out, sheet.width, sheet.height, sheet.rgba, error)) {
        std::cerr << "hunt: " << error << '\n';
        return kFailed;
    }
    return 0;
}

int shot(const app::GlobalOptions& options, const ShotOptions& shot) {
    int width = 0, height = 0;
    if (!parse_size(shot.size, width, height)) {
        std::cerr << "hunt: --size is WIDTHxHEIGHT, 16 to 8192 pixels each, not \"" << shot.size
                  << "\"\n";
        return kUsage;
    }
    if (shot.level < 0 || shot.level > 20) {
        std::cerr << "hunt: levels are numbered 1 to 20, not " << shot.level << '\n';
        return kUsage;
    }
    std::string error;
    std::unique_ptr<Shooter> shooter = Shooter::open(error);
    if (!shooter) {
        std::cerr << "hunt: cannot draw a screenshot: " << error << '\n';
        return kUsage;
    }
    if (shot.gallery) return gallery(options, shot, *shooter);
    if (!shot.script.empty()) return shot_of_script(options, shot, *shooter, width, height);
    return shot_of_game(options, shot, *shooter, width, height);
}

const app::CommandRegistration shot_command(
    "shot", "draw one frame of the game offscreen and save it as a PNG",
    [](CLI::App& command, const app::GlobalOptions& options, int& exit_status) {
        auto o = std::make_shared<ShotOptions>();
        command.add_option("--out", o->out, "the PNG file to write")->required()->type_name("FILE");
        command.add_option("--scene", o->scene, "the scene to show (default: Boot)")
            ->type_name("NAME");
        command.add_option("--script", o->script, "play this scenario script, then show its end")
            ->type_name("FILE");
        command.add_option("--level", o->level, "let the bot play this level and show it")
            ->type_name("N");
        command
            .add_option("--at", o->at, "seconds of game time to run first (level: from its start)")
            ->type_name("SECONDS")
            ->check(CLI::NonNegativeNumber);
        command.add_option("--size", o->size, "the picture's size in pixels (default 1280x720)")
            ->type_name("WxH");
        command.add_flag("--autopilot", o->autopilot, "let the bot play from the scene shown");
        command.add_flag("--gallery", o->gallery,
                         "draw every species from the side, near and at 50 m, with its name");
        command.callback([&options, &exit_status, o] { exit_status = shot(options, *o); });
    });

}  // namespace
}  // namespace window
