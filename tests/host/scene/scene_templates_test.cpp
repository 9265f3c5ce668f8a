// Scene templates: a load copied from a kept template gives the very scene a fresh load gives,
// and any change of the files, or any problem, makes the load fresh again.
#include "host/scene/scene_templates.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/core/reflect.h"
#include "host/core/world.h"
#include "host/scene/scene_files.h"
#include "host/scene/scene_loader.h"
#include "support/temp_dir.h"

namespace {

using host::scene_file::FileStamp;

// --- a scene, written down so two builds compare line by line ----------------------

// Exact bits, so a value copied with a rounding shows.
std::string exact(float v) {
    char text[32];
    // "%a" writes the float in hexadecimal, so no decimal rounding can make two different values
    // look alike: 0.5f gives "0x1p-1". The cast to double is exact for every float, and the
    // longest finite result of about 24 characters fits the 32 bytes. Negative zero keeps its
    // sign, and a NaN becomes text, which compares equal where the number itself would not.
    std::snprintf(text, sizeof text, "%a", static_cast<double>(v));
    return text;
}

// Turns a scene into lines of text in two walks: the first numbers objects and components in
// visiting order, the second writes them out. Pointers are written as those numbers, never as
// addresses, so two builds of one scene at different places in memory give the same lines. All the
// work happens in the constructor; afterwards only the finished lines are read.
class SceneDump {
public:
    explicit SceneDump(const host::Scene& scene) {
        // The numbering must be complete before any line is written, because a field may refer to
        // an object that comes later in the walk and would otherwise be reported as outside the
        // scene.
        scene.visit([&](host::GameObject& o) {
            // Since C++17 the right side of an assignment is evaluated first, so size() is read
            // before the new key goes in: the first object gets 0, the second 1. The component map
            // below counts the same way.
            object_index_[&o] = object_index_.size();
            for (const auto& c : o.components())
                component_index_[c.get()] = component_index_.size();
            return true;
        });
        lines_.push_back("sky " + scene.sky());
        // The comma operator runs add_object for its effect and then returns true, the same answer
        // the numbering walk gives.
        scene.visit([&](host::GameObject& o) { return add_object(o), true; });
    }
    const std::vector<std::string>& lines() const { return lines_; }

private:
    void add_object(const host::GameObject& o) {
        const host::Transform& t = o.transform();
        const host::Vec3 p = t.local_position(), s = t.local_scale();
        const host::Quat r = t.local_rotation();
        const std::string at = "/" + o.path();
        // The number tells apart objects that share a path, such as two siblings of one name. at()
        // throws if this walk meets an object that the numbering walk did not.
        lines_.push_back(at + " #" + std::to_string(object_index_.at(&o)) + " parent " +
                         (o.parent() ? object(o.parent()) : "none") + " tag " + o.tag() +
                         " layer " + std::to_string(o.layer()) + " active " +
                         std::to_string(o.active_self()) + std::to_string(o.active_in_hierarchy()) +
                         " children " + std::to_string(o.child_count()));
        lines_.push_back(at + " transform " + exact(p.x) + " " + exact(p.y) + " " + exact(p.z) +
                         " | " + exact(r.w) + " " + exact(r.x) + " " + exact(r.y) + " " +
                         exact(r.z) + " | " + exact(s.x) + " " + exact(s.y) + " " + exact(s.z));
        for (const auto& c : o.components()) {
            // A component whose class was never registered has no type here. It still gets its
            // "enabled" line, so a missing or extra one shows, but without a type there is no list
            // of fields to read.
            const host::ComponentType* type = host::Registry::instance().type_of(*c);
            const std::string name = type ? type->name : "unregistered";
            lines_.push_back(at + " " + name + " enabled " + std::to_string(c->enabled()));
            if (!type) continue;
            for (const host::FieldInfo& field : type->fields) {
                lines_.push_back(at + " " + name + "." + field.name + " = " + value(field.get(*c)));
            }
        }
    }
    // Looks the pointer up by address without following it. A reference that was left pointing
    // into another scene is not in the map, so it reads "an object outside the scene" and differs
    // from the "#3" or similar of the fresh build.
    std::string object(const host::GameObject* o) const {
        if (!o) return "none";
        auto it = object_index_.find(o);
        return it == object_index_.end() ? "an object outside the scene"
                                         : "#" + std::to_string(it->second);
    }
    std::string component(const host::Component* c) const {
        if (!c) return "none";
        auto it = component_index_.find(c);
        return it == component_index_.end() ? "a component outside the scene"
                                            : "component #" + std::to_string(it->second);
    }
    // Writes one field value by the type it holds. References go through object() and component()
    // so that they compare by position in the scene; numbers with a fraction go through exact().
    std::string value(const host::FieldValue& v) const {
        return std::visit(
            [&](const auto& x) -> std::string {
                using V = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<V, std::monostate>) {
                    return "unset";
                } else if constexpr (std::is_same_v<V, bool> || std::is_same_v<V, int>) {
                    return std::to_string(x);
                } else if constexpr (std::is_same_v<V, float>) {
                    return exact(x);
                } else if constexpr (std::is_same_v<V, std::string>) {
                    // The quotes keep an empty string, written as two quotes, distinct from a
                    // value that is unset.
                    return "\"" + x + "\"";
                } else if constexpr (std::is_same_v<V, host::Vec2>) {
                    return exact(x.x) + " " + exact(x.y);
                } else if constexpr (std::is_same_v<V, host::Vec3>) {
                    return exact(x.x) + " " + exact(x.y) + " " + exact(x.z);
                } else if constexpr (std::is_same_v<V, host::Color>) {
                    return exact(x.r) + " " + exact(x.g) + " " + exact(x.b) + " " + exact(x.a);
                } else if constexpr (std::is_same_v<V, host::GameObject*>) {
                    return object(x);
                } else if constexpr (std::is_same_v<V, host::Component*>) {
                    return component(x);
                } else if constexpr (std::is_same_v<V, host::FieldList>) {
                    std::string out = "[";
                    // Lists can hold any field value, references and further lists included, so
                    // each element goes through value() again. The integers 1 and 2 come out as
                    // "[1, 2, ]"; the trailing comma does no harm, since both dumps have it.
                    for (const host::FieldValue& e : x) out += value(e) + ", ";
                    return out + "]";
                } else {
                    // What remains is a call: a target component, an operation and one argument,
                    // which is a variant of its own. Target, operation and argument may each be
                    // absent and then read "none".
                    std::string arg = std::visit(
                        [](const auto& a) -> std::string {
                            using A = std::decay_t<decltype(a)>;
                            if constexpr (std::is_same_v<A, std::monostate>) return "none";
                            if constexpr (std::is_same_v<A, std::string>) return a;
                            if constexpr (std::is_same_v<A, float>) return exact(a);
                            if constexpr (std::is_same_v<A, bool> || std::is_same_v<A, int>) {
                                return std::to_string(a);
                            }
                        },
                        x.arg);
                    return "call " + component(x.target.get()) + " " +
                           (x.op ? x.op->name : "none") + "(" + arg + ")";
                }
            },
            v.value);
    }

    // Keyed by raw address, which is valid only while the dumped scene lives. Both maps serve the
    // constructor alone.
    std::unordered_map<const host::GameObject*, std::size_t> object_index_;
    std::unordered_map<const host::Component*, std::size_t> component_index_;
    std::vector<std::string> lines_;
};

void expect_same(const host::Scene& fresh, const host::Scene& copied,
                 const std::vector<std::string>& clips, const std::string& label) {
    // Compares two builds line by line and stops at the first difference, since one missing object
    // would shift every later line. A failed ASSERT leaves only this function; the calling test
    // goes on.
    const SceneDump a(fresh), b(copied);
    // Equal sizes are required first, because the loop below uses one index for both lists.
    ASSERT_EQ(a.lines().size(), b.lines().size()) << label;
    for (std::size_t i = 0; i < a.lines().size(); ++i) {
        ASSERT_EQ(a.lines()[i], b.lines()[i]) << label << ", line " << i;
    }
    // Clip lengths belong to the scene but are not part of the dump, so they are compared by name
    // here.
    for (const std::string& clip : clips) {
        EXPECT_EQ(fresh.clip_length(clip), copied.clip_length(clip)) << label << ", clip " << clip;
    }
}

// Gives the keys under "assets" / "clips" of a scene's JSON, or an empty list when either level is
// absent. Text that is not JSON makes parse() throw, which fails the test.
std::vector<std::string> clip_names(const std::string& text) {
    std::vector<std::string> out;
    const auto json = nlohmann::json::parse(text);
    // The document is const, and operator[] on a const JSON object must not be given a missing
    // key. Both levels are therefore checked before the loop indexes "clips".
    if (auto assets = json.find("assets"); assets != json.end() && assets->contains("clips")) {
        for (const auto& [name, length] : (*assets)["clips"].items()) out.push_back(name);
    }
    return out;
}

// Every scene of the game, from its file and from its text: the second load is copied from the
// first one's template and must be the first load, object by object and field by field.
TEST(SceneTemplate, EveryRealSceneCopiedFromItsTemplateIsTheFreshBuild) {
    const host::SceneFiles files(host::SceneFiles::default_folder());
    // With no scenes found the loop would run zero times and the test would pass without checking
    // anything.
    ASSERT_FALSE(files.names().empty());
    host::World world;
    for (const std::string& name : files.names()) {
        const std::string text = test_support::read_file(files.file_of(name));
        const std::vector<std::string> clips = clip_names(text);
        using Build = std::function<bool(host::Scene&, host::SceneProblems&)>;
        // The two ways to build share one signature, so the same checks run on both. The lambdas
        // hold references to this iteration's locals and are used only within it. The text has no
        // folder of its own, so that way also passes a file name and the prefab folder.
        const std::pair<const char*, Build> ways[] = {
            {"from its file",
             [&](host::Scene& s, host::SceneProblems& p) { return files.build(name, s, p); }},
            {"from its text", [&](host::Scene& s, host::SceneProblems& p) {
                 return host::SceneFiles::build_text(text, name + ".json",
                                                     files.folder() / "prefabs", s, p);
             }}};
        for (const auto& [way, build] : ways) {
            const std::string label = name + " " + way;
            // Templates outlive a single load, so without this the first build could be served by
            // one kept from an earlier way or test and would not be a fresh build to compare with.
            host::scene_file::forget_templates();
            host::Scene fresh(world, name), copied(world, name);
            host::SceneProblems problems;
            const std::uint64_t before = host::scene_file::template_loads();
            ASSERT_TRUE(build(fresh, problems)) << label << ": " << problems.front().text();
            // The counter of template loads is what tells the two kinds of load apart: it must
            // stand still for the fresh build and go up by exactly one for the copy.
            EXPECT_EQ(host::scene_file::template_loads(), before) << label;
            ASSERT_TRUE(build(copied, problems)) << label << ": " << problems.front().text();
            EXPECT_EQ(host::scene_file::template_loads(), before + 1) << label << " was not copied";
            expect_same(fresh, copied, clips, label);
        }
    }
}

// --- changes and problems ----------------------------------------------------------

class Tally : public host::Component {
public:
    // A small component that covers the kinds of field a copy treats differently: a plain number,
    // a reference to an object and a list of references to components.
    int count = 0;
    host::Ref<host::GameObject> peer;
    std::vector<host::Ref<host::Component>> watched;
};
// Registers the class under "TemplateTally", the name the JSON in the tests below must use; the
// C++ name does not appear there. Being at namespace scope, it is built before the tests run.
const host::Reflect<Tally> reflect_tally = host::Reflect<Tally>("TemplateTally")
                                               .field("count", &Tally::count)
                                               .field("peer", &Tally::peer)
                                               .field("watched", &Tally::watched);

class TemplateFolder : public ::testing::Test {
protected:
    // Templates are kept for the whole process, not per fixture, so each test starts by dropping
    // them. Creating "prefabs" also creates the scene folder above it.
    void SetUp() override {
        host::scene_file::forget_templates();
        std::filesystem::create_directories(folder / "prefabs");
    }
    void write(const std::string& relative, const std::string& text) {
        test_support::write_file(folder / relative, text);
    }
    // Loads "Home" into a fresh scene; whether it was copied, and the problems.
    struct Load {
        std::unique_ptr<host::Scene> scene;
        bool ok = false;
        bool copied = false;
        host::SceneProblems problems;
    };
    // Builds with a new SceneFiles and a new scene every time, so a copied result can only come
    // from what the process keeps between loads. Whether it was copied is read from the change of
    // the counter around the build. A failed build is returned, not asserted, because some tests
    // expect one.
    Load load() {
        Load out;
        out.scene = std::make_unique<host::Scene>(world, "Home");
        const std::uint64_t before = host::scene_file::template_loads();
        out.ok = host::SceneFiles(folder).build("Home", *out.scene, out.problems);
        out.copied = host::scene_file::template_loads() != before;
        return out;
    }
    // Gives -1 when the object or its Tally is missing, which no count written by these tests
    // equals. Inactive objects are searched too.
    int count_of(const Load& l, const char* object) {
        const host::GameObject* o = l.scene->find_including_inactive(object);
        const Tally* t = o ? o->get<Tally>() : nullptr;
        return t ? t->count : -1;
    }
    // Order matters: `folder` is computed from `temp`, and members are destroyed in reverse, so
    // the directory goes last.
    test_support::TempDir temp;
    std::filesystem::path folder = temp / "scenes";
    host::World world;
};

// References inside prefab instances and across the scene point to the copy's own objects.
TEST_F(TemplateFolder, ACopysReferencesPointIntoTheCopy) {
    // Two instances of one prefab. A overrides only the count, so its peer stays the prefab's
    // "./Head"; B is inactive, has its component disabled, and its override replaces the peer by
    // "/A", a reference across instances.
    write("Home.json", R"({"objects": [
        {"prefab": "Deer", "name": "A", "overrides": {"TemplateTally": {"fields": {"count": 3}}}},
        {"prefab": "Deer", "name": "B", "active": false,
         "overrides": {"TemplateTally": {"enabled": false, "fields": {"peer": "/A"}}}}]})");
    // Paths starting with "./" are relative to the instance, so in A "./Head" must become A's own
    // child and not B's. The plain "." in the list of components stands for the Tally on the
    // object itself, as the last check shows.
    write("prefabs/Deer.json", R"({"name": "Deer", "components": [{"type": "TemplateTally",
        "fields": {"count": 1, "peer": "./Head", "watched": ["./Head:TemplateTally", "."]}}],
        "children": [{"name": "Head", "components": [{"type": "TemplateTally"}]}]})");
    const Load fresh = load();
    ASSERT_TRUE(fresh.ok) << fresh.problems.front().text();
    const Load copied = load();
    ASSERT_TRUE(copied.ok) << copied.problems.front().text();
    ASSERT_TRUE(copied.copied);
    expect_same(*fresh.scene, *copied.scene, {}, "Home");
    // The same lines could still hide pointers into the first scene; name them outright.
    host::GameObject* a = copied.scene->find_including_inactive("A");
    host::GameObject* b = copied.scene->find_including_inactive("B");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->get<Tally>()->peer.get(), &a->child(0));
    EXPECT_EQ(b->get<Tally>()->peer.get(), a);
    EXPECT_FALSE(b->get<Tally>()->enabled());
    ASSERT_EQ(a->get<Tally>()->watched.size(), 2u);
    EXPECT_EQ(a->get<Tally>()->watched[0].get(), a->child(0).get<Tally>());
    EXPECT_EQ(a->get<Tally>()->watched[1].get(), a->get<Tally>());
}

struct Change {
    const char* what;
    const char* file;  // relative to the scene folder; null: removed
    // Null makes the test delete `file` instead of writing it.
    const char* text;
    int count;            // Tally.count on "Deer" after the change; -1: the load fails
    const char* problem;  // part of the first problem when the load fails
};

// Each change, even one that keeps a file's size and is made at once, is seen at the next load;
// a scene with problems is built and reported every time.
TEST_F(TemplateFolder, AnyChangeOfTheSceneOrItsPrefabsIsBuiltFresh) {
    // The changes build on each other, so their order matters. The prefab goes from 1 to 2, then
    // the scene overrides it with 7 and next with 8. The broken prefab then fails the load
    // although the scene still overrides the count, and last the prefab goes away. Swapping one
    // digit for another keeps the file's size equal.
    const Change changes[] = {
        {"the prefab's value, same size", "prefabs/Deer.json",
         R"({"name": "Deer", "components": [{"type": "TemplateTally", "fields": {"count": 2}}]})",
         2, nullptr},
        {"the scene's value", "Home.json",
         R"({"objects": [{"prefab": "Deer", "overrides": {"TemplateTally": {"fields": {"count": 7}}}}]})",
         7, nullptr},
        {"the scene's value, same size", "Home.json",
         R"({"objects": [{"prefab": "Deer", "overrides": {"TemplateTally": {"fields": {"count": 8}}}}]})",
         8, nullptr},
        {"a broken prefab", "prefabs/Deer.json",
         R"({"name": "Deer", "components": [{"type": "TemplateTally", "fields": {"cont": 2}}]})",
         -1, "TemplateTally.cont: unknown field"},
        {"the prefab removed", "prefabs/Deer.json", nullptr, -1, "no prefab \"Deer\""},
    };
    write("Home.json", R"({"objects": [{"prefab": "Deer"}]})");
    write("prefabs/Deer.json",
          R"({"name": "Deer", "components": [{"type": "TemplateTally", "fields": {"count": 1}}]})");
    ASSERT_EQ(count_of(load(), "Deer"), 1);
    // Proves that a template exists before the first change; otherwise a fresh load afterwards
    // would show nothing.
    ASSERT_TRUE(load().copied);
    for (const Change& c : changes) {
        if (c.text) {
            write(c.file, c.text);
        } else {
            std::filesystem::remove(folder / c.file);
        }
        // Each change is loaded twice. A good scene must be built fresh the first time and copied
        // the second; a scene with problems must be built both times and report its problem both
        // times, so a failed build never leaves a template behind.
        for (int time = 1; time <= 2; ++time) {
            const std::string label = std::string(c.what) + ", load " + std::to_string(time);
            const Load l = load();
            if (c.count >= 0) {
                ASSERT_TRUE(l.ok) << label << ": " << l.problems.front().text();
                EXPECT_EQ(count_of(l, "Deer"), c.count) << label;
                EXPECT_EQ(l.copied, time == 2) << label;
            } else {
                EXPECT_FALSE(l.ok) << label;
                EXPECT_FALSE(l.copied) << label;
                ASSERT_FALSE(l.problems.empty()) << label;
                EXPECT_NE(l.problems.front().text().find(c.problem), std::string::npos)
                    << label << ": " << l.problems.front().text();
            }
        }
    }
}

// Text handed in is copied only for that very text.
TEST_F(TemplateFolder, TextHandedInIsCopiedOnlyForTheSameText) {
    const std::string one =
        R"({"objects": [{"name": "Deer", "components": [{"type": "TemplateTally", "fields": {"count": 1}}]}]})";
    const std::string two =
        R"({"objects": [{"name": "Deer", "components": [{"type": "TemplateTally", "fields": {"count": 2}}]}]})";
    struct Step {
        const std::string* text;
        int count;
        bool copied;
    };
    // The order of the steps is the test: the first load of each text is fresh, the repeat is
    // copied. All four use the same name "T.json", so only the text can tell them apart, and the
    // count shows that the second text did not receive the first one's objects.
    for (const auto& [text, count, copied] :
         {Step{&one, 1, false}, Step{&one, 1, true}, Step{&two, 2, false}, Step{&two, 2, true}}) {
        host::Scene scene(world, "T");
        host::SceneProblems problems;
        const std::uint64_t before = host::scene_file::template_loads();
        ASSERT_TRUE(
            host::SceneFiles::build_text(*text, "T.json", folder / "prefabs", scene, problems));
        EXPECT_EQ(host::scene_file::template_loads() != before, copied) << *text;
        EXPECT_EQ(scene.find("Deer")->get<Tally>()->count, count) << *text;
    }
}

// A stamp vouches for a file's text only when nothing about the file moved and the file had
// settled well before the stamp was taken.
TEST(FileStampTest, VouchesOnlyForASettledUnchangedFile) {
    // The base case: last written and last changed at 1000 s, stamp taken at 1060 s. A minute is
    // long enough to count as settled.
    FileStamp kept;
    kept.valid = true;
    kept.device = 1;
    kept.inode = 2;
    kept.size = 100;
    kept.modified_ns = 1'000'000'000'000;
    kept.changed_ns = 1'000'000'000'000;
    kept.taken_ns = kept.modified_ns + 60'000'000'000;
    struct Case {
        const char* what;
        // Receives both stamps, since some cases alter the kept one and others the new one. A
        // plain function pointer is enough because the lambdas capture nothing.
        void (*change)(FileStamp& kept, FileStamp& now);
        bool vouches;
    };
    // The last two cases test settling, with sizes and times equal in both stamps. A file touched
    // 1 ms before its stamp could be written again without its times visibly moving. In the last
    // case the modified time is still a minute old, so only the status change at 1059.999 s can
    // cause the refusal.
    const Case cases[] = {
        {"unchanged and settled", [](FileStamp&, FileStamp&) {}, true},
        {"another size", [](FileStamp&, FileStamp& n) { n.size += 1; }, false},
        {"modified again", [](FileStamp&, FileStamp& n) { n.modified_ns += 1; }, false},
        {"changed with its old time put back", [](FileStamp&, FileStamp& n) { n.changed_ns += 1; },
         false},
        {"replaced by another file", [](FileStamp&, FileStamp& n) { n.inode += 1; }, false},
        {"gone", [](FileStamp&, FileStamp& n) { n.valid = false; }, false},
        {"written just before the stamp",
         [](FileStamp& k, FileStamp&) { k.taken_ns = k.modified_ns + 1'000'000; }, false},
        {"its status changed just before the stamp",
         [](FileStamp& k, FileStamp& n) { k.changed_ns = n.changed_ns = k.taken_ns - 1'000'000; },
         false},
    };
    for (const Case& c : cases) {
        FileStamp k = kept, now = kept;
        // The new stamp is taken one second later, so the case that expects true also shows that a
        // different time of taking is no change of the file.
        now.taken_ns += 1'000'000'000;
        c.change(k, now);
        EXPECT_EQ(k.vouches_for(now), c.vouches) << c.what;
    }
}

}  // namespace
