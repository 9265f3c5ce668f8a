#pragma once
// The scene file loader's inside, shared by its source files: building objects
// and components (scene_loader.cpp), turning plain field values into the
// registry's values (scene_values.cpp), resolving references and bindings
// (scene_references.cpp), and the rules and checks that run once every value
// is in place (scene_rules.cpp). Use host/scene/scene_files.h instead.

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/core/reflect.h"
#include "host/core/scene.h"
#include "host/scene/scene_files.h"
#include "host/scene/scene_templates.h"

namespace host::scene_file {

using Json = nlohmann::json;

// Limits that keep a bad or hostile file from exhausting the stack, memory or time. A prefab
// instance counts in full wherever it is used, so a small file that fans prefabs out is
// measured by what it expands to.
inline constexpr int kMaxDepth = 128;                  // object nesting, prefabs included
inline constexpr std::size_t kMaxObjects = 200'000;    // per scene
inline constexpr std::size_t kMaxEntries = 1'000'000;  // object and component entries built
inline constexpr std::size_t kMaxProblems = 1'000;     // listed per file; the rest are counted
// Bytes of one scene or prefab file: the parsed document takes about twenty times its text, and
// the largest real file is well under a tenth of this.
inline constexpr std::size_t kMaxFileBytes = 4u << 20;

// "the text \"abc\"", "the number 1.5", "a list", ... for messages.
std::string describe(const Json& value);
// The registered name closest to `name`, for "did you mean" hints; empty when none is close.
std::string closest(std::string_view name, const std::vector<std::string_view>& candidates);
// " (did you mean \"NAME\"?)" with the closest candidate, or "" when none is close.
std::string did_you_mean(std::string_view name, const std::vector<std::string_view>& candidates);
// Every registered component type's name.
std::vector<std::string_view> type_names();
// A list of `min` to `max` numbers that fit a float, into `out`; otherwise false and `error` says
// what is wrong, naming the item (from `names`) that does not fit: "expects [x, y, z], got a list
// whose x (the number 1e+308) does not fit a float".
bool read_number_list(const Json& value, std::size_t min, std::size_t max,
                      const char* const names[], std::string_view shape, float* out,
                      std::string& error);
// "a, b, c", or "none" for no names.
std::string list_names(const std::vector<std::string_view>& names);

// A JSON number that is a whole number (1, 1.0, not 1.5 or 1e300).
bool whole_number(const Json& value, long long& out);
// A whole number that fits an int; otherwise false and `error` says why.
bool read_int(const Json& value, int& out, std::string& error);
// A finite number that fits a float; otherwise false and `error` says why.
bool read_float(const Json& value, float& out, std::string& error);

// The whole content of a scene or prefab file; false, with `why`, when it cannot be read, is not
// a regular file or holds more than kMaxFileBytes (refused by its size, before it is read).
bool read_file(const std::filesystem::path& file, std::string& text, std::string& why);
// Parses a scene or prefab file's text; on failure `error` says where and why
// ("parse error at line 3, column 5: ..."). A text past kMaxFileBytes is refused unparsed.
bool parse(std::string_view text, Json& document, std::string& error);
// The same, keeping the document under `key` (a file's path) for the next load
// of the very same text: a level start builds "GamePlay" and the same prefabs
// each time, and parsing them was most of a load. Any change of the text
// parses afresh; null on failure, with `error` as parse() gives it.
std::shared_ptr<const Json> parse_kept(const std::string& key, std::string_view text,
                                       std::string& error);

class Loader {
public:
    Loader(std::string file, std::filesystem::path prefab_folder, Scene& scene,
           SceneProblems& problems);

    void load(const Json& document);
    // Takes down every call the load makes to the scene, for a template.
    void record_into(TemplateRecorder& recorder) { recorder_ = &recorder; }
    // Every problem found, listed or not.
    std::size_t problem_count() const { return problem_count_; }

private:
    struct Prefab {
        const Json* json = nullptr;  // null: named but unusable (already reported)
        std::string file;            // shown name of its file; empty for the scene's own
    };
    // The overrides of one prefab instance, active while its content is built.
    struct Scope {
        std::size_t root_depth;  // index of the instance root in names_
        const Json* overrides;   // null when the instance has none
        std::string_view prefab;
        std::set<std::string> used;
    };
    // A field value waiting for the whole tree, so references can point anywhere.
    struct Pending {
        Component* component;
        std::size_t built;  // its index in built_
        const ComponentType* type;
        const FieldInfo* field;
        const Json* value;
        std::string_view prefab;
    };
    struct Built {
        Component* component;
        const ComponentType* type;
        std::string_view prefab;
    };

    // pass 1: objects and components
    void read_assets(const Json& assets);
    void read_prefabs(const Json& prefabs);
    const Prefab* find_prefab(std::string_view name, GameObject* where);
    GameObject* build_object(const Json& json, GameObject* parent, int depth,
                             std::vector<const Json*>& chain);
    GameObject* build_instance(const Json& json, GameObject* parent, int depth,
                               std::vector<const Json*>& chain);
    GameObject* build_definition(const Json& json, GameObject* parent, int depth,
                                 const std::vector<const Json*>& chain);
    const Json* object_name(const Json& json, GameObject* parent,
                            const std::vector<const Json*>& chain);
    void apply_properties(const Json& json, GameObject& object);
    void apply_transform(const Json& json, GameObject& object);
    using FieldSources = std::vector<std::pair<const FieldInfo*, const Json*>>;
    const ComponentType* component_type(const Json& entry, GameObject& object);
    void build_component(const Json& entry, GameObject& object);
    void read_component_source(const Json& source, bool is_override, const ComponentType& type,
                               Component& component, FieldSources& fields);
    void collect_overrides(std::string_view type, std::vector<const Json*>& out);

    // pass 2: values (scene_values.cpp)
    bool convert(const FieldType& type, const Json& value, GameObject& owner, FieldValue& out,
                 std::string& error);
    bool convert_asset(const FieldType& type, const Json& value, FieldValue& out,
                       std::string& error);
    bool convert_list(const FieldType& type, const Json& value, GameObject& owner, FieldValue& out,
                      std::string& error);
    // references and bindings (scene_references.cpp)
    bool convert_reference(const FieldType& type, const Json& value, GameObject& owner,
                           FieldValue& out, std::string& error);
    bool convert_binding(const Json& value, GameObject& owner, FieldValue& out, std::string& error);
    bool resolve(const Json& reference, GameObject& owner, GameObject*& object,
                 Component*& component, std::string& error);
    GameObject* resolve_path(std::string_view path, GameObject& owner, std::string& error);
    GameObject* child_named(GameObject* parent, std::string_view name, std::string& error);
    // rules and checks (scene_rules.cpp)
    void set_fields();
    void check_rules();
    void check_field_rules(const Built& built, const FieldInfo& field);
    void run_checks();

    // problems
    // Lists the problem while fewer than kMaxProblems are listed, else only counts it;
    // `always_listed` for the one that says why building stopped.
    void report(const GameObject* object, std::string field, std::string message,
                std::string_view prefab = {}, bool always_listed = false);
    void add_problem(SceneProblem problem, bool always_listed = false);
    // Whether the next problem is listed (and worth a "did you mean" hint).
    bool listing() const { return listed_ < kMaxProblems; }
    void close_problems();
    // Counts one more entry against kMaxEntries; false, reported once, when it is past it.
    bool within_expansion();
    bool expect_keys(const Json& json, std::initializer_list<std::string_view> allowed,
                     const GameObject* where, std::string_view what);
    std::string_view current_prefab() const;

    std::string file_;
    std::filesystem::path prefab_folder_;
    Scene& scene_;
    SceneProblems& problems_;
    TemplateRecorder* recorder_ = nullptr;

    std::set<std::string, std::less<>> clips_;  // declared in the scene's clip table
    std::map<std::string, Prefab, std::less<>> prefabs_;
    std::map<std::string, std::shared_ptr<const Json>, std::less<>> prefab_documents_;
    std::set<std::string, std::less<>> expanding_;
    std::vector<Scope> scopes_;
    std::vector<std::string_view> names_;
    std::size_t object_count_ = 0;
    bool too_many_reported_ = false;
    std::size_t entry_count_ = 0;
    std::size_t problem_count_ = 0;  // every problem found, listed or not
    std::size_t listed_ = 0;
    std::size_t unlisted_ = 0;

    std::vector<Pending> pending_;
    std::vector<Built> built_;
    std::set<std::pair<const Component*, const FieldInfo*>> failed_fields_;
    std::set<const Component*> failed_components_;

    struct NameEntry {
        GameObject* object = nullptr;
        int count = 0;
    };
    using NameIndex = std::unordered_map<std::string_view, NameEntry>;
    std::unordered_map<const GameObject*, NameIndex> name_index_;  // null key: the roots
};

}  // namespace host::scene_file
