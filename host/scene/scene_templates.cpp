/*
 * Records the calls a load makes on a scene, keeps them with the text of the files they came from,
 * and repeats them while those files are unchanged. During a load TemplateRecorder writes the
 * steps into flat arrays and turns pointers into indices; a call it cannot place clears sound_.
 * replay makes the same calls on another scene and maps the indices to the new objects.
 * kept_template hands a template out only if the scene text and each prefab file still match,
 * going by file stamps where they can vouch and by the text otherwise. One mutex guards the kept
 * templates and their stamps.
 */
#include "host/scene/scene_templates.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>

#include "host/core/kept.h"
#include "host/scene/scene_loader.h"

namespace host::scene_file {
namespace {

// Far more than any file system's timestamp granularity, and short enough that files written by
// a tool or a test settle to being trusted by their stamp within a couple of loads.
constexpr std::int64_t kSettledNs = 2'000'000'000;

// The system clock, because the result is compared with file times from stat; a steady clock
// counts from another starting point.
std::int64_t wall_clock_ns() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::int64_t ns_of(const timespec& t) {
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

}  // namespace

// A file that cannot be examined or is not a regular file gives a stamp with valid unset, which
// vouches_for refuses on either side.
FileStamp FileStamp::of(const std::filesystem::path& file) {
    FileStamp stamp;
    // Read before stat, so taken_ns is not later than the look at the file. Read afterwards, a
    // delay between the two could make a fresh change seem settled.
    stamp.taken_ns = wall_clock_ns();
    struct stat about {};
    if (::stat(file.c_str(), &about) != 0 || !S_ISREG(about.st_mode)) return stamp;
    stamp.valid = true;
    stamp.device = static_cast<std::uint64_t>(about.st_dev);
    stamp.inode = static_cast<std::uint64_t>(about.st_ino);
    stamp.size = static_cast<std::uint64_t>(about.st_size);
    stamp.modified_ns = ns_of(about.st_mtim);
    // The change time also moves when a tool rewrites a file and sets its modification time back.
    stamp.changed_ns = ns_of(about.st_ctim);
    return stamp;
}

bool FileStamp::vouches_for(const FileStamp& now) const {
    return valid && now.valid && device == now.device && inode == now.inode && size == now.size &&
           modified_ns == now.modified_ns && changed_ns == now.changed_ns &&
           modified_ns < taken_ns - kSettledNs && changed_ns < taken_ns - kSettledNs;
}

// --- recording --------------------------------------------------------------------

void TemplateRecorder::object(const GameObject& object, const GameObject* parent) {
    // Depth first: the parent is on the path to the object created last.
    while (!open_.empty() && objects_[static_cast<std::size_t>(open_.back())] != parent) {
        // open_ holds the indices from a root down to the last object. With A (0) and its child B
        // (1) open, a second child C of A pops 1, gets parent 0 and leaves 0, 2 open. A null
        // parent empties the path, which starts a new root.
        open_.pop_back();
    }
    // The path ran out without meeting the parent: it was not recorded, or its branch was already
    // closed.
    if (parent && open_.empty()) {
        sound_ = false;
        return;
    }
    SceneTemplate::Object step;
    step.name = object.name();
    step.parent = parent ? open_.back() : -1;
    // Each object owns a run of the shared property and component arrays, starting at their
    // present ends. The runs stay unbroken because property() and component() accept only the
    // object created last.
    step.first_property = static_cast<std::uint32_t>(out_.properties.size());
    step.first_component = static_cast<std::uint32_t>(out_.components.size());
    open_.push_back(static_cast<std::int32_t>(objects_.size()));
    objects_.push_back(&object);
    out_.objects.push_back(std::move(step));
}

void TemplateRecorder::property(const GameObject& object, SceneTemplate::Property property) {
    if (objects_.empty() || objects_.back() != &object) {
        sound_ = false;
        return;
    }
    ++out_.objects.back().property_count;
    out_.properties.push_back(std::move(property));
}

// A component's position here is its index for field() and for replay, so components must arrive
// in the order in which the loader numbers them.
void TemplateRecorder::component(const Component& component, const ComponentType& type) {
    if (objects_.empty() || objects_.back() != &component.object()) {
        sound_ = false;
        return;
    }
    ++out_.objects.back().component_count;
    components_.push_back(&component);
    out_.components.push_back({&type, {}});
}

// Accepted only for the component attached last. Each call is kept, not just the final state, so a
// replay repeats the same switches in order.
void TemplateRecorder::enabled(const Component& component, bool enabled) {
    if (components_.empty() || components_.back() != &component) {
        sound_ = false;
        return;
    }
    out_.components.back().enabled.push_back(enabled);
}

namespace {

// Whether a value holds scene pointers at any depth and so must be translated for another scene. A
// binding counts even without a target; an empty list does not.
bool refers(const FieldValue& value) {
    return std::visit(
        [](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, GameObject*> || std::is_same_v<V, Component*> ||
                          std::is_same_v<V, Binding>) {
                return true;
            } else if constexpr (std::is_same_v<V, FieldList>) {
                return std::any_of(v.begin(), v.end(), refers);
            } else {
                return false;
            }
        },
        value.value);
}

}  // namespace

void TemplateRecorder::field(std::size_t index, const Component& component, const FieldInfo& field,
                             const FieldValue& value) {
    SceneTemplate::FieldSet step;
    // The loader's index and the recorder's must name the same component, or a replay would set
    // the field on the wrong one.
    if (index >= components_.size() || components_[index] != &component) {
        sound_ = false;
        return;
    }
    step.refers = refers(value);
    // A value without references is stored as it is, and replay passes it straight to the setter.
    if (!step.refers) {
        step.plain = value;
    } else if (!keep(value, step.value)) {
        sound_ = false;
        return;
    }
    step.component = static_cast<std::uint32_t>(index);
    step.field = &field;
    out_.fields.push_back(std::move(step));
}

// Runs once, at the first lookup. Anything recorded after that would not be found, so all objects
// and components must be recorded before the first field that refers to one.
void TemplateRecorder::sort_lookups() {
    sorted_ = true;
    object_lookup_.reserve(objects_.size());
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        object_lookup_.emplace_back(objects_[i], static_cast<std::int32_t>(i));
    }
    component_lookup_.reserve(components_.size());
    for (std::size_t i = 0; i < components_.size(); ++i) {
        component_lookup_.emplace_back(components_[i], static_cast<std::int32_t>(i));
    }
    // Ordered by the addresses' numbers: std::less gives pointers a total order.
    const auto by_address = [](const auto& a, const auto& b) {
        return std::less<const void*>()(a.first, b.first);
    };
    std::sort(object_lookup_.begin(), object_lookup_.end(), by_address);
    std::sort(component_lookup_.begin(), component_lookup_.end(), by_address);
}

namespace {

// Binary search with the same ordering the tables were sorted by; -1 when the address was not
// recorded.
std::int32_t look_up(const std::vector<std::pair<const void*, std::int32_t>>& lookup,
                     const void* address) {
    auto it = std::lower_bound(
        lookup.begin(), lookup.end(), address,
        [](const auto& entry, const void* a) { return std::less<const void*>()(entry.first, a); });
    return it != lookup.end() && it->first == address ? it->second : -1;
}

}  // namespace

std::int32_t TemplateRecorder::index_of(const GameObject* object) {
    if (!sorted_) sort_lookups();
    return look_up(object_lookup_, object);
}

std::int32_t TemplateRecorder::index_of(const Component* component) {
    if (!sorted_) sort_lookups();
    return look_up(component_lookup_, component);
}

// Copies a value with its pointers replaced by indices. False means it points at something outside
// the recording, which a replay could not find again; a null pointer is no failure.
bool TemplateRecorder::keep(const FieldValue& value, KeptValue& out) {
    return std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, GameObject*>) {
                KeptObjectRef ref;
                if (v && (ref.index = index_of(v)) < 0) return false;
                out.value = ref;
                return true;
            } else if constexpr (std::is_same_v<V, Component*>) {
                KeptComponentRef ref;
                if (v && (ref.index = index_of(v)) < 0) return false;
                out.value = ref;
                return true;
            } else if constexpr (std::is_same_v<V, FieldList>) {
                KeptList list(v.size());
                for (std::size_t i = 0; i < v.size(); ++i) {
                    if (!keep(v[i], list[i])) return false;
                }
                out.value = std::move(list);
                return true;
            } else if constexpr (std::is_same_v<V, Binding>) {
                // -1 stands for no target, which Remap::at turns back into null.
                KeptBinding binding{-1, v.op, v.arg};
                if (const Component* target = v.target.get();
                    target && (binding.target = index_of(target)) < 0) {
                    return false;
                }
                out.value = std::move(binding);
                return true;
            } else {
                out.value = v;
                return true;
            }
        },
        value.value);
}

// --- repeating ----------------------------------------------------------------------

namespace {

// The reverse of TemplateRecorder::keep: indices become pointers into the scene being built. It
// holds the two vectors by reference, so they must outlive it.
struct Remap {
    const std::vector<GameObject*>& objects;
    const std::vector<Component*>& components;

    template <class T>
    static T* at(const std::vector<T*>& list, std::int32_t index) {
        return index < 0 ? nullptr : list[static_cast<std::size_t>(index)];
    }

    void operator()(const KeptValue& kept, FieldValue& out) const {
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, KeptObjectRef>) {
                    out.value = at(objects, v.index);
                } else if constexpr (std::is_same_v<V, KeptComponentRef>) {
                    out.value = at(components, v.index);
                } else if constexpr (std::is_same_v<V, KeptList>) {
                    FieldList list(v.size());
                    for (std::size_t i = 0; i < v.size(); ++i) (*this)(v[i], list[i]);
                    out.value = std::move(list);
                } else if constexpr (std::is_same_v<V, KeptBinding>) {
                    Component* target = at(components, v.target);
                    out.value =
                        Binding{target ? Ref<Component>(target) : Ref<Component>(), v.op, v.arg};
                } else {
                    out.value = v;
                }
            },
            kept.value);
    }
};

void apply(const SceneTemplate::Property& p, GameObject& object) {
    using Kind = SceneTemplate::Property::Kind;
    switch (p.kind) {
        case Kind::Tag:
            object.set_tag(p.tag);
            break;
        case Kind::Layer:
            object.set_layer(p.layer);
            break;
        case Kind::Active:
            object.set_active(p.active);
            break;
        case Kind::Position:
            object.transform().set_local_position(p.vector);
            break;
        case Kind::Rotation:
            object.transform().set_local_euler_angles(p.vector);
            break;
        case Kind::Scale:
            object.transform().set_local_scale(p.vector);
            break;
    }
}

}  // namespace

// Builds all objects and components before setting any field, because a field may refer to an
// object created later. On false the scene keeps what was built so far, and one problem has been
// added.
bool replay(const SceneTemplate& kept, const std::string& shown_as, Scene& scene,
            SceneProblems& problems) {
    if (kept.sky) scene.set_sky(*kept.sky);
    for (const auto& [clip, seconds] : kept.clips) scene.set_clip_length(clip, seconds);
    std::vector<GameObject*> objects;
    std::vector<Component*> components;
    objects.reserve(kept.objects.size());
    components.reserve(kept.components.size());
    for (const SceneTemplate::Object& o : kept.objects) {
        // Parents are recorded before their children, so objects[o.parent] already exists. For A,
        // B under A and C under A, the parents are -1, 0 and 0.
        GameObject& object =
            scene.create_object(o.name, o.parent < 0 ? nullptr : objects[o.parent]);
        objects.push_back(&object);
        for (std::uint32_t p = 0; p < o.property_count; ++p) {
            apply(kept.properties[o.first_property + p], object);
        }
        for (std::uint32_t c = 0; c < o.component_count; ++c) {
            const SceneTemplate::Attached& a = kept.components[o.first_component + c];
            Component& component = object.attach(a.type->create());
            // Same order as in the recording, which is what makes f.component and the kept
            // references point at the right component.
            components.push_back(&component);
            for (const bool enabled : a.enabled) component.set_enabled(enabled);
        }
    }
    const Remap remap{objects, components};
    FieldValue value;
    for (const SceneTemplate::FieldSet& f : kept.fields) {
        if (f.refers) remap(f.value, value);
        Component& component = *components[f.component];
        if (!f.field->set(component, f.refers ? value : f.plain)) {
            // The very call succeeded when the template was recorded, on a component in the
            // same state: only a setter that depends on something outside the scene gets here.
            problems.push_back(
                {shown_as, object_path(component.object()),
                 std::string(component.type_name()) + "." + f.field->name,
                 "the value the file gave no longer fits a " + f.field->type.describe()});
            return false;
        }
    }
    return true;
}

// --- the kept templates -------------------------------------------------------------

namespace {

// The folder is kept beside the template because the same scene can build differently with prefabs
// from another folder.
struct KeptEntry {
    std::filesystem::path prefab_folder;
    // Handed out as const: its stamps are the one part changed later, under the lock.
    std::shared_ptr<SceneTemplate> kept;
};

struct KeptTemplates {
    std::mutex mutex;
    // More scenes than any scene folder holds.
    KeptLatest<std::string, KeptEntry> by_key{64};
};

KeptTemplates& kept_templates() {
    // Created on first use; the language makes that initialisation safe between threads.
    static KeptTemplates kept;
    return kept;
}

// Only a tally that orders no other data, so relaxed access is enough.
std::atomic<std::uint64_t> loads_from_templates{0};

// Whether the file still holds the text it had; a stamp that could not vouch for it is
// replaced by a fresh one once the text is found the same.
bool unchanged(KeptFile& file) {
    const FileStamp now = FileStamp::of(file.path);
    if (file.stamp.vouches_for(now)) return true;
    // A different size settles the matter without reading the file.
    if (!now.valid || now.size != file.text.size()) return false;
    std::string text;
    std::string why;
    if (!read_file(file.path, text, why) || text != file.text) return false;
    // This stamp was taken before the text was read, so it does not describe a file newer than the
    // text just compared.
    file.stamp = now;
    return true;
}

}  // namespace

// With `text` given, the scene is compared with it and its file is not looked at; the prefab files
// are checked either way. Null means the caller has to load afresh. A stale entry is not removed
// here.
std::shared_ptr<const SceneTemplate> kept_template(const std::string& key,
                                                   const std::filesystem::path& prefab_folder,
                                                   const std::string_view* text) {
    KeptTemplates& kept = kept_templates();
    // Held through the file checks as well, since unchanged() may replace stamps inside the shared
    // template.
    std::lock_guard lock(kept.mutex);
    KeptEntry* entry = kept.by_key.find(key);
    if (!entry || entry->prefab_folder != prefab_folder) return nullptr;
    SceneTemplate& t = *entry->kept;
    const bool same_scene = text ? *text == t.scene.text : unchanged(t.scene);
    if (!same_scene) return nullptr;
    for (KeptFile& prefab : t.prefab_files) {
        if (!unchanged(prefab)) return nullptr;
    }
    loads_from_templates.fetch_add(1, std::memory_order_relaxed);
    // Shared ownership keeps the template alive for the caller even if forget_templates runs
    // during its replay.
    return entry->kept;
}

void keep_template(const std::string& key, const std::filesystem::path& prefab_folder,
                   std::shared_ptr<SceneTemplate> kept_template) {
    KeptTemplates& kept = kept_templates();
    std::lock_guard lock(kept.mutex);
    kept.by_key.keep(key, KeptEntry{prefab_folder, std::move(kept_template)});
}

void forget_templates() {
    KeptTemplates& kept = kept_templates();
    std::lock_guard lock(kept.mutex);
    kept.by_key.clear();
}

std::uint64_t template_loads() { return loads_from_templates.load(std::memory_order_relaxed); }

}  // namespace host::scene_file
