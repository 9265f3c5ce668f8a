// `hunt replay FILE [--window]`: plays a record made with `--record` back, headless and as fast
// as the machine allows (or in a window at the pace it was played), printing the result lines as
// they come, and says whether it reached the same end: the same frames, result lines, log and
// saved values.
//
// The replay plays on a store of its own, filled with the values the recorded run began with:
// a temporary one, or the file --store names, which must not exist yet (the replay never mixes
// a record into someone's progress). A record that is damaged, cut short, of another program
// or of a newer format is refused before anything is opened, and nothing is written.
//
// Exit status: 0 when the replay reached the recorded end, 1 when it did not (or could not
// run), 2 for a record that cannot be read or a usage error, 128 + the signal's number after
// SIGINT or SIGTERM.

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

#include "app/commands/command.h"
#include "app/replay/digest.h"
#include "app/replay/record.h"
#include "app/replay/replayer.h"
#include "app/session/front_end.h"
#include "app/session/game_session.h"
#include "app/session/scratch_folder.h"
#include "app/session/stop_signals.h"
#include "app/session/store_access.h"

namespace app {
namespace {

constexpr int kFailed = 1;
constexpr int kUnreadable = 2;

struct ReplayOptions {
    std::filesystem::path file;
    bool timing = false;
    bool window = false;
};

// Prints each result line as the replay reaches it.
class PrintingReplayer final : public FrameDriver {
public:
    explicit PrintingReplayer(replay::Replayer& replayer) : replayer_(replayer) {}
    void before_frame(host::World& world) override { replayer_.before_frame(world); }
    bool after_frame(host::World& world) override {
        const std::size_t before = replayer_.witness().lines().size();
        const bool go_on = replayer_.after_frame(world);
        const auto& lines = replayer_.witness().lines();
        for (std::size_t i = before; i < lines.size(); ++i) std::cout << lines[i] << '\n';
        return go_on;
    }

private:
    replay::Replayer& replayer_;
};

// The record, or nothing with the reason said; a record without a frame has nothing to replay.
std::optional<replay::RecordFile> read_record(const std::filesystem::path& file) {
    std::string error;
    std::optional<replay::RecordFile> record = replay::read_record_file(file, error);
    if (!record) {
        std::cerr << "hunt: " << error << '\n';
    } else if (record->frames() == 0) {
        std::cerr << "hunt: " << file.string() << ": the record holds no frame\n";
        record.reset();
    }
    return record;
}

void warn_of_other_scenes(const std::filesystem::path& scenes, const replay::Record& start,
                          const std::string& shown) {
    if (replay::folder_digest(scenes) == start.scenes_digest) return;
    std::cerr << "hunt: the scene files in " << scenes.string() << " differ from those " << shown
              << " was recorded with; the replay may not reach the same end\n";
}

// The replay's own store, holding the values the recorded run began with: in `scratch`, or the
// new file --store names (never an existing one: a replay never mixes into someone's progress).
std::unique_ptr<host::PrefsFile> open_replay_store(const GlobalOptions& options,
                                                   const ScratchFolder& scratch,
                                                   const host::PrefValues& values) {
    GlobalOptions opened;
    if (!store_in_scratch_unless_named(options, scratch, opened, std::cerr)) return nullptr;
    if (!options.store.empty()) {
        std::error_code ec;
        if (std::filesystem::exists(options.store, ec) || ec) {
            std::cerr << "hunt: " << options.store.string()
                      << " exists; a replay plays on a store of its own, name a new file\n";
            return nullptr;
        }
    }
    std::unique_ptr<host::PrefsFile> store = open_store_or_report(
        opened, std::cerr,
        options.store.empty() ? host::PrefsFile::Mode::scratch : host::PrefsFile::Mode::create);
    if (!store) return nullptr;
    for (const auto& [key, value] : values) {
        if (const int* i = std::get_if<int>(&value))
            store->set_int(key, *i);
        else if (const float* f = std::get_if<float>(&value))
            store->set_float(key, *f);
        else
            store->set_string(key, std::get<std::string>(value));
    }
    return store;
}

// How the replay ended, in a line and an exit status.
int report_end(const replay::RecordFile& record, const replay::Replayer& replayer,
               GameSession::End end, bool closed, bool saved, const host::PrefsFile& store,
               const std::string& shown) {
    if (closed) {
        std::cout << "the window was closed at frame " << replayer.frames_played() << " of "
                  << record.frames() << '\n';
        return 0;
    }
    if (end == GameSession::End::stopped) {
        std::cout << "stopped by signal " << stop_signal() << " at frame "
                  << replayer.frames_played() << " of " << record.frames() << '\n';
        return 128 + stop_signal();
    }
    if (!replayer.failure().empty()) {
        std::cout << "the replay of " << shown << " went astray at " << replayer.failure() << '\n';
        return kFailed;
    }
    const replay::Outcome outcome =
        replayer.witness().outcome(replayer.frames_played(), store.values());
    const std::string differs = replay::compare_outcomes(record.head().end, outcome);
    if (!differs.empty()) {
        std::cout << "the replay of " << shown << " differs: " << differs << '\n';
        return kFailed;
    }
    std::cout << "the replay of " << shown << " reached the recorded end: " << outcome.frames
              << " frames, log digest " << replay::hex(outcome.log_digest) << '\n';
    return saved ? 0 : kFailed;
}

int replay_file(const GlobalOptions& options, const ReplayOptions& opts) {
    std::optional<replay::RecordFile> record = read_record(opts.file);
    if (!record) return kUnreadable;
    const replay::Record& start = record->head();
    const std::string shown = opts.file.string();
    std::string error;
    std::unique_ptr<FrontEnd> front;
    if (opts.window && !(front = open_front_end(error))) {
        std::cerr << "hunt: cannot open the window: " << error << '\n';
        return kUnreadable;
    }
    const std::filesystem::path scenes = scenes_folder(options);
    warn_of_other_scenes(scenes, start, shown);

    ScratchFolder scratch("hunt-replay");
    std::unique_ptr<host::PrefsFile> store = open_replay_store(options, scratch, start.store);
    if (!store) return kFailed;

    // In a window the recorded frames also take their recorded time.
    replay::Replayer replayer(*record, front != nullptr);
    PrintingReplayer printing(replayer);
    SessionConfig config;
    config.scenes = scenes;
    config.seed = start.seed;
    config.verbose = options.verbose;
    GameSession session(config, *store);
    if (!session.start(start.first_scene, error)) {
        std::cerr << "hunt: " << error << '\n';
        return kFailed;
    }
    watch_stop_signals();
    bool closed = false;
    const GameSession::End end =
        front ? front->run(session, printing, &stop_requested(), closed, &replayer)
              : session.run(printing, replayer, &stop_requested());
    unwatch_stop_signals();
    const bool saved = store->save();
    if (opts.timing) {
        session.timing().print(std::cout);
        if (front) front->print_timing(std::cout);
    }
    if (!saved) {
        std::cerr << "hunt: the replay's store could not be saved to " << store->path().string()
                  << '\n';
    }
    return report_end(*record, replayer, end, closed, saved, *store, shown);
}

const CommandRegistration replay_command(
    "replay", "play a run recorded with --record back and check it ends the same",
    [](CLI::App& command, const GlobalOptions& options, int& exit_status) {
        auto opts = std::make_shared<ReplayOptions>();
        command.add_option("FILE", opts->file, "the record")->required();
        command.add_flag("--timing", opts->timing,
                         "print game time, wall time, frame costs and peak memory at the end");
        command.add_flag("--window", opts->window,
                         "show the replay in a window, at the pace it was played");
        command.callback(
            [&options, &exit_status, opts] { exit_status = replay_file(options, *opts); });
    });

}  // namespace
}  // namespace app
