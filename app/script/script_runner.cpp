/*
 * Runs scenario scripts against a world of their own. Each line is split into words and sent by
 * its first word to a handler, which acts on the world or checks it and returns false with a
 * message on failure. The first failing line ends its script and is printed with the script's name
 * and line number. Handlers share the world, its store, the frame budget and the marks for log
 * lines and sounds already looked at. The world advances only through frames(), which load, step
 * and wait call. Running several files adds up the results into an exit code.
 */
#include "app/script/script_runner.h"

#include <iostream>
#include <memory>

#include "app/script/script_compare.h"
#include "app/script/script_expectations.h"
#include "app/script/script_path.h"
#include "app/script/script_places.h"
#include "app/script/script_words.h"
#include "app/session/game_session.h"
#include "app/session/scratch_folder.h"
#include "host/animation/animation.h"
#include "host/audio/audio.h"
#include "host/core/bounded_read.h"
#include "host/core/log.h"
#include "host/core/records.h"
#include "host/core/world.h"
#include "host/scene/scene_files.h"
#include "host/store/prefs_file.h"
#include "host/ui/ui.h"

namespace app {
namespace {

// Bounds what one line can ask for, so a slip like `wait 1e9` ends instead of hanging.
constexpr long kMaxFramesPerLine = 100'000;

// Holds the state of one script run. Handlers take the whole line, command word first, and report
// failure through `error`; printing is left to run_lines.
class Runner {
public:
    // Options are copied, but `out` is kept by reference and must outlive the runner.
    Runner(const std::string& shown, const std::filesystem::path& base,
           const ScriptOptions& options, std::ostream& out)
        : shown_(shown), base_(base), options_(options), out_(out) {
        if (options.verbose) {
            listener_ = host::log_sink().add_listener(
                [this](std::string_view line) { out_ << line << "\n"; });
        }
    }
    // The world goes first, while the listener is still attached, so log lines written during its
    // teardown can still reach `out_`. The listener must then be removed because it captures this
    // object.
    ~Runner() {
        world_.reset();
        if (listener_) host::log_sink().remove_listener(listener_);
    }
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // The at_end hook runs after a failed script as well as a passed one, provided start() got as
    // far as making a world.
    bool run(std::string_view text) {
        const bool passed = run_lines(text);
        if (world_ && options_.at_end) options_.at_end(*world_);
        return passed;
    }

private:
    bool run_lines(std::string_view text) {
        std::string error;
        if (!start(error)) {
            out_ << shown_ << ":1: " << error << "\n";
            return false;
        }
        std::size_t number = 0;
        std::size_t pos = 0;
        // The bound is <= so that text after the last newline is read too. For "a\nb" (size 3) pos
        // goes 0, 2, 4 and the loop ends after two lines; an empty text counts as one blank line,
        // which passes.
        while (pos <= text.size()) {
            const std::size_t end = std::min(text.find('\n', pos), text.size());
            const std::string_view line = text.substr(pos, end - pos);
            pos = end + 1;
            ++number;
            std::vector<Word> words;
            bool ok = split_words(line, words, error);
            if (ok && !words.empty()) {
                // An exception thrown while a line runs becomes that line's failure, so
                // run_scripts can go on with the next file.
                try {
                    ok = execute(words, error);
                } catch (const std::exception& e) {
                    ok = false;
                    error = std::string("the line stopped with an error: ") + e.what();
                }
            }
            if (!ok) {
                out_ << shown_ << ":" << number << ": " << error << "\n";
                return false;
            }
        }
        return true;
    }

    // Builds the world and then gives it an empty store; it must succeed before any handler runs,
    // since they use world_ unchecked.
    bool start(std::string& error) {
        // The comma form assigns the message and then returns false. The handlers below use it
        // throughout.
        if (temp_.path().empty())
            return error = "cannot make a temporary folder for the store", false;
        scenes_ = options_.scenes.empty() ? host::SceneFiles::default_folder() : options_.scenes;
        world_ = fresh_world(scenes_, options_.seed);
        // "expect sound" reads the clips played, which are recorded only on request.
        host::keep_histories(true);
        // An empty path asks for a new store instead of a copy.
        return open_store({}, error);
    }

    // A fresh store, or a copy of `original` so the script never writes the original.
    bool open_store(const std::filesystem::path& original, std::string& error) {
        // Detach the world before the old store is destroyed, or it would point at a dead object.
        // If opening then fails the world stays detached, and the failing line ends the script.
        world_->set_prefs(nullptr);
        store_.reset();
        // The counter gives each store its own file: store-1.db, then store-2.db. Without it, a
        // fresh store would open the file of the one before.
        const std::filesystem::path file =
            temp_.path() / ("store-" + std::to_string(++stores_) + ".db");
        if (!original.empty()) {
            std::error_code ec;
            // A file whose status cannot be read is reported like a missing one.
            if (!std::filesystem::is_regular_file(original, ec)) {
                return error = "no store file " + in_quotes(shown_store_), false;
            }
            std::filesystem::copy_file(original, file, ec);
            std::filesystem::path wal = original;
            wal += "-wal";
            // Changes not yet merged into the main database file sit in its -wal companion, which
            // must carry the copy's name to be found: store-2.db goes with store-2.db-wal. The
            // test of ec comes first so that an error from the main copy is kept for the check
            // below.
            if (!ec && std::filesystem::exists(wal, ec)) {
                std::filesystem::path copy = file;
                copy += "-wal";
                std::filesystem::copy_file(wal, copy, ec);
            }
            if (ec) return error = "cannot copy the store " + in_quotes(shown_store_), false;
        }
        // The script's store is a copy in its scratch folder: nothing to wait for on the disk.
        host::PrefsFile::Opening opening = host::PrefsFile::open(
            file, [](std::string_view warning) { host::log("store: ", warning); },
            host::PrefsFile::Mode::scratch);
        if (!opening.prefs) return error = "cannot open the store: " + opening.error, false;
        store_ = std::move(opening.prefs);
        // The world gets a bare pointer; store_ keeps the ownership.
        world_->set_prefs(store_.get());
        return true;
    }

    // The bounds count the command word itself, so `seed N` is checked with 2 and 2. Handlers call
    // this before they index into the words.
    bool usage(const std::vector<Word>& w, std::size_t min, std::size_t max, const char* form,
               std::string& error) {
        if (w.size() >= min && w.size() <= max) return true;
        error = std::string("expected `") + form + "`";
        return false;
    }

    bool find(const Word& path, Found& found, std::string& error) {
        return resolve_path(path, world_->scene(), found, error);
    }

    // The one place where the world steps. Both limits are checked before the first step, so a
    // refused line runs no frames at all.
    bool frames(long count, std::string& error) {
        if (count < 0 || count > kMaxFramesPerLine) {
            error = "a line runs at most " + std::to_string(kMaxFramesPerLine) + " frames, not " +
                    std::to_string(count);
            return false;
        }
        // Compares with what is left of the file's budget: with a limit of 1000 and 990 frames
        // run, 10 more pass and 11 are refused.
        if (count > options_.max_frames - frames_run_) {
            error = "the file would run more than " + std::to_string(options_.max_frames) +
                    " frames in all";
            return false;
        }
        frames_run_ += count;
        for (long i = 0; i < count; ++i) world_->step();
        return true;
    }

    // Needs at least one word; run_lines skips blank lines.
    bool execute(const std::vector<Word>& w, std::string& error) {
        const std::string& command = w[0].text;
        // Quotes mark text, so a quoted word is refused here even if it spells a command.
        if (w[0].any_quoted)
            return error = "a line starts with a command, not " + in_quotes(command), false;
        if (command == "seed") return seed(w, error);
        if (command == "frametime") return frametime(w, error);
        if (command == "store") return store(w, error);
        if (command == "prefs") return prefs(w, error);
        if (command == "scenes") return scenes(w, error);
        if (command == "load") return load(w, error);
        if (command == "step") return step(w, error);
        if (command == "wait") return wait(w, error);
        if (command == "press" || command == "hold" || command == "release") return press(w, error);
        if (command == "call") return call(w, error);
        if (command == "set") return set(w, error);
        if (command == "button") return button(w, error);
        if (command == "axis") return axis(w, error);
        if (command == "expect") return expect(w, error);
        error = "unknown command " + in_quotes(command);
        return false;
    }

    // Negative numbers are refused before the cast, which would otherwise turn them into large
    // unsigned seeds.
    bool seed(const std::vector<Word>& w, std::string& error) {
        int n = 0;
        if (!usage(w, 2, 2, "seed N", error)) return false;
        if (!read_int(w[1].text, n) || n < 0)
            return error = "seed takes a whole number >= 0", false;
        world_->reseed(static_cast<unsigned>(n));
        return true;
    }

    // The length set here is also what `wait` divides by, so it changes how many frames later
    // waits run.
    bool frametime(const std::vector<Word>& w, std::string& error) {
        double s = 0;
        if (!usage(w, 2, 2, "frametime SECONDS", error)) return false;
        if (!read_number(w[1].text, s) || s <= 0 || s > 10) {
            return error = "frametime takes seconds, more than 0 and at most 10", false;
        }
        world_->set_frame_time(static_cast<float>(s));
        return true;
    }

    // Replaces the store of the running world without reloading its scene. A relative path starts
    // from the script's folder.
    bool store(const std::vector<Word>& w, std::string& error) {
        if (!usage(w, 2, 2, "store fresh | store PATH", error)) return false;
        if (w[1].is("fresh")) return open_store({}, error);
        std::filesystem::path path = w[1].text;
        // Set before open_store, whose messages quote the path as the script wrote it.
        shown_store_ = w[1].text;
        return open_store(path.is_relative() ? base_ / path : path, error);
    }

    bool prefs(const std::vector<Word>& w, std::string& error) {
        // Handled ahead of the word count check, which expects the five words of `prefs set`.
        if (w.size() == 2 && w[1].is("flush")) {
            if (!world_->prefs().save()) return error = "the store could not be saved", false;
            return true;
        }
        if (!usage(w, 5, 5, "prefs set KEY int|float|string VALUE | prefs flush", error))
            return false;
        if (!w[1].is("set")) return error = "expected `prefs set` or `prefs flush`", false;
        const std::string& key = w[2].text;
        const std::string& value = w[4].text;
        host::Prefs& store = world_->prefs();
        // The script names the type because it decides which setter is used. Numbers are read in
        // full before anything is stored, so a bad value leaves the key as it was.
        if (w[3].is("int")) {
            int n = 0;
            if (!read_int(value, n)) return error = "not an int: " + in_quotes(value), false;
            store.set_int(key, n);
        } else if (w[3].is("float")) {
            float f = 0;
            if (!read_float(value, f)) return error = "not a float: " + in_quotes(value), false;
            store.set_float(key, f);
        } else if (w[3].is("string")) {
            store.set_string(key, value);
        } else {
            return error = "a key's type is int, float or string, not " + in_quotes(w[3].text),
                   false;
        }
        return true;
    }

    // Installs the folder on the existing world, so its store, the frame count and the log marks
    // carry on.
    bool scenes(const std::vector<Word>& w, std::string& error) {
        if (!usage(w, 2, 2, "scenes DIR", error)) return false;
        std::filesystem::path dir = w[1].text;
        scenes_ = dir.is_relative() ? base_ / dir : dir;
        std::error_code ec;
        if (!std::filesystem::is_directory(scenes_, ec)) {
            return error = "no folder " + in_quotes(w[1].text), false;
        }
        host::SceneFiles(scenes_).install(*world_);
        return true;
    }

    // Runs one frame after loading, so the next line sees the scene after its first step. That
    // frame counts against the file's budget, and a spent budget fails the line although the scene
    // has loaded.
    bool load(const std::vector<Word>& w, std::string& error) {
        if (!usage(w, 2, 2, "load SCENE", error)) return false;
        if (!world_->load_scene_now(w[1].text)) {
            error = "cannot load " + in_quotes(w[1].text) + ": " + world_->last_load_error();
            return false;
        }
        return frames(1, error);
    }

    // Negative counts pass read_int and are refused by frames(); `step 0` is accepted and runs
    // nothing.
    bool step(const std::vector<Word>& w, std::string& error) {
        if (!usage(w, 1, 2, "step [N]", error)) return false;
        int n = 1;
        if (w.size() == 2 && !read_int(w[1].text, n))
            return error = "step takes a whole number", false;
        return frames(n, error);
    }

    bool wait(const std::vector<Word>& w, std::string& error) {
        double s = 0;
        if (!usage(w, 2, 2, "wait SECONDS", error)) return false;
        if (!read_number(w[1].text, s) || s < 0) return error = "wait takes seconds >= 0", false;
        // Rounds to the nearest whole frame: at 0.02 s a frame, `wait 0.5` runs 25 frames, while
        // `wait 0.005` comes to a quarter of a frame and runs none.
        const double count = std::round(s / world_->frame_time());
        // Checked while still a double, because converting a value too large for long is
        // undefined.
        if (count > kMaxFramesPerLine) {
            error = "wait " + w[1].text + " is more than the " + std::to_string(kMaxFramesPerLine) +
                    " frames a line may run";
            return false;
        }
        return frames(static_cast<long>(count), error);
    }

    // Serves three commands: `press` does both halves with no frame between them, `hold` only the
    // first and `release` only the second.
    bool press(const std::vector<Word>& w, std::string& error) {
        const std::string form = w[0].text + " PATH";
        if (!usage(w, 2, 2, form.c_str(), error)) return false;
        Found found;
        host::Button* button = nullptr;
        if (!find(w[1], found, error) || !need_component_of(found, "Button", button, error))
            return false;
        // A button that does not take input ignores the press; that is the game's business.
        if (w[0].text != "release") button->press();
        // After `hold` the release is left to a later line, so frames can run in between.
        if (w[0].text != "hold") button->release();
        return true;
    }

    // Checks the argument against the operation's declared kind before invoking, so a mismatch
    // leaves the component untouched.
    bool call(const std::vector<Word>& w, std::string& error) {
        if (!usage(w, 3, 4, "call PATH OP [ARG]", error)) return false;
        Found found;
        if (!find(w[1], found, error)) return false;
        const std::string& name = w[2].text;
        host::Component* component = nullptr;
        const host::OpInfo* op = nullptr;
        if (!need_op(found, name, component, op, error)) return false;
        host::Arg arg;
        const std::string takes = name + " takes " + std::string(host::arg_kind_name(op->arg));
        // An operation without an argument is invoked with the default-made `arg`; every other
        // kind needs the fourth word.
        if (op->arg == host::ArgKind::None) {
            if (w.size() == 4) return error = name + " takes no argument", false;
        } else if (w.size() != 4) {
            return error = takes, false;
        } else if (!read_arg(op->arg, w[3], arg)) {
            return error = takes + ", not " + in_quotes(w[3].text), false;
        }
        host::invoke(*component, *op, arg);
        return true;
    }

    // Can fail in two ways once the field is found: the word does not read as the field's type, or
    // the field itself refuses the value.
    bool set(const std::vector<Word>& w, std::string& error) {
        if (!usage(w, 3, 3, "set PATH.FIELD VALUE", error)) return false;
        host::Component* component = nullptr;
        const host::FieldInfo* field = nullptr;
        if (!find_field(w[1], component, field, error)) return false;
        host::FieldValue value;
        if (!read_field_value(*field, w[2], value, error)) return false;
        if (!field->set(*component, value))
            return error = "the value does not fit " + field->name, false;
        return true;
    }

    // Cuts the field name off the end, resolves the rest as a path, then picks the component that
    // has the field. Shared by `set` and `expect field`, so both address fields alike.
    bool find_field(const Word& path, host::Component*& component, const host::FieldInfo*& field,
                    std::string& error) {
        Word head;
        std::string name;
        if (!split_field(path, head, name, error)) return false;
        Found found;
        return find(head, found, error) && need_field(found, name, component, field, error);
    }

    bool button(const std::vector<Word>& w, std::string& error) {
        if (!usage(w, 3, 3, "button NAME down|up", error)) return false;
        // Other words are refused; without this check they would all count as up.
        if (!w[2].is("down") && !w[2].is("up")) return error = "a button goes down or up", false;
        world_->input().set_button(w[1].text, w[2].is("down"));
        return true;
    }

    bool axis(const std::vector<Word>& w, std::string& error) {
        float v = 0;
        if (!usage(w, 3, 3, "axis NAME VALUE", error)) return false;
        if (!read_float(w[2].text, v)) return error = "an axis takes a number", false;
        world_->input().set_axis(w[1].text, v);
        return true;
    }

    // The names listed here are matched before the table of further expectations, so a table row
    // with one of these names would not be reached.
    bool expect(const std::vector<Word>& w, std::string& error) {
        if (w.size() < 2) return error = "expected `expect WHAT ...`", false;
        const std::string& what = w[1].text;
        if (what == "scene") return expect_scene(w, error);
        if (what == "active") return expect_active(w, error);
        if (what == "enabled") return expect_enabled(w, error);
        if (what == "text") return expect_text(w, error);
        if (what == "value") return expect_value(w, error);
        if (what == "field") return expect_field(w, error);
        if (what == "prefs") return expect_prefs(w, error);
        if (what == "log" || what == "nolog") return expect_log(w, error);
        if (what == "sound") return expect_sound(w, error);
        if (what == "animator") return expect_animator(w, error);
        if (Expectation more = find_expectation(what)) return more(world_->scene(), w, error);
        error = "unknown expectation " + in_quotes(what);
        return false;
    }

    // The name must match exactly, including case.
    bool expect_scene(const std::vector<Word>& w, std::string& error) {
        if (!usage(w, 3, 3, "expect scene NAME", error)) return false;
        const std::string& now = world_->scene().name();
        if (now == w[2].text) return true;
        error = "expected scene " + in_quotes(w[2].text) + ", got " + in_quotes(now);
        return false;
    }

    // A word other than true or false is reported as such, apart from a value that merely differs.
    bool expect_flag(const std::string& what, bool actual, const Word& expected,
                     std::string& error) {
        bool want = false;
        if (!read_bool(expected.text, want))
            return error = "expected true or false, not " + in_quotes(expected.text), false;
        if (actual == want) return true;
        error = "expected " + what + " " + (want ? "true" : "false") + ", got " +
                (actual ? "true" : "false");
        return false;
    }

    // A path that ends in a component is taken to mean its object.
    bool expect_active(const std::vector<Word>& w, std::string& error) {
        if (!usage(w, 4, 4, "expect active PATH true|false", error)) return false;
        Found found;
        host::GameObject* object = nullptr;
        if (!find(w[2], found, error) || !need_object(found, object, error)) return false;
        return expect_flag(shown_object(*object) + " active", object->active_in_hierarchy(), w[3],
                           error);
    }

    // Picks the component to check: the one the path names, else the object's only one, else its
    // Button. An object with several components and no Button must be addressed with :Type.
    bool expect_enabled(const std::vector<Word>& w, std::string& error) {
        if (!usage(w, 4, 4, "expect enabled PATH true|false", error)) return false;
        Found found;
        if (!find(w[2], found, error)) return false;
        host::Component* component = found.component;
        if (found.kind == Found::Kind::Object) {
            const auto& all = found.object->components();
            if (all.size() == 1) {
                component = all.front().get();
            } else if (!(component = found.object->get<host::Button>())) {
                error = shown_object(*found.object) + " has " + std::to_string(all.size()) +
                        " components; name one with :Type";
                return false;
            }
        } else if (!component) {
            return error = found.shown + " is a value, not a component", false;
        }
        // For a button the check reads `interactable`, not `enabled()`.
        if (auto* b = dynamic_cast<host::Button*>(component)) {
            return expect_flag(shown_component(*b) + " interactable", b->interactable, w[3], error);
        }
        return expect_flag(shown_component(*component) + " enabled", component->enabled(), w[3],
                           error);
    }

    // Uses the Text the path names. For an object, or a component of another kind, it searches
    // that object and what lies below it.
    bool expect_text(const std::vector<Word>& w, std::string& error) {
        if (!usage(w, 5, 5, "expect text PATH OP VALUE", error)) return false;
        Found found;
        host::GameObject* object = nullptr;
        if (!find(w[2], found, error)) return false;
        auto* text = dynamic_cast<host::Text*>(found.component);
        if (!text) {
            if (!need_object(found, object, error)) return false;
            text = object->get_in_children<host::Text>();
            if (!text) return error = "no Text on " + shown_object(*object) + " or below it", false;
        }
        // The message names the object that holds the text, which may lie below the one in the
        // path.
        return compare_text("text of " + shown_object(text->object()), text->text, w[3], w[4],
                            error);
    }

    bool expect_value(const std::vector<Word>& w, std::string& error) {
        if (!usage(w, 5, 5, "expect value PATH OP NUMBER", error)) return false;
        Found found;
        host::Slider* slider = nullptr;
        if (!find(w[2], found, error) || !need_component_of(found, "Slider", slider, error))
            return false;
        return compare_number("value of " + shown_component(*slider), slider->value(), w[3], w[4],
                              error);
    }

    // The value is read through the same field description that `set` writes with, and compared by
    // the field's type.
    bool expect_field(const std::vector<Word>& w, std::string& error) {
        if (!usage(w, 5, 5, "expect field PATH.FIELD OP VALUE", error)) return false;
        host::Component* component = nullptr;
        const host::FieldInfo* field = nullptr;
        if (!find_field(w[2], component, field, error)) return false;
        return compare_field(shown_component(*component) + "." + field->name, *field,
                             field->get(*component), w[3], w[4], error);
    }

    // The type picks both the getter and the comparison: numbers are compared as numbers, strings
    // as text.
    bool expect_prefs(const std::vector<Word>& w, std::string& error) {
        if (!usage(w, 6, 6, "expect prefs KEY int|float|string OP VALUE", error)) return false;
        const std::string& key = w[2].text;
        host::Prefs& store = world_->prefs();
        const std::string what = "key " + in_quotes(key);
        if (w[3].is("int")) return compare_number(what, store.get_int(key), w[4], w[5], error);
        if (w[3].is("float")) return compare_number(what, store.get_float(key), w[4], w[5], error);
        if (w[3].is("string")) return compare_text(what, store.get_string(key), w[4], w[5], error);
        return error = "a key's type is int, float or string, not " + in_quotes(w[3].text), false;
    }

    // Both forms search the lines since the last `expect log` for a fragment. `expect nolog`
    // leaves the mark alone, so the same lines can be checked again.
    bool expect_log(const std::vector<Word>& w, std::string& error) {
        const bool wanted = w[1].text == "log";
        if (!usage(w, 3, 3, wanted ? "expect log \"TEXT\"" : "expect nolog \"TEXT\"", error))
            return false;
        const auto& lines = log_.lines();
        const std::string& fragment = w[2].text;
        const std::string* hit = nullptr;
        for (std::size_t i = log_seen_; i < lines.size() && !hit; ++i) {
            if (lines[i].find(fragment) != std::string::npos) hit = &lines[i];
        }
        if (wanted) {
            // The mark moves to the end whether or not the text was found. With 10 lines seen and
            // 4 new, indexes 10 to 13 are searched and the mark becomes 14; a second `expect log`
            // with nothing logged since finds no lines.
            const std::size_t since = log_seen_;
            log_seen_ = lines.size();
            if (hit) return true;
            // With no new lines the message says so; otherwise it gives their count and quotes the
            // last, which must then exist.
            error =
                "expected a log line containing " + in_quotes(fragment) + ", got " +
                (since == lines.size() ? std::string("no lines")
                                       : std::to_string(lines.size() - since) +
                                             " other lines, the last " + in_quotes(lines.back()));
            return false;
        }
        if (!hit) return true;
        error =
            "expected no log line containing " + in_quotes(fragment) + ", got " + in_quotes(*hit);
        return false;
    }

    // Clip names must match in full, unlike log fragments. One check uses up all sounds played so
    // far, found or not, so a second one needs new sounds.
    bool expect_sound(const std::vector<Word>& w, std::string& error) {
        if (!usage(w, 3, 3, "expect sound \"CLIP\"", error)) return false;
        const auto& played = host::sound_journal().played;
        // Clamped so that a journal shorter than the mark gives an empty range instead of a wrong
        // message.
        const std::size_t since = std::min(sounds_seen_, played.size());
        sounds_seen_ = played.size();
        for (std::size_t i = since; i < played.size(); ++i) {
            if (played[i] == w[2].text) return true;
        }
        std::string got;
        for (std::size_t i = since; i < played.size(); ++i)
            got += (got.empty() ? "" : ", ") + in_quotes(played[i]);
        error = "expected sound " + in_quotes(w[2].text) + ", got " + (got.empty() ? "none" : got);
        return false;
    }

    bool expect_animator(const std::vector<Word>& w, std::string& error) {
        if (!usage(w, 5, 5, "expect animator PATH PARAM true|false|fired|notfired", error))
            return false;
        Found found;
        host::StateMachine* machine = nullptr;
        if (!find(w[2], found, error) || !need_component_of(found, "StateMachine", machine, error))
            return false;
        const std::string& parameter = w[3].text;
        const std::string what = shown_component(*machine) + " " + in_quotes(parameter);
        // `fired` and `notfired` are handled before expect_flag, which would refuse them as
        // neither true nor false.
        if (w[4].is("fired")) {
            if (machine->take_trigger(parameter)) return true;
            error = "expected " + what + " fired, got not fired";
            return false;
        }
        // A trigger is no bool: `false` would hold whether it fired or not.
        if (w[4].is("notfired")) {
            if (!machine->take_trigger(parameter)) return true;
            error = "expected " + what + " not fired, got fired";
            return false;
        }
        return expect_flag(what, machine->get_bool(parameter), w[4], error);
    }

    std::string shown_;
    // The folder that relative paths in `store` and `scenes` start from.
    std::filesystem::path base_;
    ScriptOptions options_;
    std::ostream& out_;
    std::filesystem::path scenes_;
    // Zero means no listener was added.
    int listener_ = 0;
    host::LogCapture log_;
    // Index of the first log line that no `expect log` has looked at yet.
    std::size_t log_seen_ = 0;
    // The same kind of mark for the sound journal, moved by each `expect sound`.
    std::size_t sounds_seen_ = 0;
    // Frames granted to the whole script so far, never above the limit in the options.
    long frames_run_ = 0;
    int stores_ = 0;
    std::string shown_store_;  // the store file as the script names it
    // Declared before store_ and world_, so it is destroyed after both and outlasts the store
    // files opened in it.
    ScratchFolder temp_{"hunt-script"};
    std::unique_ptr<host::PrefsFile> store_;  // outlives the world, which points at it
    std::unique_ptr<host::World> world_;
};

}  // namespace

bool run_script_text(std::string_view text, const std::string& shown,
                     const std::filesystem::path& base, const ScriptOptions& options,
                     std::ostream& out) {
    // A text editor's byte-order mark is no command.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    // A new runner for each script gives it its own world, store, marks and frame budget.
    Runner runner(shown, base, options, out);
    return runner.run(text);
}

bool run_script_file(const std::filesystem::path& file, const ScriptOptions& options,
                     std::ostream& out) {
    const std::string shown = host::shown_path(file);
    std::string text, why;
    // The shift turns bytes into whole megabytes for the message: 1,048,576 bytes show as 1.
    const host::BoundedRead rules{
        kMaxScriptBytes,
        "more than the " + std::to_string(kMaxScriptBytes >> 20) + " MB a scenario script may hold",
        0,
        {}};
    if (!host::read_bounded(file, rules, text, why)) {
        out << shown << ":0: " << why << "\n";
        return false;
    }
    // The script's own folder becomes the base, so `store a.db` in tests/run.txt means tests/a.db,
    // whatever the working directory.
    return run_script_text(text, shown, file.parent_path(), options, out);
}

// A failed file does not stop the ones after it. The result suits a process exit code: 0 when
// nothing failed, which includes an empty list, else 1.
int run_scripts(const std::vector<std::filesystem::path>& files, const ScriptOptions& options,
                std::ostream& out) {
    int passed = 0, failed = 0;
    for (const auto& file : files) {
        if (run_script_file(file, options, out)) {
            ++passed;
        } else {
            ++failed;
        }
    }
    out << passed << " passed, " << failed << " failed\n";
    return failed == 0 ? 0 : 1;
}

}  // namespace app
