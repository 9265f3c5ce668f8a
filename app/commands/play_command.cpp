// `hunt play` and `hunt level N`: the game from the boot scene.
//
//   hunt play                                      a person plays in a window, at the wall clock's
//                                                  pace; without a display the bot plays headless,
//                                                  on a throwaway store unless --store names one
//   hunt play --autopilot [--levels N] [--timing]   the bot plays on from the saved progress,
//                                                  headless at a fixed 60 frames per second of
//                                                  game time, as fast as the machine allows
//   hunt play --window --autopilot [...]           the same in a window, at the wall clock's pace
//   hunt level N [--weapon NAME] [--timing]         the bot plays level N once (--window: in a
//                                                  window, at the wall clock's pace)
//   any of them with --record FILE                 the run is written to FILE for `hunt replay`
//
// --window without a display or GL context says so in one line and exits with status 2; plain
// `hunt play` says so in one line and lets the bot play headless instead. Closing the window
// ends the run like a stop signal: the store is flushed, and the status is 0.
//
// Exit status: 0 when the bot did what it was asked (or the person closed the window), 1 when it
// could not (a level failed every try, a screen it could not get past, a store or scene that
// cannot be opened), 2 for a usage error, 128 + the signal's number after SIGINT or SIGTERM (the
// store is flushed first).

#include <iostream>
#include <memory>
#include <optional>

#include "app/autopilot/autopilot.h"
#include "app/autopilot/weapon_chooser.h"
#include "app/autopilot/weapon_list.h"
#include "app/commands/command.h"
#include "app/replay/digest.h"
#include "app/replay/recorder.h"
#include "app/replay/result_lines.h"
#include "app/session/front_end.h"
#include "app/session/game_session.h"
#include "app/session/level_report.h"
#include "app/session/scratch_folder.h"
#include "app/session/stop_signals.h"
#include "app/session/store_access.h"
#include "frontend/WeaponScreen.h"
#include "game/prefs_keys.h"
#include "host/store/data_dir.h"
#include "host/store/prefs_file.h"

namespace app {
namespace {

constexpr int kFailed = 1;
constexpr int kUsage = 2;

struct PlayOptions {
    bool autopilot = false;
    int levels = 0;
    bool timing = false;
    bool window = false;
    int level = 0;
    std::string weapon;
    std::filesystem::path record;  // empty: no recording
};

// The driver at the controls, with the store's values recorded after each frame for a crash-test
// harness (HUNT_STORE_TRACE; nothing otherwise).
class TracedDriver final : public FrameDriver {
public:
    TracedDriver(FrameDriver& inner, const host::PrefsFile& store) : inner_(inner), store_(store) {}
    void before_frame(host::World& world) override { inner_.before_frame(world); }
    bool after_frame(host::World& world) override {
        const bool go_on = inner_.after_frame(world);
        record_frame(store_);
        return go_on;
    }

private:
    FrameDriver& inner_;
    const host::PrefsFile& store_;
};

// The last line: what the store holds, and what this run completed beyond it when saves failed.
std::string progress_line(const host::PrefsFile& store) {
    return summary_line(levels_complete(host::MemoryPrefs(store.saved_values())),
                        levels_complete(store));
}

SessionConfig session_config(const GlobalOptions& options) {
    SessionConfig config;
    config.scenes = scenes_folder(options);
    config.seed = options.seed;
    config.verbose = options.verbose;
    return config;
}

// Runs the game from "Boot" on an open store with `driver` at the controls: in `front` when
// given (at the wall clock's pace), else headless at a fixed 60 frames per second; recorded when
// asked. Prints what ended the run, the timing when asked, and, unless it played one level
// alone, the progress line last. `pilot` is the bot when it drives (its verdict sets the status).
int run_game(const GlobalOptions& options, host::PrefsFile& store, FrameDriver& driver,
             const Autopilot* pilot, const PlayOptions& play, FrontEnd* front,
             replay::RecordTarget& target) {
    FrameDriver* driving = &driver;
    std::unique_ptr<replay::Recorder> recorder;
    if (target.claimed()) {
        // Taken before the first scene loads, which already writes to the store.
        replay::Record start;
        start.seed = options.seed;
        start.first_scene = "Boot";
        start.scenes_digest = replay::folder_digest(scenes_folder(options));
        start.store = store.values();
        recorder = std::make_unique<replay::Recorder>(driver, std::move(start));
        driving = recorder.get();
    }
    GameSession session(session_config(options), store);
    std::string error;
    if (!session.start("Boot", error)) {
        std::cerr << "hunt: " << error << '\n';
        return kFailed;
    }
    TracedDriver traced(*driving, store);
    FixedPacer pacer;
    watch_stop_signals();
    bool closed = false;
    const GameSession::End end = front ? front->run(session, traced, &stop_requested(), closed)
                                       : session.run(traced, pacer, &stop_requested());
    unwatch_stop_signals();
    // Whatever the game left pending is made durable, on the disk itself, before the program
    // ends.
    const bool saved = store.save_and_sync();

    int status = 0;
    if (recorder) {
        const replay::Record record = recorder->finish(store.values());
        if (!target.write(record, error)) {
            std::cerr << "hunt: " << error << '\n';
            status = kFailed;
        }
    }
    const char* kept = saved ? "saved" : "not all saved";
    if (closed) {
        std::cout << "the window was closed; the progress is " << kept << '\n';
    } else if (end == GameSession::End::stopped) {
        std::cout << "stopped by signal " << stop_signal() << "; the progress is " << kept << '\n';
        status = 128 + stop_signal();
    } else if (pilot && !pilot->succeeded()) {
        // A scene that would not load is why the screens stopped leading on: its own problem
        // comes first, and what the bot saw after it second.
        const std::string load_error = session.world().last_load_error();
        if (!load_error.empty()) std::cout << "the autopilot stopped: " << load_error << '\n';
        std::cout << (load_error.empty() ? "the autopilot stopped: " : "then: ") << pilot->failure()
                  << '\n';
        status = kFailed;
    }
    if (!saved) {
        std::cerr << "hunt: the progress could not be saved to " << store.path().string() << '\n';
        status = kFailed;
    }
    if (play.timing) {
        session.timing().print(std::cout);
        if (front) front->print_timing(std::cout);
    }
    if (play.level == 0) std::cout << progress_line(store) << '\n';
    return status;
}

// A person's run prints a line per level as the bot's does, read from the result screen.
class PrintedResults final : public FrameDriver {
public:
    explicit PrintedResults(FrameDriver& inner) : inner_(inner) {}
    void before_frame(host::World& world) override { inner_.before_frame(world); }
    bool after_frame(host::World& world) override {
        const bool go_on = inner_.after_frame(world);
        if (lines_.after_frame(world)) std::cout << lines_.lines().back() << '\n' << std::flush;
        return go_on;
    }

private:
    FrameDriver& inner_;
    replay::ResultLines lines_;
};

int run_bot(const GlobalOptions& options, host::PrefsFile& store, const AutopilotPlan& plan,
            const PlayOptions& play, replay::RecordTarget& target, FrontEnd* front = nullptr) {
    Autopilot pilot(plan, std::cout);
    return run_game(options, store, pilot, &pilot, play, front, target);
}

// The record's place, claimed when one is asked for; false when it cannot be written, said.
bool claim_record(const PlayOptions& play, replay::RecordTarget& target) {
    if (play.record.empty()) return true;
    std::string error;
    if (target.claim(play.record, error)) return true;
    std::cerr << "hunt: " << error << '\n';
    return false;
}

int play(const GlobalOptions& options, const PlayOptions& play) {
    replay::RecordTarget target;
    if (!claim_record(play, target)) return kUsage;
    std::unique_ptr<FrontEnd> front;
    if (play.window || !play.autopilot) {
        std::string error;
        front = open_front_end(error);
        if (!front && play.window) {
            std::cerr << "hunt: cannot open the window: " << error << '\n';
            return kUsage;
        }
        if (!front) {
            // Still shows the game working, where it can; but on a throwaway store unless one
            // is named: the bot's levels are not the player's, whose next game in a window would
            // find them all done.
            std::cerr << "hunt: no window (" << error << "); the bot plays headless instead"
                      << (options.store.empty() ? ", on a throwaway store (--store names one)" : "")
                      << '\n';
        }
    }
    const bool throwaway = !front && !play.autopilot && options.store.empty();
    std::optional<ScratchFolder> scratch;
    GlobalOptions opened = options;
    if (throwaway) {
        scratch.emplace("hunt-play");
        if (!store_in_scratch_unless_named(options, *scratch, opened, std::cerr)) return kFailed;
    }
    std::unique_ptr<host::PrefsFile> store = open_store_or_report(
        opened, std::cerr,
        throwaway ? host::PrefsFile::Mode::scratch : host::PrefsFile::Mode::create);
    if (!store) return kFailed;
    AutopilotPlan plan;
    plan.levels = play.levels;
    if (play.autopilot || !front) return run_bot(opened, *store, plan, play, target, front.get());
    std::unique_ptr<FrameDriver> person = front->player(*store, std::cerr);
    PrintedResults printed(*person);
    return run_game(options, *store, printed, nullptr, play, front.get(), target);
}

int level(const GlobalOptions& options, const PlayOptions& play) {
    if (play.level < 1 || play.level > kLevelCount) {
        std::cerr << "hunt: levels are numbered 1 to " << kLevelCount << ", not " << play.level
                  << '\n';
        return kUsage;
    }
    // The sniper levels play with the sniper whatever is asked: the weapon screen forces it.
    const bool forced = WeaponScreen::forces_sniper(play.level);
    std::optional<WeaponItem> weapon;
    if (!play.weapon.empty() || forced) {
        std::string error;
        const std::vector<WeaponItem> items = weapon_items(scenes_folder(options), error);
        if (items.empty()) {
            std::cerr << "hunt: " << error << '\n';
            return kFailed;
        }
        const WeaponItem* found = nullptr;
        if (!play.weapon.empty()) {
            found = find_weapon(items, play.weapon);
            if (!found) {
                std::cerr << "hunt: the weapon screen offers no weapon \"" << play.weapon
                          << "\"; it offers:";
                for (const WeaponItem& item : items) std::cerr << ' ' << item.name;
                std::cerr << '\n';
                return kUsage;
            }
        }
        if (forced) {
            const WeaponItem* sniper = find_weapon(items, WeaponScreen::kSniper);
            if (!sniper) {
                std::cerr << "hunt: level " << play.level << " forces the sniper, and the weapon "
                          << "screen has no " << WeaponScreen::kSniper << '\n';
                return kFailed;
            }
            if (found && found != sniper) {
                std::cerr << "hunt: level " << play.level << " forces the sniper; it plays with "
                          << sniper->name << ", not " << found->name << '\n';
            }
            found = sniper;
        }
        weapon = *found;
    }
    replay::RecordTarget target;
    if (!claim_record(play, target)) return kUsage;

    ScratchFolder scratch("hunt-level");
    GlobalOptions opened;
    if (!store_in_scratch_unless_named(options, scratch, opened, std::cerr)) return kFailed;
    std::unique_ptr<host::PrefsFile> store = open_store_or_report(
        opened, std::cerr,
        options.store.empty() ? host::PrefsFile::Mode::scratch : host::PrefsFile::Mode::create);
    if (!store) return kFailed;
    prepare_level_store(*store, play.level, weapon ? &*weapon : nullptr);
    if (!store->save()) {
        std::cerr << "hunt: cannot save to " << store->path().string() << '\n';
        return kFailed;
    }
    std::unique_ptr<FrontEnd> front;
    if (play.window) {
        std::string error;
        front = open_front_end(error);
        if (!front) {
            std::cerr << "hunt: cannot open the window: " << error << '\n';
            return kUsage;
        }
    }
    AutopilotPlan plan;
    plan.only_level = play.level;
    if (weapon) plan.weapon = weapon->name;
    return run_bot(opened, *store, plan, play, target, front.get());
}

const CommandRegistration play_command(
    "play",
    "play the game from the boot scene: by hand in a window (the default), or --autopilot lets "
    "a bot play it",
    [](CLI::App& command, const GlobalOptions& options, int& exit_status) {
        auto play_options = std::make_shared<PlayOptions>();
        command.add_flag("--autopilot", play_options->autopilot,
                         "let the bot play through the same controls a player uses");
        command
            .add_option("--levels", play_options->levels, "stop after this many completed levels")
            ->type_name("N")
            ->check(CLI::PositiveNumber);
        command.add_flag("--timing", play_options->timing,
                         "print game time, wall time, frame costs and peak memory at the end");
        command.add_flag("--window", play_options->window,
                         "show the game in a window, at the wall clock's pace");
        command
            .add_option("--record", play_options->record,
                        "write the run to FILE, for `hunt replay FILE`")
            ->type_name("FILE");
        command.callback(
            [&options, &exit_status, play_options] { exit_status = play(options, *play_options); });
    });

const CommandRegistration level_command(
    "level", "let the bot play one level, from a store where it is unlocked",
    [](CLI::App& command, const GlobalOptions& options, int& exit_status) {
        auto play_options = std::make_shared<PlayOptions>();
        command.add_option("N", play_options->level, "the level, 1 to 20")->required();
        command
            .add_option("--weapon", play_options->weapon,
                        "the weapon to play with, by its item name or its short name")
            ->type_name("NAME");
        command.add_flag("--timing", play_options->timing,
                         "print game time, wall time, frame costs and peak memory at the end");
        command.add_flag("--window", play_options->window,
                         "show the level in a window, at the wall clock's pace");
        command
            .add_option("--record", play_options->record,
                        "write the run to FILE, for `hunt replay FILE`")
            ->type_name("FILE");
        command.callback([&options, &exit_status, play_options] {
            exit_status = level(options, *play_options);
        });
    });

}  // namespace
}  // namespace app
