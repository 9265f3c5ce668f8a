// Scenario scripts: every command and way of addressing, what a bad line is
// told, and that each file starts from nothing.
#include "app/script/script_runner.h"

#include <gtest/gtest.h>

#include <sstream>

#include "host/animation/animation.h"
#include "host/core/log.h"
#include "host/core/process_reset.h"
#include "host/core/reflect.h"
#include "host/core/world.h"
#include "host/scene/shared_values.h"
#include "host/store/prefs_file.h"
#include "support/temp_dir.h"

namespace {

// The unnamed namespace closes after this enum because the EnumNames specialisation below has to
// stand in a namespace that encloses host. Neither enumerator is 0, and the scripts address them
// both by name and by number.
enum class Mode { simple = 1, touch = 2 };

}  // namespace

// Gives scripts the names of Mode's values. It has to come before the reflection of ScriptProbe,
// whose mode field is of this type, since a specialisation must be declared before anything would
// instantiate the general template.
template <>
struct host::EnumNames<Mode> {
    // Bad-line messages quote this name, as in "mode takes a Mode, not "fast"".
    static constexpr std::string_view type_name = "Mode";
    // Each number must equal its enumerator's value: a probe left at Mode::simple has to satisfy
    // both `== simple` and `== 1`, and `set Manager.mode touch` has to read back as touch.
    static constexpr std::pair<int, std::string_view> entries[] = {{1, "simple"}, {2, "touch"}};
};

namespace {

int g_process_value = 0;  // stands for a process-wide value of the game
// Runs at the start of a script, not at its end: a test below still reads 5 after the script that
// stored it, and 0 once another script has run.
const host::ProcessReset reset_value([] { g_process_value = 0; });
// Registered with the variable's address, under a name of the form Class.member. Scripts may write
// the whole name or just process_value, and the long script below does both.
const host::SharedValue<int> shared_value("ScriptTest.process_value", &g_process_value);

// The component the scripts work on. It has one field for each kind of value a script can read or
// write here, and small operations whose effects show up in a field, the log, the animator, the
// process-wide value or the store. The scene holds two probes; `@ScriptProbe` has to find the one
// on Manager, as the other, on the gazelle, is given only a label.
class ScriptProbe : public host::Component {
public:
    // Bump and Add change it, and the buttons in the scene call those two, so its total tells
    // which presses and releases got through.
    int count = 0;
    bool flag = false;
    float speed = 0;
    std::string label;
    // The scene gives no mode, so the expectations of simple and 1 rest on this default.
    Mode mode = Mode::simple;
    // Filled from the paths /Levels/L1 and /Levels/L2 on Manager's probe. Two entries make [0]
    // valid and [5] the out-of-range case.
    std::vector<host::Ref<host::GameObject>> items;
    // Points at /Panel, so a script can go on from a reference to a child: partner#2 is the third
    // child, Two, because child numbers start at 0.
    host::Ref<host::GameObject> partner;
    // Fire and Walk go through this reference, so they are called on Manager, whose scene entry
    // points it at /Anim.
    host::Ref<host::StateMachine> machine;

    void Bump() { ++count; }
    void Add(int n) { count += n; }
    void Toggle(bool on) { flag = on; }
    void Scale(float s) { speed *= s; }
    // The line goes to the host log, which is where `expect log`, `expect nolog` and verbose
    // output get it from.
    void Say(std::string what) { host::log("probe says ", what); }
    void Go(std::string scene) { host::world().load_scene(scene); }
    // The trigger stays fired until something takes it. `expect animator ... fired` does, so the
    // same question asked again finds it not fired.
    void Fire(std::string trigger) { machine->set_trigger(trigger); }
    void Walk(bool on) { machine->set_bool("walk", on); }
    // Writes outside the component, so the value outlives the world and only the process reset
    // clears it.
    void Remember(int n) { g_process_value = n; }
    // Uses the same store as the script's own `prefs` commands, so `expect prefs Level int` sees
    // what the game code wrote.
    void Store(int n) { host::prefs().set_int("Level", n); }
};

// Registers the probe when the program initialises its statics, before a scene is loaded. Scene
// files and script lines reach members by the strings given here, so renaming one means changing
// the scene and the scripts too.
const auto reflect_probe = host::Reflect<ScriptProbe>("ScriptProbe")
                               .field("count", &ScriptProbe::count)
                               .field("flag", &ScriptProbe::flag)
                               .field("speed", &ScriptProbe::speed)
                               .field("label", &ScriptProbe::label)
                               .field("mode", &ScriptProbe::mode)
                               .field("items", &ScriptProbe::items)
                               .field("partner", &ScriptProbe::partner)
                               .field("machine", &ScriptProbe::machine)
                               .op("Bump", &ScriptProbe::Bump)
                               .op("Add", &ScriptProbe::Add)
                               .op("Toggle", &ScriptProbe::Toggle)
                               .op("Scale", &ScriptProbe::Scale)
                               .op("Say", &ScriptProbe::Say)
                               .op("Go", &ScriptProbe::Go)
                               .op("Fire", &ScriptProbe::Fire)
                               .op("Walk", &ScriptProbe::Walk)
                               .op("Remember", &ScriptProbe::Remember)
                               .op("Store", &ScriptProbe::Store);

// Many expected messages depend on this layout. Manager has two components, so `expect enabled
// Manager` is ambiguous. Panel's first child has no Text, so `expect text Panel` must search on to
// One. L1 is inactive, yet paths still lead through it. Pressing Pad adds 2 and releasing it adds
// 1, so the count tells the two events apart. Off is wired to Bump but inactive, so an unchanged
// count proves its press was ignored.
const char* const kRunnerScene = R"J({
  "assets": {"clips": {"roar": 1}},
  "objects": [
    {"name": "Manager", "components": [
      {"type": "ScriptProbe", "fields": {"speed": 2, "items": ["/Levels/L1", "/Levels/L2"],
                                         "partner": "/Panel", "machine": "/Anim"}},
      {"type": "SoundSource", "fields": {"clip": "roar"}}]},
    {"name": "Levels", "children": [
      {"name": "L1", "active": false, "children": [
        {"name": "Herd", "children": [
          {"name": "Gazelle (1)", "components": [{"type": "ScriptProbe", "fields": {"label": "gaz"}}]}]}]},
      {"name": "L2"}]},
    {"name": "Panel", "children": [
      {"name": "Zero"},
      {"name": "One", "components": [{"type": "Text", "fields": {"text": "Kill 3 deer"}}]},
      {"name": "Two", "components": [{"type": "Text", "fields": {"text": "You Failed the Mission!!!"}}]}]},
    {"name": "Pad", "components": [{"type": "Button", "fields": {
      "on_press": [{"target": "/Manager", "op": "Add", "arg": 2}],
      "on_release": [{"target": "/Manager", "op": "Bump"}]}}]},
    {"name": "Off", "active": false, "components": [{"type": "Button", "fields": {
      "on_press": [{"target": "/Manager", "op": "Bump"}]}}]},
    {"name": "Bar", "components": [{"type": "Slider", "fields": {"max_value": 10, "value": 4.25}}]},
    {"name": "Anim", "components": [{"type": "StateMachine"}]}
  ]})J";

// GoogleTest builds a new fixture for each test, so the folder, the scenes in it and the options
// are never shared between tests.
class ScriptRunner : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(temp / "scenes");
        test_support::write_file(temp / "scenes" / "Runner.json", kRunnerScene);
        // An empty object is enough for a scene that only has to be loaded by name, through the
        // probe's Go.
        test_support::write_file(temp / "scenes" / "Next.json", "{}");
        options.scenes = temp / "scenes";
    }
    // Runs a script; returns what it printed, empty when it passed.
    std::string run(const std::string& text) {
        std::ostringstream out;
        // "t.hunt" is just the name shown in messages, as no such file is written. The temporary
        // folder is where relative paths in the script are looked up, such as `store given.db`.
        const bool passed = app::run_script_text(text, "t.hunt", temp.path(), options, out);
        // The result and the output must agree: a passing script prints nothing and a failing one
        // says why. Callers can then compare the returned text alone.
        EXPECT_EQ(passed, out.str().empty()) << out.str();
        return out.str();
    }
    test_support::TempDir temp;
    app::ScriptOptions options;
};

// One script whose state carries on from line to line, so moving or adding a line can change later
// numbers. Manager.count goes 0, then 3 after a press of Pad (2 + 1), 5 while it is held, 6 on
// release, still 6 after Off, and 16 after Add 10. Speed goes from 2 to 3 through Scale 1.5.
TEST_F(ScriptRunner, EveryWayOfAddressingAndEveryCommandWorks) {
    // In a raw string the quotes and backslashes reach the script exactly as typed, so the escapes
    // in the label test are undone by the script's reader, not by C++.
    EXPECT_EQ(run(R"J(# comments and blank lines are skipped

load Runner
expect scene Runner
expect field @ScriptProbe.count == 0
expect text @ScriptProbe.partner#2 == "You Failed the Mission!!!"
expect text Panel/One =~ "^Kill [0-9]+ deer$"
expect text Panel == "Kill 3 deer"      # the first Text on the object or below it
expect active @ScriptProbe.items[0] false
expect active Levels/L2 true
expect field @ScriptProbe.items[0]//ScriptProbe.label == "gaz"
expect field @ScriptProbe.items[0]//"Gazelle (1)":ScriptProbe.label == "gaz"
expect field "Gazelle (1)".label == gaz
expect field Levels/L1/Herd/"Gazelle (1)".label != "deer"
expect field Manager:ScriptProbe.mode == simple
expect field Manager.mode == 1
expect field Manager.partner == "/Panel"
expect field Manager.speed ~= 2.0004
expect value Bar == 4.25
expect value Bar < 5
expect text Panel/Two != "x"
expect enabled Pad true
expect enabled Off true
expect active Off false

press Pad
expect field Manager.count == 3
hold Pad
expect field Manager.count == 5
release Pad
expect field Manager.count == 6
press Off                               # inactive: ignored
expect field Manager.count == 6

call @ScriptProbe Add 10
call Manager Toggle true
call Manager:ScriptProbe Scale 1.5
call Manager Say "hello there"
expect log "probe says hello there"
expect nolog "probe says hello there"  # already seen by the previous expect log
expect field Manager.count >= 16
expect field Manager.flag == true
expect field Manager.speed == 3

set Manager.label "a \"quoted\" \\ text"
expect field Manager.label == "a \"quoted\" \\ text"
set Manager.mode touch
expect field Manager.mode == touch
set Manager.mode 1
set Manager.count -4
set Manager.speed 0.5
expect field Manager.count == -4
expect field Manager.speed == 0.5

call Manager Fire death
call Manager Walk true
expect animator Anim death fired
expect animator Anim death notfired     # taken by the line above
expect animator Anim walk true
expect animator Anim run false

expect playing Manager false
call Manager:SoundSource play
expect sound "roar"
expect playing Manager true
expect playing Manager:SoundSource true
wait 1.1
expect playing Manager false

call Manager Remember 12
expect static ScriptTest.process_value == 12
expect static process_value >= 12

prefs set Key string "v"
expect prefs Key string == v
call Manager Store 7
prefs flush
expect prefs Level int == 7

button Fire1 down
axis Horizontal 0.5
step
step 2
wait 0.5
seed 4
frametime 0.02
call Manager Go Next
expect scene Runner                     # the load happens at the end of the next frame
step
expect scene Next
)J"),
              "");
}

// A faulty line and what the script must say about it. The test adds the file name, the line
// number and the newline.
struct BadLine {
    const char* line;
    const char* message;  // after "t.hunt:2: "
};

// Shown in test names and failures instead of the raw bytes of the case.
void PrintTo(const BadLine& c, std::ostream* out) { *out << c.line; }

// Takes run() and the scene files from ScriptRunner and GetParam() from the parameter interface,
// so each bad line gets a fresh folder and script.
class BadScriptLine : public ScriptRunner, public ::testing::WithParamInterface<BadLine> {};

TEST_P(BadScriptLine, FailsTheFileNamingTheLineAndTheReason) {
    const std::string out =
        run(std::string("load Runner\n") + GetParam().line + "\nexpect scene X\n");
    const std::string expected = std::string("t.hunt:2: ") + GetParam().message + "\n";
    EXPECT_EQ(out, expected);
}

// Only `load Runner` comes before each line, so the values in the messages are the scene's
// starting ones: count 0, mode simple, nothing logged or played, and Level 0 in an empty store.
// Near pairs tell causes apart: Nope is no component type at all, while Canvas is a type this
// scene does not use. 1e39 is a valid number but beyond the largest float, about 3.4e38, so it
// must be refused and not turned into infinity.
const BadLine kBadLines[] = {
    {"lod Runner", "unknown command \"lod\""},
    {"\"load\" Runner", "a line starts with a command, not \"load\""},
    {"expect colour X", "unknown expectation \"colour\""},
    {"expect", "expected `expect WHAT ...`"},
    {"load", "expected `load SCENE`"},
    {"load Nowhere", "cannot load \"Nowhere\": scene \"Nowhere\" does not exist"},
    {"load ../Runner", "cannot load \"../Runner\": scene \"../Runner\" does not exist"},
    {"step x", "step takes a whole number"},
    {"step -1", "a line runs at most 100000 frames, not -1"},
    {"wait 1e9", "wait 1e9 is more than the 100000 frames a line may run"},
    {"wait soon", "wait takes seconds >= 0"},
    {"frametime 0", "frametime takes seconds, more than 0 and at most 10"},
    {"seed -1", "seed takes a whole number >= 0"},
    {"press \"Pad", "a quote is not closed"},
    {"press \"Pa\\d\"", "only \\\" and \\\\ may follow a backslash inside quotes"},
    {"press Nobody", "no object is named \"Nobody\""},
    {"press Panel", "/Panel has no Button"},
    {"press Nope/Pad", "no root object is named \"Nope\""},
    {"press Panel/Three", "/Panel has no child named \"Three\""},
    {"press Panel#7", "/Panel has 3 children, no #7"},
    {"press Panel#x", "\"Panel#x\": # takes a child number, #0, #1, ..."},
    {"press @Nope", "no component type is named \"Nope\""},
    {"press @Canvas", "the scene has no Canvas"},
    {"press Manager.items[5]", "Manager.items has 2 entries, no [5]"},
    {"press Manager.count[0]", "Manager.count is not a list"},
    {"press Manager.nothing", "/Manager has no component with a field \"nothing\""},
    {"press Manager.count#1", "Manager.count is a value, not an object"},
    {"press Panel//Nobody", "no descendant of /Panel is named \"Nobody\""},
    {"press Panel//Slider", "no descendant of /Panel has a Slider"},
    {"press Panel:Slider", "/Panel has no Slider"},
    {"press Panel]", "\"Panel]\": unexpected ']'"},
    {"call Manager Fly", "/Manager has no component with an operation \"Fly\""},
    {"call Manager Add", "Add takes an int"},
    {"call Manager Add 1.5", "Add takes an int, not \"1.5\""},
    {"call Manager Bump 1", "Bump takes no argument"},
    {"call Manager Toggle yes", "Toggle takes a bool, not \"yes\""},
    {"set Manager 3", "\"Manager\" does not end in .FIELD"},
    {"set Manager.count many", "count takes a int, not \"many\""},
    {"set Manager.mode fast", "mode takes a Mode, not \"fast\""},
    {"set Manager.items x",
     "set writes bool, int, float, text, enumeration and asset fields; items is list of object"},
    {"button Fire1 sideways", "a button goes down or up"},
    {"axis Horizontal left", "an axis takes a number"},
    {"axis Horizontal 1e39", "an axis takes a number"},
    {"call Manager Scale 1e39", "Scale takes a float, not \"1e39\""},
    {"set Manager.speed -1e39", "speed takes a float, not \"-1e39\""},
    {"prefs set Level long 3", "a key's type is int, float or string, not \"long\""},
    {"prefs set Level int x", "not an int: \"x\""},
    {"prefs set Coins float 1e39", "not a float: \"1e39\""},
    {"prefs dump", "expected `prefs set KEY int|float|string VALUE | prefs flush`"},
    {"store ./missing.db", "no store file \"./missing.db\""},
    {"scenes ./nowhere", "no folder \"./nowhere\""},
    {"expect scene Home", "expected scene \"Home\", got \"Runner\""},
    {"expect active Levels/L1 true", "expected /Levels/L1 active true, got false"},
    {"expect active Pad maybe", "expected true or false, not \"maybe\""},
    {"expect enabled Manager true", "/Manager has 2 components; name one with :Type"},
    {"expect enabled Manager:ScriptProbe false",
     "expected /Manager:ScriptProbe enabled false, got true"},
    {"expect enabled Pad false", "expected /Pad:Button interactable false, got true"},
    {"expect enabled Manager.count true", "Manager.count is a value, not a component"},
    {"expect text Panel/One == \"Kill 4 deer\"",
     "expected text of /Panel/One == \"Kill 4 deer\", got \"Kill 3 deer\""},
    {"expect text Panel/One =~ \"[\"", "\"[\" is not a regular expression (missing ]: [)"},
    {"expect text Panel/One is \"x\"", "expected an operator (== != < <= > >= ~= =~), not \"is\""},
    {"expect text Pad == x", "no Text on /Pad or below it"},
    {"expect value Bar == 4", "expected value of /Bar:Slider == 4, got 4.25"},
    {"expect value Bar =~ 4", "=~ matches texts, not numbers"},
    {"expect value Bar == four", "\"four\" is not a number"},
    {"expect field Manager.count > 0", "expected /Manager:ScriptProbe.count > 0, got 0"},
    {"expect field Manager.flag == 1",
     "/Manager:ScriptProbe.flag is a bool: compare it with == or != true|false"},
    {"expect field Manager.items == 2",
     "/Manager:ScriptProbe.items is a list of 2 entries; compare an entry with [i]"},
    {"expect field Manager.mode == touch",
     "expected /Manager:ScriptProbe.mode == \"touch\", got \"simple\""},
    {"expect prefs Level int == 1", "expected key \"Level\" == 1, got 0"},
    {"expect text Panel/One ~= 3",
     "~= compares numbers; \"Kill 3 deer\" and \"3\" are not both numbers"},
    {"expect log \"never\"", "expected a log line containing \"never\", got no lines"},
    {"expect sound \"roar\"", "expected sound \"roar\", got none"},
    {"expect animator Anim death fired",
     "expected /Anim:StateMachine \"death\" fired, got not fired"},
    {"expect animator Manager walk true", "/Manager has no StateMachine"},
    {"expect animator Anim walk perhaps", "expected true or false, not \"perhaps\""},
    {"expect playing Manager true",
     "expected /Manager:SoundSource (\"roar\") playing true, got false"},
    {"expect playing Panel true", "/Panel has no SoundSource"},
    {"expect playing Manager", "expected `expect playing PATH true|false`"},
    {"expect playing Manager loud", "expected true or false, not \"loud\""},
    {"expect static ScriptTest.process_value == 1",
     "expected ScriptTest.process_value == 1, got 0"},
    {"expect static Nothing == 1",
     "no process-wide value is registered as \"Nothing\" (write Class.member when two "
     "classes have the member)"},
};

// Makes a separate test of each row, so a new row in kBadLines runs without further changes.
INSTANTIATE_TEST_SUITE_P(Cases, BadScriptLine, ::testing::ValuesIn(kBadLines));

// The log and sound expectations look only at what came since the previous one, and say what
// did come when what they wanted did not.
TEST_F(ScriptRunner, ALogOrSoundExpectationThatFailsSaysWhatCameInstead) {
    // Unlike BadLine, a case here is a whole script with its own load, and the output is complete
    // with file name, line number and newline.
    struct Case {
        const char* script;
        const char* output;
    };
    const Case cases[] = {
        {"load Runner\ncall Manager Say one\nexpect log \"one\"\ncall Manager Say two\n"
         "call Manager Say three\nexpect log \"four\"\n",
         "t.hunt:6: expected a log line containing \"four\", got 2 other lines, the last "
         "\"probe says three\"\n"},
        {"load Runner\ncall Manager Say one\ncall Manager Say two\nexpect nolog \"says\"\n",
         "t.hunt:4: expected no log line containing \"says\", got \"probe says one\"\n"},
        {"load Runner\ncall Manager Fire death\nexpect animator Anim death notfired\n",
         "t.hunt:3: expected /Anim:StateMachine \"death\" not fired, got fired\n"},
        {"load Runner\ncall Manager:SoundSource play\nexpect sound \"roar\"\n"
         "call Manager:SoundSource play\ncall Manager:SoundSource play\nexpect sound \"bell\"\n",
         "t.hunt:6: expected sound \"bell\", got \"roar\", \"roar\"\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(run(c.script), c.output) << c.script;
}

TEST_F(ScriptRunner, AFileStopsAtItsFrameBudget) {
    // The first script adds up to exactly 100: 1 frame for the load, 40 stepped, 30 for the wait
    // of 0.5 seconds and 29 stepped.
    options.max_frames = 100;
    // The load runs the frame that builds the scene, and counts it.
    EXPECT_EQ(run("load Runner\nstep 40\nwait 0.5\nstep 29\n"), "") << "exactly the budget";
    EXPECT_EQ(run("load Runner\nstep 40\nwait 0.5\nstep 30\nexpect scene X\n"),
              "t.hunt:4: the file would run more than 100 frames in all\n");
}

TEST_F(ScriptRunner, AFailingExpectEndsTheFileAndTheNextFileStillRuns) {
    // The third line would fail as well, so any message about it would mean the script went on
    // after its first failure.
    test_support::write_file(temp / "a.hunt", "load Runner\nexpect scene Other\nexpect scene Y\n");
    test_support::write_file(temp / "b.hunt", "load Runner\nexpect scene Runner\n");
    std::ostringstream out;
    // c.hunt is never written, which makes it the unreadable file. The good script stands between
    // the two failing ones, so it has to run after a failure and still be counted as passed.
    const int status =
        app::run_scripts({temp / "a.hunt", temp / "b.hunt", temp / "c.hunt"}, options, out);
    EXPECT_EQ(status, 1);
    const std::string text = out.str();
    // Searched for, not compared whole, so whatever is printed before the file name does not
    // matter.
    EXPECT_NE(text.find("a.hunt:2: expected scene \"Other\", got \"Runner\"\n"), std::string::npos)
        << text;
    EXPECT_EQ(text.find("a.hunt:3"), std::string::npos) << text;
    // The line number is 0 because the failure belongs to the file and not to one of its lines.
    EXPECT_NE(text.find("c.hunt:0: cannot be read: No such file or directory\n"), std::string::npos)
        << text;
    EXPECT_TRUE(text.ends_with("1 passed, 2 failed\n")) << text;

    std::ostringstream quiet;
    EXPECT_EQ(app::run_scripts({temp / "b.hunt"}, options, quiet), 0);
    // With nothing failed the status is 0 and the tally is the whole output.
    EXPECT_EQ(quiet.str(), "1 passed, 0 failed\n");
}

// A text editor may begin the file with a byte-order mark; the first command is still a command.
TEST_F(ScriptRunner, AByteOrderMarkBeforeTheFirstCommandIsSkipped) {
    // The three escapes are the UTF-8 byte-order mark. The last one ends at the "l" of load
    // because that is no hexadecimal digit; a command starting with a to f would be swallowed by
    // the escape, and the literal would have to be split there.
    test_support::write_file(temp / "marked.hunt",
                             "\xEF\xBB\xBFload Runner\nexpect scene Runner\n");
    std::ostringstream out;
    EXPECT_EQ(app::run_scripts({temp / "marked.hunt"}, options, out), 0) << out.str();
}

TEST_F(ScriptRunner, EachFileStartsWithAFreshWorldStoreAndProcessValues) {
    // Leaves something behind in three places: the process-wide value, a flushed key in the store
    // and a played sound.
    EXPECT_EQ(run("load Runner\ncall Manager Remember 5\nprefs set Level int 9\nprefs flush\n"
                  "call Manager:SoundSource play\nstep 10\n"),
              "");
    // Still 5 once the script is over, so the value really was left for the next script to clear.
    EXPECT_EQ(g_process_value, 5);
    EXPECT_EQ(run("expect prefs Level int == 0\nexpect sound \"roar\"\n"),
              "t.hunt:2: expected sound \"roar\", got none\n");
    // The second script never touches this value, so the 0 can only come from reset_value.
    EXPECT_EQ(g_process_value, 0);
}

TEST_F(ScriptRunner, AStoreFileIsCopiedNotWritten) {
    {
        // The block destroys this PrefsFile before the script opens the same file.
        auto opening = host::PrefsFile::open(temp / "given.db");
        ASSERT_TRUE(opening.prefs) << opening.error;
        opening.prefs->set_int("Level", 4);
        ASSERT_TRUE(opening.prefs->save());
    }
    // The 8 is flushed to the script's own copy. `store fresh` then starts empty, so Level reads 0
    // there and neither 4 nor 8.
    EXPECT_EQ(
        run("store given.db\nexpect prefs Level int == 4\nprefs set Level int 8\nprefs flush\n"
            "store fresh\nexpect prefs Level int == 0\n"),
        "");
    // Opened again from disk, because only the file itself can show whether the script's flush
    // reached it.
    auto reopened = host::PrefsFile::open(temp / "given.db");
    ASSERT_TRUE(reopened.prefs);
    EXPECT_EQ(reopened.prefs->get_int("Level"), 4);
}

TEST_F(ScriptRunner, VerbosePrintsTheHostLogAsItHappens) {
    options.verbose = true;
    std::ostringstream out;
    // Calls run_script_text directly: run() expects a passing script to print nothing, and a
    // verbose one prints the log even when it passes.
    EXPECT_TRUE(app::run_script_text("load Runner\ncall Manager Say hi\n", "t.hunt", temp.path(),
                                     options, out));
    EXPECT_NE(out.str().find("probe says hi\n"), std::string::npos) << out.str();
}

TEST_F(ScriptRunner, ABrokenSceneFailsTheLoadWithTheSceneFilesMessage) {
    // The scene is valid JSON, but its component type is not registered, so the failure comes from
    // building the scene and not from finding or parsing the file.
    test_support::write_file(temp / "scenes" / "Broken.json",
                             R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
    const std::string out = run("load Runner\nload Broken\n");
    // Two searches, because the text between these parts is left open: first the script's line and
    // the scene's name, then the scene file's own message with the object, the component and the
    // reason.
    EXPECT_NE(out.find("t.hunt:2: cannot load \"Broken\": "), std::string::npos) << out;
    EXPECT_NE(out.find("Broken.json: /A: Nope: unknown component type"), std::string::npos) << out;
}

}  // namespace
