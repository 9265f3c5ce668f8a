// Scene files: what loads, what a bad file is told, and that no bad file runs.
#include "host/scene/scene_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/core/log.h"
#include "host/core/reflect.h"
#include "host/core/world.h"
#include "host/scene/scene_loader.h"
#include "support/temp_dir.h"

namespace {

// The values have a gap, 0, 1 and then 5, so a number is told apart from a position in the list:
// "stag" has to load as 5 and not as 2, and the number 3 has to be refused because no entry
// carries it.
enum class Beast { deer = 0, bear = 1, stag = 5 };

}  // namespace

// This specialization has to stand outside the unnamed namespace, since a member template of host
// can only be specialized from a namespace that encloses host. That is why the unnamed namespace
// is closed above and opened again below.
template <>
struct host::EnumNames<Beast> {
    // Messages print this name and then the entry names in the order of the table, as in "(Beast:
    // deer, bear, stag)", so renaming or reordering them changes the texts the bad cases expect.
    static constexpr std::string_view type_name = "Beast";
    static constexpr std::pair<int, std::string_view> entries[] = {
        {0, "deer"}, {1, "bear"}, {5, "stag"}};
};

namespace {

// Holds one field for each kind of value the loader is tested on, and one operation for each
// argument form a binding is tested on: none, an int and a bool. The initial values differ from
// most values the tests load, so a field the loader skipped shows up as a failure.
class Probe : public host::Component {
public:
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string label;
    host::Vec3 offset{0};
    host::Color tint;
    Beast kind = Beast::deer;
    // A reference to an object is written as a path alone. The component reference below also
    // starts from a path, but the object it reaches must carry exactly one fitting component, or
    // the text must pick one by type, as in "A:TestPad".
    host::Ref<host::GameObject> target;
    host::Ref<Probe> partner;
    std::vector<host::Ref<host::GameObject>> items;
    host::SoundClip sound;
    host::Sprite icon;

    void Bump() { ++count; }
    void Add(int n) { count += n; }
    void SetFlag(bool on) { flag = on; }
};

// Registration happens while this namespace-scope object is initialized, before a test body runs.
// Files know the type by the string given here and not by its C++ name, so "A:Probe" is an unknown
// type. The operations are listed in messages in the order they are added here, "Bump, Add,
// SetFlag".
const auto reflect_probe = host::Reflect<Probe>("TestProbe")
                               .field("flag", &Probe::flag)
                               .field("count", &Probe::count)
                               .field("speed", &Probe::speed)
                               .field("label", &Probe::label)
                               .field("offset", &Probe::offset)
                               .field("tint", &Probe::tint)
                               .field("kind", &Probe::kind)
                               .field("target", &Probe::target)
                               .field("partner", &Probe::partner)
                               .field("items", &Probe::items)
                               .field("sound", &Probe::sound)
                               .field("icon", &Probe::icon)
                               .op("Bump", &Probe::Bump)
                               .op("Add", &Probe::Add)
                               .op("SetFlag", &Probe::SetFlag);

// Rules of every kind, and a custom check that needs the required reference.
class Needy : public host::Component {
public:
    host::Ref<Probe> game;
    std::vector<host::Ref<host::GameObject>> panels;
    host::Ref<host::GameObject> dialogue;
    std::vector<host::Ref<host::GameObject>> hidden;
};

// A rule such as required() or starts_inactive() applies to the field named just before it, so
// moving a line here moves the rule to another field. min_size(3) counts entries, and required()
// on a list also demands that no entry is empty.
const auto reflect_needy = host::Reflect<Needy>("TestNeedy")
                               .field("game", &Needy::game)
                               .required()
                               .field("panels", &Needy::panels)
                               .required()
                               .min_size(3)
                               .field("dialogue", &Needy::dialogue)
                               .starts_inactive()
                               .field("hidden", &Needy::hidden)
                               .starts_inactive()
                               .check([](const Needy& n, host::CheckReport& report) {
                                   // dialogue is not a required field, so it may be unset when the
                                   // check runs and has to be tested before its children are
                                   // counted. The bound is 2 because the message sits at index 1:
                                   // an object with the single child 0 has no child 1.
                                   if (n.dialogue && n.dialogue->child_count() < 2) {
                                       // The report holds only the text of the complaint. The
                                       // place is put in front of it by the caller, which gives
                                       // "/A: TestNeedy: dialogue needs at least 2 children".
                                       report.push_back(
                                           "dialogue needs at least 2 children (the message is "
                                           "child 1), has " +
                                           std::to_string(n.dialogue->child_count()));
                                   }
                               });

// An interface a reference may name, and the registered type that answers for it.
class Face : public host::Component {
public:
    virtual int answer() const = 0;
};
class FaceMaker : public Face {
public:
    int answer() const override { return 42; }
};
// answers_for is what lets a reference to Face accept this type. Face has no registration and so
// no name of its own, which is why messages about such a reference speak of "TestFaceMaker".
const auto reflect_face_maker = host::Reflect<FaceMaker>("TestFaceMaker").answers_for<Face>();
class FaceReader : public host::Component {
public:
    host::Ref<Face> face;
};
const auto reflect_face_reader =
    host::Reflect<FaceReader>("TestFaceReader").field("face", &FaceReader::face);

class Pad : public host::Component {
public:
    // The entries keep the order of the file, and a problem names its entry by index from 0, as in
    // "TestPad.on_press: entry 0".
    std::vector<host::Binding> on_press;
};

const auto reflect_pad = host::Reflect<Pad>("TestPad").field("on_press", &Pad::on_press);

// The result of one load. The scene is built on the fixture's world, so a Loaded must not outlive
// the fixture; as a local of a test body it is destroyed first.
struct Loaded {
    std::unique_ptr<host::Scene> scene;
    host::SceneProblems problems;
    // Gives an empty text when there are no problems, so a test that searches it for a message
    // fails its expectation instead of calling front() on an empty list.
    std::string first() const { return problems.empty() ? "" : problems.front().text(); }
};

// Builds scenes straight from text, with no scene file on disk. Each load makes a fresh scene on
// the same world and gathers the problems beside it; a test then checks either that the problems
// are empty and the scene is right, or what the first problem says.
class SceneFileTest : public ::testing::Test {
protected:
    // The default prefab folder does not exist, so a prefab can only come from the "prefabs" block
    // of the text itself. The path also appears in the expected message of the "unknown prefab"
    // case, so the two must change together.
    Loaded load(const std::string& json, const std::filesystem::path& prefabs = "/nonexistent") {
        Loaded out;
        out.scene = std::make_unique<host::Scene>(world, "Test");
        // The second argument is only a label here: no such file is opened, but problem texts
        // begin with it, and many expected messages contain it.
        host::SceneFiles::build_text(json, "scenes/Test.json", prefabs, *out.scene, out.problems);
        return out;
    }
    host::World world;
};

TEST_F(SceneFileTest, ObjectsComponentsValuesAndReferencesLoad) {
    // The references use each form of path: "./Child" starts at the object that holds the field,
    // "Root/Child" and "/Other" start at the roots, and "../Root/Child" climbs from Other to the
    // roots and descends again. "Other" is named by Root before it appears in the text, so
    // references can only be resolved once the objects exist.
    auto loaded = load(R"({
      "sky": "JungleSky",
      "assets": {"clips": {"roar": 2.5}},
      "objects": [
        {"name": "Root", "tag": "Flesh", "layer": 14, "active": true,
         "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
         "components": [{"type": "TestProbe", "fields": {
            "flag": true, "count": 7, "speed": 2, "label": "hi", "offset": [1, 0, -1],
            "tint": "#FF000080", "kind": "stag", "target": "./Child", "partner": "Other",
            "items": ["Root/Child", "/Other", null], "sound": "roar", "icon": "Gun"}}],
         "children": [{"name": "Child", "active": false}]},
        {"name": "Other", "components": [{"type": "TestProbe", "enabled": false,
                                          "fields": {"kind": 1, "target": "../Root/Child"}}]}
      ]})");
    // This has to be an ASSERT, because the lines below follow pointers that are only good after a
    // complete load. The first problem is printed to show why the load failed.
    ASSERT_TRUE(loaded.problems.empty()) << loaded.first();
    host::Scene& scene = *loaded.scene;
    EXPECT_EQ(scene.sky(), "JungleSky");
    EXPECT_FLOAT_EQ(scene.clip_length("roar"), 2.5f);
    host::GameObject* root = scene.find_including_inactive("Root");
    host::GameObject* other = scene.find_including_inactive("Other");
    ASSERT_TRUE(root && other);
    EXPECT_EQ(root->tag(), "Flesh");
    EXPECT_EQ(root->layer(), 14);
    EXPECT_FALSE(root->child(0).active_self());
    EXPECT_EQ(root->transform().local_position(), host::Vec3(1, 2, 3));
    EXPECT_NEAR(root->transform().local_euler_angles().y, 90, 1e-3);
    EXPECT_EQ(root->transform().local_scale(), host::Vec3(2));

    Probe* p = root->get<Probe>();
    Probe* q = other->get<Probe>();
    ASSERT_TRUE(p && q);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, 7);
    EXPECT_FLOAT_EQ(p->speed, 2);
    EXPECT_EQ(p->label, "hi");
    EXPECT_EQ(p->offset, host::Vec3(1, 0, -1));
    EXPECT_FLOAT_EQ(p->tint.r, 1);
    // The last two digits of "#FF000080" are the alpha: hex 80 is 128, and 128 / 255 is about
    // 0.502. The tolerance allows for rounding in the float.
    EXPECT_NEAR(p->tint.a, 128 / 255.f, 1e-6);
    EXPECT_EQ(p->kind, Beast::stag);
    EXPECT_EQ(p->target.get(), &root->child(0));
    // The file gives only the path "Other", so the reference has to find the one TestProbe on that
    // object. It is also found although that component is disabled.
    EXPECT_EQ(p->partner.get(), q);
    ASSERT_EQ(p->items.size(), 3u);
    EXPECT_EQ(p->items[0].get(), &root->child(0));
    EXPECT_EQ(p->items[1].get(), other);
    // A null in the list keeps its place as an empty reference, so the list has three entries and
    // the later indices do not shift.
    EXPECT_FALSE(p->items[2]);
    EXPECT_EQ(p->sound.name, "roar");
    EXPECT_EQ(p->icon.name, "Gun");
    EXPECT_FALSE(q->enabled());
    // The file gives the number 1 here, while the other object gives the name "stag"; an enum
    // field takes either form.
    EXPECT_EQ(q->kind, Beast::bear);
    EXPECT_EQ(q->target.get(), &root->child(0));
}

TEST_F(SceneFileTest, PrefabsExpandWithOverridesAndRelativeReferencesStayInside) {
    // The raw string needs its own delimiter J, because the name "Deer (1)" contains a closing
    // parenthesis followed by a quote, which would end a plain raw string there. In the overrides,
    // "TestProbe" means the component on the root of the instance, and "Body:TestProbe" the one on
    // its child Body.
    auto loaded = load(R"J({
      "prefabs": {
        "Deer": {"name": "Deer", "tag": "Flesh",
                 "components": [{"type": "TestProbe", "fields": {"count": 1, "target": "./Body"}}],
                 "children": [{"name": "Body", "components": [{"type": "TestProbe",
                                                               "fields": {"label": "body"}}]}]},
        "Herd": {"name": "Herd", "children": [{"prefab": "Deer", "name": "Lead"}]}
      },
      "objects": [
        {"prefab": "Deer", "name": "Deer (1)", "transform": {"position": [5, 0, 0]},
         "overrides": {"TestProbe": {"fields": {"count": 2}},
                       "Body:TestProbe": {"enabled": false, "fields": {"label": "changed"}}}},
        {"prefab": "Deer", "active": false, "children": [{"name": "Extra"}]},
        {"prefab": "Herd", "overrides": {"Lead:TestProbe": {"fields": {"count": 9}}}}
      ]})J");
    ASSERT_TRUE(loaded.problems.empty()) << loaded.first();
    const auto& roots = loaded.scene->roots();
    ASSERT_EQ(roots.size(), 3u);
    host::GameObject& first = *roots[0];
    EXPECT_EQ(first.name(), "Deer (1)");
    EXPECT_EQ(first.tag(), "Flesh");
    EXPECT_EQ(first.transform().local_position().x, 5);
    EXPECT_EQ(first.get<Probe>()->count, 2);
    // The override changed only count, so target still has the prefab's "./Body". It must lead to
    // the Body of this very instance, and the same check on the second instance shows that the two
    // do not share a child.
    EXPECT_EQ(first.get<Probe>()->target.get(), &first.child(0));
    EXPECT_EQ(first.child(0).get<Probe>()->label, "changed");
    EXPECT_FALSE(first.child(0).get<Probe>()->enabled());

    host::GameObject& second = *roots[1];
    // An instance without a name of its own takes the name written in the prefab.
    EXPECT_EQ(second.name(), "Deer");
    EXPECT_FALSE(second.active_self());
    // The first instance raised its count to 2, and this one still reads 1: an override touches
    // its own instance and leaves the shared definition as it was.
    EXPECT_EQ(second.get<Probe>()->count, 1);
    EXPECT_EQ(second.get<Probe>()->target.get(), &second.child(0));
    // Children given by the instance come after those of the prefab, so Body stays child 0 and
    // Extra becomes child 1. Code that finds prefab children by index depends on this.
    ASSERT_EQ(second.child_count(), 2u);
    EXPECT_EQ(second.child(1).name(), "Extra");
    EXPECT_EQ(second.child(0).get<Probe>()->label, "body");

    EXPECT_EQ(roots[2]->child(0).name(), "Lead");
    // The override path reaches through a nested prefab: Lead is itself an instance of Deer inside
    // Herd, and the outermost value 9 wins over the 1 in Deer.
    EXPECT_EQ(roots[2]->child(0).get<Probe>()->count, 9);
}

TEST_F(SceneFileTest, BindingsResolveAgainstTheRegistryAndRun) {
    // The three bindings name their target in three ways: "path:Type", a bare path where the
    // component is found by its operation, and an object with separate keys. All of them lead to
    // the same TestProbe.
    auto loaded = load(R"({"objects": [
        {"name": "Target", "components": [{"type": "TestProbe"}]},
        {"name": "Pad", "components": [{"type": "TestPad", "fields": {"on_press": [
            {"target": "Target:TestProbe", "op": "Add", "arg": 3},
            {"target": "Target", "op": "Bump"},
            {"target": {"object": "Target", "component": "TestProbe"}, "op": "SetFlag", "arg": true}
        ]}}]}]})");
    ASSERT_TRUE(loaded.problems.empty()) << loaded.first();
    Pad* pad = loaded.scene->roots()[1]->get<Pad>();
    ASSERT_EQ(pad->on_press.size(), 3u);
    for (const host::Binding& b : pad->on_press) EXPECT_TRUE(b.run());
    Probe* target = loaded.scene->roots()[0]->get<Probe>();
    // The count starts at 0, Add brings 3 and Bump brings 1. Any other total means that a binding
    // ran twice, not at all or with the wrong argument.
    EXPECT_EQ(target->count, 4);
    EXPECT_TRUE(target->flag);
}

// The members are plain pointers to string literals, which live as long as the program, so gtest
// may copy the cases freely.
struct BadCase {
    const char* what;
    const char* json;
    const char* message;  // the first problem's full text contains this
};

// Shown in test names and failures instead of the raw bytes of the case.
void PrintTo(const BadCase& c, std::ostream* out) { *out << c.what; }

class BadSceneFile : public SceneFileTest, public ::testing::WithParamInterface<BadCase> {};

// Only the first problem is compared, and only for containing the message. A case must therefore
// be sound in everything that would be reported earlier: those about TestNeedy.dialogue, for
// example, still fill game and three panels.
TEST_P(BadSceneFile, IsRefusedWithAMessageNamingThePlace) {
    const BadCase& c = GetParam();
    auto loaded = load(c.json);
    ASSERT_FALSE(loaded.problems.empty()) << c.what << " loaded without a problem";
    EXPECT_NE(loaded.first().find(c.message), std::string::npos)
        << c.what << "\n  got:      " << loaded.first() << "\n  expected: " << c.message;
}

// Joins string literals at compile time, so the argument must itself be a literal. It may hold
// several components, with the commas between them inside the literal. They all land on the one
// root object "A", which is why the messages of these cases speak of /A.
#define OBJ(components) R"({"objects": [{"name": "A", "components": [)" components "]}]}"

// Some numbers sit just past a limit. The syntax case has 13 characters, so the parser runs out at
// column 14. 3000000000 is above the largest 32-bit int, 2147483647. 1e308 and -1e39 fit a double
// but not a float, which ends near 3.4e38. In "../.." the first step leads from A to the roots and
// the second goes above them. In the last case the place is /Q, because the instance's name
// replaces that of the prefab.
const BadCase kBadCases[] = {
    {"syntax", R"({"objects": [)", "scenes/Test.json: parse error at line 1, column 14"},
    {"not an object", "[]", "scenes/Test.json: a scene file holds one JSON object, not a list"},
    {"unknown top key", R"({"objets": []})", "unknown key \"objets\" (did you mean \"objects\"?"},
    {"unknown object key", R"({"objects": [{"name": "A", "colour": 1}]})",
     "scenes/Test.json: /A: the object has an unknown key \"colour\""},
    {"components not a list", R"({"objects": [{"name": "A", "components": {}}]})",
     "/A: \"components\" expects a list, got an object"},
    {"children not a list in an instance",
     R"({"prefabs": {"P": {"name": "P"}}, "objects": [{"prefab": "P", "children": 1}]})",
     "/P: \"children\" expects a list, got the number 1"},
    {"object without a name", R"({"objects": [{"tag": "x"}]})", "an object needs a \"name\""},
    {"wrong tag type", R"({"objects": [{"name": "A", "tag": 3}]})",
     "/A: tag: expects a text, got the number 3"},
    {"layer out of range", R"({"objects": [{"name": "A", "layer": 40}]})",
     "/A: layer: expects a layer number from 0 to 31"},
    {"bad position", R"({"objects": [{"name": "A", "transform": {"position": [1, 2]}}]})",
     "/A: transform.position: expects [x, y, z]"},
    {"position out of range",
     R"({"objects": [{"name": "A", "transform": {"position": [1e308, 0, 0]}}]})",
     "/A: transform.position: expects [x, y, z], got a list whose x (the number 1e+308) does not "
     "fit a float"},
    {"rotation with a text",
     R"({"objects": [{"name": "A", "transform": {"rotation": [0, "a", 0]}}]})",
     "/A: transform.rotation: expects Euler angles in degrees [pitch, yaw, roll], got a list "
     "whose yaw (the text \"a\") is not a number"},
    {"unknown type", OBJ(R"({"type": "TestProbee"})"),
     "/A: TestProbee: unknown component type (did you mean \"TestProbe\"?)"},
    {"unknown field", OBJ(R"({"type": "TestProbe", "fields": {"cont": 1}})"),
     "/A: TestProbe.cont: unknown field (did you mean \"count\"?)"},
    {"bool as text", OBJ(R"({"type": "TestProbe", "fields": {"flag": "yes"}})"),
     "/A: TestProbe.flag: expects true or false, got the text \"yes\""},
    {"fraction for int", OBJ(R"({"type": "TestProbe", "fields": {"count": 1.5}})"),
     "TestProbe.count: expects a whole number, got the number 1.5"},
    {"int too large", OBJ(R"({"type": "TestProbe", "fields": {"count": 3000000000}})"),
     "TestProbe.count: expects a whole number that fits an int"},
    {"float as text", OBJ(R"({"type": "TestProbe", "fields": {"speed": "fast"}})"),
     "TestProbe.speed: expects a number, got the text \"fast\""},
    {"float too large", OBJ(R"({"type": "TestProbe", "fields": {"speed": 1e300}})"),
     "TestProbe.speed: expects a number that fits a float"},
    {"short vector", OBJ(R"({"type": "TestProbe", "fields": {"offset": [1, 2]}})"),
     "TestProbe.offset: expects [x, y, z], got a list"},
    {"vector out of range", OBJ(R"({"type": "TestProbe", "fields": {"offset": [0, 0, -1e39]}})"),
     "TestProbe.offset: expects [x, y, z], got a list whose z (the number -1e+39) does not fit a "
     "float"},
    {"bad colour", OBJ(R"({"type": "TestProbe", "fields": {"tint": "#GG0000"}})"),
     "TestProbe.tint: expects a colour"},
    {"unknown enum name", OBJ(R"({"type": "TestProbe", "fields": {"kind": "wolf"}})"),
     "TestProbe.kind: unknown value the text \"wolf\" (Beast: deer, bear, stag)"},
    {"unknown enum number", OBJ(R"({"type": "TestProbe", "fields": {"kind": 3}})"),
     "TestProbe.kind: expects one of the names or numbers of (Beast: deer, bear, stag)"},
    {"unresolved root", OBJ(R"({"type": "TestProbe", "fields": {"target": "Nowhere"}})"),
     "/A: TestProbe.target: \"Nowhere\": no root object is named \"Nowhere\""},
    {"unresolved child", OBJ(R"({"type": "TestProbe", "fields": {"target": "A/B"}})"),
     "TestProbe.target: \"A/B\": /A has no child named \"B\""},
    {"above the roots", OBJ(R"({"type": "TestProbe", "fields": {"target": "../.."}})"),
     "the path goes above the scene's root objects"},
    {"ambiguous path",
     R"({"objects": [{"name": "A", "components": [{"type": "TestProbe", "fields": {"target": "./B"}}],
                      "children": [{"name": "B"}, {"name": "B"}]}]})",
     "TestProbe.target: \"./B\": /A has 2 children named \"B\", so the path is ambiguous"},
    {"reference of a wrong kind", OBJ(R"({"type": "TestProbe", "fields": {"target": 5}})"),
     "TestProbe.target: expects a reference"},
    {"component missing on the object", OBJ(R"({"type": "TestNeedy", "fields": {"game": "A"}})"),
     "TestNeedy.game: /A has no TestProbe"},
    {"interface missing on the object",
     OBJ(R"({"type": "TestFaceReader", "fields": {"face": "A"}})"),
     "TestFaceReader.face: /A has no TestFaceMaker"},
    {"component that does not answer for the interface",
     OBJ(R"({"type": "TestPad"}, {"type": "TestFaceReader", "fields": {"face": "A:TestPad"}})"),
     "TestFaceReader.face: the TestPad on /A is not a TestFaceMaker"},
    {"component of another type",
     OBJ(R"({"type": "TestProbe"}, {"type": "TestPad"}, {"type": "TestProbe", "fields": {"partner": "A:TestPad"}})"),
     "TestProbe.partner: the TestPad on /A is not a TestProbe"},
    {"two fitting components",
     OBJ(R"({"type": "TestProbe"}, {"type": "TestProbe", "fields": {"partner": "."}})"),
     "/A has 2 components that are a TestProbe; name one with \"path:Type\""},
    {"unknown type in a reference",
     OBJ(R"({"type": "TestProbe", "fields": {"partner": "A:Probe"}})"),
     "unknown component type \"Probe\""},
    {"bad list entry", OBJ(R"({"type": "TestProbe", "fields": {"items": [null, "Nope"]}})"),
     "TestProbe.items: entry 1: \"Nope\": no root object is named \"Nope\""},
    {"clip not in the table", OBJ(R"({"type": "TestProbe", "fields": {"sound": "roar"}})"),
     "TestProbe.sound: clip \"roar\" is not in the scene's clip table"},
    {"asset named by a path", OBJ(R"({"type": "TestProbe", "fields": {"icon": "../etc/passwd"}})"),
     "TestProbe.icon: the text \"../etc/passwd\" is not an asset name"},
    {"bad clip length", R"({"assets": {"clips": {"roar": 0}}})",
     "assets.clips.roar: expects the clip's length in seconds (> 0)"},
    {"required reference missing",
     OBJ(R"({"type": "TestProbe"}, {"type": "TestNeedy", "fields": {"panels": ["A", "A", "A"]}})"),
     "scenes/Test.json: /A: TestNeedy.game: is required but not set"},
    {"list shorter than needed",
     OBJ(R"({"type": "TestProbe"}, {"type": "TestNeedy", "fields": {"game": "A", "panels": ["A"]}})"),
     "/A: TestNeedy.panels: needs at least 3 entries, has 1"},
    {"empty entry in a required list",
     OBJ(R"({"type": "TestProbe"}, {"type": "TestNeedy", "fields": {"game": "A", "panels": ["A", null, "A"]}})"),
     "TestNeedy.panels: entry 1 is empty; every entry must be set"},
    {"must start inactive",
     R"({"objects": [{"name": "A", "components": [{"type": "TestProbe"},
         {"type": "TestNeedy", "fields": {"game": "A", "panels": ["A", "A", "A"], "dialogue": "D"}}]},
        {"name": "D", "children": [{"name": "0"}, {"name": "1"}]}]})",
     "/A: TestNeedy.dialogue: /D must start inactive (give it \"active\": false)"},
    {"list entry that must start inactive",
     R"({"objects": [{"name": "A", "components": [{"type": "TestProbe"},
         {"type": "TestNeedy", "fields": {"game": "A", "panels": ["A", "A", "A"], "hidden": ["H", "D"]}}]},
        {"name": "H", "active": false}, {"name": "D"}]})",
     "/A: TestNeedy.hidden: entry 1, /D must start inactive (give it \"active\": false)"},
    {"custom check",
     R"({"objects": [{"name": "A", "components": [{"type": "TestProbe"},
         {"type": "TestNeedy", "fields": {"game": "A", "panels": ["A", "A", "A"], "dialogue": "D"}}]},
        {"name": "D", "active": false, "children": [{"name": "0"}]}]})",
     "/A: TestNeedy: dialogue needs at least 2 children (the message is child 1), has 1"},
    {"unknown operation",
     OBJ(R"({"type": "TestProbe"}, {"type": "TestPad", "fields": {"on_press": [{"target": "A:TestProbe", "op": "Bmup"}]}})"),
     "TestPad.on_press: entry 0: TestProbe has no operation \"Bmup\" (did you mean \"Bump\"?); its "
     "operations: Bump, Add, SetFlag"},
    {"no component has the operation",
     OBJ(R"({"type": "TestPad", "fields": {"on_press": [{"target": "A", "op": "Bump"}]}})"),
     "no component on /A has an operation \"Bump\""},
    {"wrong argument type",
     OBJ(R"({"type": "TestProbe"}, {"type": "TestPad", "fields": {"on_press": [{"target": "A", "op": "SetFlag", "arg": 1}]}})"),
     "TestPad.on_press: entry 0: TestProbe.SetFlag takes a bool, got the number 1"},
    {"missing argument",
     OBJ(R"({"type": "TestProbe"}, {"type": "TestPad", "fields": {"on_press": [{"target": "A", "op": "Add"}]}})"),
     "TestProbe.Add takes an int; give it an \"arg\""},
    {"argument to an operation without one",
     OBJ(R"({"type": "TestProbe"}, {"type": "TestPad", "fields": {"on_press": [{"target": "A", "op": "Bump", "arg": true}]}})"),
     "TestProbe.Bump takes no argument, got true"},
    {"unknown prefab", R"({"objects": [{"prefab": "Wolf"}]})",
     "no prefab \"Wolf\": neither the scene's prefabs nor /nonexistent/Wolf.json has it"},
    {"prefab name that is a path", R"({"objects": [{"prefab": "../Wolf"}]})",
     "\"../Wolf\" is not a prefab name"},
    {"prefab that contains itself",
     R"({"prefabs": {"Loop": {"name": "L", "children": [{"prefab": "Loop"}]}},
                                        "objects": [{"prefab": "Loop"}]})",
     "/L: prefab \"Loop\" contains itself"},
    {"override matching nothing", R"({"prefabs": {"P": {"name": "P"}},
                                      "objects": [{"prefab": "P", "overrides": {"Leg:TestProbe": {}}}]})",
     "/P: override \"Leg:TestProbe\" matches no component of prefab \"P\""},
    {"problem inside a prefab",
     R"({"prefabs": {"P": {"name": "P", "components": [{"type": "TestProbe", "fields": {"flag": 1}}]}},
                                    "objects": [{"prefab": "P", "name": "Q"}]})",
     "/Q: TestProbe.flag: expects true or false, got the number 1 (in prefab \"P\")"},
};

// Without a name generator gtest numbers the cases by their position in the table, so an entry put
// in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Cases, BadSceneFile, ::testing::ValuesIn(kBadCases));

TEST_F(SceneFileTest, EveryProblemIsCollectedNotOnlyTheFirst) {
    auto loaded = load(R"({"objects": [{"name": "A", "components": [
        {"type": "Nope"}, {"type": "TestProbe", "fields": {"flag": 2, "count": "x"}}]}]})");
    // The three are the unknown type, the 2 for a bool and the text for an int. A bad component
    // must not hide its sibling, nor a bad field the one after it.
    EXPECT_EQ(loaded.problems.size(), 3u);
}

TEST_F(SceneFileTest, DeepNestingAndRunawayPrefabsAreStoppedNotCrashed) {
    // The text is well-formed JSON with 200 objects inside each other, past the limit of 128.
    // Every opening in the first loop is closed by one "]}" in the second, so it is the nesting
    // and not a syntax error that gets refused.
    std::string deep = R"({"objects": [)";
    for (int i = 0; i < 200; ++i) deep += R"({"name": "n", "children": [)";
    for (int i = 0; i < 200; ++i) deep += "]}";
    deep += "]}";
    EXPECT_NE(load(deep).first().find("objects nest deeper than 128 levels"), std::string::npos);

    // Each level holds ten of the one below: 10^7 objects if nothing stopped it.
    std::string prefabs = R"({"prefabs": {"P0": {"name": "x"})";
    // P1 to P7 each refer only to the level below, so no prefab contains itself and the rule
    // against loops does not apply. Only a running count of objects can stop this expansion, and
    // it has to do so during the work, not after it.
    for (int i = 1; i < 8; ++i) {
        prefabs += ", \"P" + std::to_string(i) + R"(": {"name": "x", "children": [)";
        for (int k = 0; k < 10; ++k)
            prefabs +=
                (k ? "," : "") + std::string(R"({"prefab": "P)") + std::to_string(i - 1) + "\"}";
        prefabs += "]}";
    }
    prefabs += R"(}, "objects": [{"prefab": "P7"}]})";
    EXPECT_NE(load(prefabs).first().find("the scene has more than 200000 objects"),
              std::string::npos);
}

// A file too big to be a scene is refused before it is parsed, so its document never fills
// memory; one just under the bound still loads.
TEST_F(SceneFileTest, AFileLargerThanTheBoundIsRefusedUnparsed) {
    const std::string head = R"({"objects": [{"name": "A", "tag": ")";
    const std::string tail = R"("}]})";
    // The padding brings the first text to exactly kMaxFileBytes, so a file of that size still
    // loads. The filler goes into the value of "tag", which keeps both texts valid JSON and leaves
    // their size as the only difference.
    const std::size_t fill = host::scene_file::kMaxFileBytes - head.size() - tail.size();
    EXPECT_EQ(load(head + std::string(fill, 'x') + tail).problems.size(), 0u);
    const Loaded big = load(head + std::string(fill + 1, 'x') + tail);
    // The byte count follows the constant, but "4 MB" is fixed text, so a change of the bound
    // means a change here too.
    EXPECT_EQ(big.first(), "scenes/Test.json: the file holds " +
                               std::to_string(host::scene_file::kMaxFileBytes + 1) +
                               " bytes, more than the 4 MB a scene or prefab file may hold");
}

// A small file whose prefabs fan out to a thousand bad entries each: the problems are listed up
// to a bound and counted past it, and the expansion itself is bounded, with a message that says so.
TEST_F(SceneFileTest, AFannedOutFileListsABoundedNumberOfProblemsAndCountsTheRest) {
    // Makes a Leaf prefab with bad_per_leaf components of an unregistered type and a Fan that
    // holds it leaves times. The text grows with the sum of the two numbers, the problems with
    // their product.
    const auto fan = [](int leaves, int bad_per_leaf) {
        std::string json = R"({"prefabs": {"Leaf": {"name": "L", "components": [)";
        for (int i = 0; i < bad_per_leaf; ++i)
            json += (i ? "," : "") + std::string(R"({"type": "Nope"})");
        json += R"(]}, "Fan": {"name": "F", "children": [)";
        for (int i = 0; i < leaves; ++i)
            json += (i ? "," : "") + std::string(R"({"prefab": "Leaf"})");
        return json + R"(]}}, "objects": [{"prefab": "Fan"}]})";
    };
    struct Case {
        int leaves, bad_per_leaf;
        // A 0 means that the total is not checked, since an expansion that is cut short has no
        // figure known in advance.
        std::size_t found;  // problems the records stand for
        bool expansion_stopped;
    };
    // The first row gives 10 x 50 = 500 problems. The second gives 500,000 component entries and
    // some 500 objects, still under the bound of 1,000,000. The third has 1,000,000 components
    // alone, and its objects push it over.
    const Case cases[] = {
        {10, 50, 500, false},         // under the bound: every problem listed
        {500, 1000, 500'000, false},  // listed up to the bound, the rest counted
        {1000, 1000, 0, true},        // past the bound of entries: stopped, and said so
    };
    for (const Case& c : cases) {
        const Loaded loaded = load(fan(c.leaves, c.bad_per_leaf));
        const std::string label = std::to_string(c.leaves) + " x " + std::to_string(c.bad_per_leaf);
        const std::size_t count = host::count_problems(loaded.problems);
        // The room for 2 beyond the bound is for records that are added after the list is full,
        // such as the closing summary.
        EXPECT_LE(loaded.problems.size(), host::scene_file::kMaxProblems + 2) << label;
        if (c.found) {
            EXPECT_EQ(count, c.found) << label;
        }
        if (count > host::scene_file::kMaxProblems) {
            const host::SceneProblem& last = loaded.problems.back();
            // Every record but the last stands for one problem, and the last stands for `more` of
            // them. With 1000 listed and one summary there are 1001 records, so 500,000 problems
            // give 500,000 - 1001 + 1 = 499,000.
            EXPECT_EQ(last.more, count - loaded.problems.size() + 1) << label;
            EXPECT_EQ(last.text(), "scenes/Test.json: and " + std::to_string(last.more) +
                                       " more problems (only the first 1000 are listed)")
                << label;
        }
        // The whole list is searched, because the notice may stand anywhere in it. It has to be a
        // record of its own even when the list is full, not just one more in the summary's count.
        bool said = false;
        for (const auto& p : loaded.problems) {
            said = said || p.message.find(
                               "expands to more than 1000000 object and component "
                               "entries") != std::string::npos;
        }
        EXPECT_EQ(said, c.expansion_stopped) << label;
    }
}

// --- scene files on disk, through the world ---------------------------------------

class SceneFolder : public ::testing::Test {
protected:
    // Creating the inner folder creates "scenes" as well, so tests can write to both places at
    // once.
    void SetUp() override { std::filesystem::create_directories(folder / "prefabs"); }
    void write(const std::string& relative, const std::string& text) {
        test_support::write_file(folder / relative, text);
    }
    // temp must be declared before folder, because members are initialized in the order of
    // declaration and folder is built from temp.
    test_support::TempDir temp;
    std::filesystem::path folder = temp / "scenes";
};

TEST_F(SceneFolder, TheWorldLoadsScenesByNameAndPrefabFilesAreShared) {
    write("Home.json", R"({"objects": [{"prefab": "Deer", "name": "D1"}, {"prefab": "Deer"}]})");
    write("prefabs/Deer.json", R"({"name": "Deer", "components": [{"type": "TestProbe"}]})");
    write("notes.txt", "not a scene");
    host::World world;
    host::SceneFiles files(folder);
    files.install(world);
    // Neither the text file nor prefabs/Deer.json may appear: a scene is a .json file directly in
    // the folder, and prefabs are not offered as scenes.
    EXPECT_EQ(files.names(), std::vector<std::string>{"Home"});
    ASSERT_TRUE(world.load_scene_now("Home")) << world.last_load_error();
    EXPECT_EQ(world.scene().name(), "Home");
    EXPECT_NE(world.scene().find("D1"), nullptr);
    EXPECT_NE(world.scene().find("Deer"), nullptr);
}

TEST_F(SceneFolder, ABrokenSceneIsNotLoadedAndTheOldSceneStays) {
    write("Good.json", R"({"objects": [{"name": "Keep", "components": [{"type": "TestProbe"}]}]})");
    write("Bad.json",
          R"({"objects": [{"name": "X", "components": [{"type": "Nope"}, {"type": "Nope2"}]}]})");
    host::World world;
    // The SceneFiles object is a temporary that is gone at the end of this statement, so whatever
    // install leaves in the world must not refer back to it.
    host::SceneFiles(folder).install(world);
    ASSERT_TRUE(world.load_scene_now("Good"));
    // The capture begins after the good load, so the lines it holds belong to the failing one.
    host::LogCapture log;
    EXPECT_FALSE(world.load_scene_now("Bad"));
    EXPECT_EQ(world.scene().name(), "Good");
    EXPECT_NE(world.scene().find("Keep"), nullptr);
    // The log gives the first problem in full and only counts the others: two unknown types make
    // "and 1 more". It also names the scene that stays.
    EXPECT_TRUE(
        log.contains("Bad.json: /X: Nope: unknown component type (and 1 more; `hunt check` "
                     "lists them); staying in \"Good\""))
        << (log.lines().empty() ? "" : log.lines().back());
    // The second way to load: load_scene is followed by a step of the world, and a failure there
    // must keep the old scene just as the immediate load does.
    world.load_scene("Bad");
    world.step();
    EXPECT_EQ(world.scene().name(), "Good");
}

TEST_F(SceneFolder, SceneNamesNeverReachOutsideTheFolder) {
    write("Home.json", R"({})");
    // The file really exists and would load, so "../Outside" is refused for its name and not
    // because nothing is there. The stream is a temporary, so the file is closed and written out
    // before the loads begin.
    std::ofstream(folder.parent_path() / "Outside.json") << "{}";
    host::World world;
    host::SceneFiles(folder).install(world);
    // The names cover a climb out of the folder, a name with its extension although Home.json is
    // present, an absolute path, an empty name, a space and a subfolder. has_scene and
    // load_scene_now are both asked, so that neither accepts a name the other refuses.
    for (const char* name : {"../Outside", "Home.json", "/etc/passwd", "", "Ho me", "prefabs/x"}) {
        EXPECT_FALSE(world.has_scene(name)) << name;
        EXPECT_FALSE(world.load_scene_now(name)) << name;
    }
    // Shows that the folder is in use; without this, a world that knew no scenes at all would pass
    // the loop above.
    EXPECT_TRUE(world.has_scene("Home"));
    std::filesystem::remove(folder.parent_path() / "Outside.json");
}

TEST_F(SceneFolder, ABrokenPrefabFileIsNamedInTheProblem) {
    write("S.json", R"({"objects": [{"prefab": "Bad"}]})");
    // The text stops after the colon, so the prefab cannot be parsed, while S.json itself is
    // valid.
    write("prefabs/Bad.json", R"({"name": )");
    host::World world;
    host::Scene scene(world, "S");
    host::SceneProblems problems;
    // Builds into a scene directly, without installing anything in the world, so the problems can
    // be read as records and not through the log.
    EXPECT_FALSE(host::SceneFiles(folder).build("S", scene, problems));
    ASSERT_FALSE(problems.empty());
    // The message must point to the prefab file, where the mistake is, and not to S.json, which
    // merely uses it.
    EXPECT_NE(problems[0].text().find("prefabs/Bad.json: parse error"), std::string::npos)
        << problems[0].text();
}

// Loads of an unchanged file reuse its parsed document; any edit, even one
// that keeps the file's size, is seen at the next load, for the scene file
// and for its prefabs alike.
TEST_F(SceneFolder, AnUnchangedFileIsParsedOnceAndAnEditedOneAfresh) {
    std::string error;
    const std::string text = R"({"objects": [{"name": "A"}]})";
    const auto first = host::scene_file::parse_kept("kept test", text, error);
    ASSERT_NE(first, nullptr) << error;
    // The same pointer comes back for the same key and text, which shows that the document was
    // reused and not just parsed again to an equal value.
    EXPECT_EQ(host::scene_file::parse_kept("kept test", text, error), first);
    // The new text differs in one letter and has the same length, so a comparison by size alone
    // would wrongly return the old document.
    const auto edited =
        host::scene_file::parse_kept("kept test", R"({"objects": [{"name": "B"}]})", error);
    ASSERT_NE(edited, nullptr) << error;
    EXPECT_NE(edited, first);
    EXPECT_EQ((*edited)["objects"][0]["name"], "B");
    // Broken text under a key that already has a good document must give null and an error, not
    // the document kept from before.
    EXPECT_EQ(host::scene_file::parse_kept("kept test", "{\"objects\": [", error), nullptr);
    EXPECT_NE(error.find("parse error"), std::string::npos) << error;

    host::World world;
    host::SceneFiles(folder).install(world);
    // Writes both files, loads the scene and returns the count on Deer, or -1 when Deer or its
    // probe is missing, so absence is not mistaken for a count of 0. It checks with EXPECT because
    // gtest's ASSERT macros cannot be used in a function that returns a value.
    auto count_after_load = [&](const char* scene, const char* prefab) {
        write("Home.json", scene);
        write("prefabs/Deer.json", prefab);
        EXPECT_TRUE(world.load_scene_now("Home")) << world.last_load_error();
        const host::GameObject* deer = world.scene().find("Deer");
        const Probe* probe = deer ? deer->get<Probe>() : nullptr;
        return probe ? probe->count : -1;
    };
    const char* scene = R"({"objects": [{"prefab": "Deer"}]})";
    const char* renamed = R"({"objects": [{"prefab": "Deer", "name": "Doe"}]})";
    EXPECT_EQ(
        count_after_load(
            scene,
            R"({"name": "Deer", "components": [{"type": "TestProbe", "fields": {"count": 1}}]})"),
        1);
    // Both files are written again with the same contents, so a reused document must give the same
    // result as the first load.
    EXPECT_EQ(
        count_after_load(
            scene,
            R"({"name": "Deer", "components": [{"type": "TestProbe", "fields": {"count": 1}}]})"),
        1);
    // Only the prefab changes here, from 1 to 2 at the same size, while the scene text stays as it
    // was. A loader that looked for changes in the scene file alone would still return 1.
    EXPECT_EQ(
        count_after_load(
            scene,
            R"({"name": "Deer", "components": [{"type": "TestProbe", "fields": {"count": 2}}]})"),
        2);
    // Now only the scene file changes. The instance is called Doe, so the search for Deer finds
    // nothing and the helper's result has no use here; the lines below look at the scene itself.
    count_after_load(
        renamed,
        R"({"name": "Deer", "components": [{"type": "TestProbe", "fields": {"count": 2}}]})");
    EXPECT_NE(world.scene().find("Doe"), nullptr);
    EXPECT_EQ(world.scene().find("Deer"), nullptr);
}

}  // namespace
