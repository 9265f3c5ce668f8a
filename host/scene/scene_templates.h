#pragma once
// Scene templates: what a clean load of a scene file did to its scene, kept per process so a
// later load of the same unchanged files repeats it without reading, parsing or walking any
// JSON. A level start loads "GamePlay" and the same prefabs each time; that was most of a load.
//
// A template is the loader's own calls, recorded as it made them: the objects it created in
// their order with their names, tags, layers, flags and transforms, the components it attached
// with their enabled flags, and every field value it set through the registry, in the order it
// set them, with references to the scene's objects and components kept as their creation
// indices. Repeating those calls on fresh objects and components (made by the registry, as a
// load makes them) gives the very scene a fresh load gives, whatever a setter or a constructor
// does. Only a load without a single problem is kept; a load that refers to something it did
// not create itself (which a copy could not remap) is not kept either.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "host/core/reflect.h"
#include "host/core/scene.h"
#include "host/scene/scene_files.h"

namespace host::scene_file {

// What the file system says of a file, and when that was asked. The same stamp means the same
// text only for a file last changed well before it was taken: a change within the file
// system's timestamp granularity of the read could otherwise go unseen, so such a file's text
// is compared instead.
struct FileStamp {
    bool valid = false;  // false: the file could not be looked at
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modified_ns = 0;
    std::int64_t changed_ns = 0;
    std::int64_t taken_ns = 0;  // the wall clock just before the file was looked at

    static FileStamp of(const std::filesystem::path& file);
    // True when `now` is the same file with the same stamp, and this stamp was taken long
    // enough after the file's last change to vouch for its text.
    bool vouches_for(const FileStamp& now) const;
};

// A file a template was built from, with the text it had.
struct KeptFile {
    std::filesystem::path path;
    std::string text;
    FileStamp stamp;
};

struct KeptValue;
using KeptList = std::vector<KeptValue>;
struct KeptObjectRef {
    std::int32_t index = -1;  // creation index; -1: none
};
struct KeptComponentRef {
    std::int32_t index = -1;  // attach index; -1: none
};
struct KeptBinding {
    std::int32_t target = -1;  // attach index of the target; -1: none
    const OpInfo* op = nullptr;
    Arg arg;
};
// A field value with its references as indices.
struct KeptValue {
    std::variant<std::monostate, bool, int, float, std::string, Vec2, Vec3, Color, KeptObjectRef,
                 KeptComponentRef, KeptList, KeptBinding>
        value;
};

struct SceneTemplate {
    struct Property {
        enum class Kind : std::uint8_t { Tag, Layer, Active, Position, Rotation, Scale };
        Kind kind;
        std::string tag;
        int layer = 0;
        bool active = true;
        Vec3 vector{0};  // position, Euler angles in degrees, scale
    };
    struct Object {
        std::string name;
        std::int32_t parent = -1;  // creation index; -1: a root
        // Its properties and its components each follow one another.
        std::uint32_t first_property = 0;
        std::uint32_t property_count = 0;
        std::uint32_t first_component = 0;
        std::uint32_t component_count = 0;
    };
    struct Attached {
        const ComponentType* type = nullptr;
        std::vector<bool> enabled;  // each set_enabled the load made, in order
    };
    struct FieldSet {
        std::uint32_t component = 0;
        const FieldInfo* field = nullptr;
        // A value that refers to nothing is set as it is; one that does is remapped first.
        bool refers = false;
        FieldValue plain;
        KeptValue value;
    };

    // What it was built from: the scene file (no path for text handed in) and every prefab file
    // the load read.
    KeptFile scene;
    std::vector<KeptFile> prefab_files;

    std::optional<std::string> sky;
    std::vector<std::pair<std::string, float>> clips;  // in the order they were set
    std::vector<Object> objects;                       // in creation order
    std::vector<Property> properties;                  // in the order they were set
    std::vector<Attached> components;                  // in attach order
    std::vector<FieldSet> fields;                      // in the order they were set
};

// Takes down a load's calls into a template. The loader builds depth first, setting an object's
// properties and attaching its components before it creates the next object, and sets the
// fields once the whole tree stands; a call out of that order makes the recording unsound.
class TemplateRecorder {
public:
    explicit TemplateRecorder(SceneTemplate& into) : out_(into) {}

    void sky(const std::string& material) { out_.sky = material; }
    void clip(const std::string& name, float seconds) { out_.clips.emplace_back(name, seconds); }
    void object(const GameObject& object, const GameObject* parent);
    void property(const GameObject& object, SceneTemplate::Property property);
    void component(const Component& component, const ComponentType& type);
    void enabled(const Component& component, bool enabled);
    // `index`: the component's attach index.
    void field(std::size_t index, const Component& component, const FieldInfo& field,
               const FieldValue& value);
    void prefab_file(KeptFile file) { out_.prefab_files.push_back(std::move(file)); }
    // Room for the field values about to be set, so the list is not regrown value by value.
    void expect_fields(std::size_t count) { out_.fields.reserve(count); }

    // False once the load did something a copy could not repeat.
    bool sound() const { return sound_; }

private:
    bool keep(const FieldValue& value, KeptValue& out);
    // The creation (attach) index of an object (a component) the load made; -1 for another.
    std::int32_t index_of(const GameObject* object);
    std::int32_t index_of(const Component* component);
    void sort_lookups();

    SceneTemplate& out_;
    std::vector<const GameObject*> objects_;    // in creation order
    std::vector<const Component*> components_;  // in attach order
    std::vector<std::int32_t> open_;            // the objects from a root to the last one
    // For references: by address, sorted once the tree stands.
    std::vector<std::pair<const void*, std::int32_t>> object_lookup_, component_lookup_;
    bool sorted_ = false;
    bool sound_ = true;
};

// Repeats the template's calls into `scene` (empty, not yet awake). False, with a problem
// naming `shown_as`, only if a field no longer takes the value it took when recorded.
bool replay(const SceneTemplate& kept, const std::string& shown_as, Scene& scene,
            SceneProblems& problems);

// The template kept under `key` when it was built with `prefab_folder` from files that are
// all unchanged, and, for text handed in (`text` not null), from that very text; null
// otherwise. A file's text is compared when its stamp cannot vouch for it.
std::shared_ptr<const SceneTemplate> kept_template(const std::string& key,
                                                   const std::filesystem::path& prefab_folder,
                                                   const std::string_view* text);
void keep_template(const std::string& key, const std::filesystem::path& prefab_folder,
                   std::shared_ptr<SceneTemplate> kept);
// Drops every kept template, so the next load of each scene is built from its files.
void forget_templates();
// How many loads were made from a kept template in this process.
std::uint64_t template_loads();

}  // namespace host::scene_file
