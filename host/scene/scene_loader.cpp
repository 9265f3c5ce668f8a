/*
 * Builds a Scene from parsed JSON, collecting problems along the way instead of stopping at the
 * first. load() takes in clips and inline prefabs before it walks the objects. In that recursive
 * walk an instance steps into its prefab's JSON, with `chain` and scopes_ carrying its own
 * settings and overrides down, and a definition creates the object, applies its properties,
 * attaches components and descends to the children. Field values are only queued in pending_
 * during the walk and are dealt with once the tree is complete, before the rules and checks. If a
 * recorder is attached, the changes made to the scene during the walk are noted to it in the same
 * order.
 */
#include "host/scene/scene_loader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <mutex>
#include <sstream>

#include "host/core/bounded_read.h"
#include "host/core/kept.h"
#include "host/core/log.h"

namespace host::scene_file {
namespace {

using Property = SceneTemplate::Property;

bool read_vec3(const Json& json, std::string_view shape, const char* const names[], Vec3& out,
               std::string& error) {
    float v[3];
    if (!read_number_list(json, 3, 3, names, shape, v, error)) return false;
    // Written only when all three parts were read, so a failed read leaves the caller's vector as
    // it was.
    out = Vec3{v[0], v[1], v[2]};
    return true;
}

constexpr const char* kAxes[] = {"x", "y", "z"};
constexpr const char* kAngles[] = {"pitch", "yaw", "roll"};

// Joins the names from index `from` on: {"Canvas", "Panel", "Title"} from 1 gives "Panel/Title". A
// `from` at or past the end gives an empty string, which collect_overrides() takes to mean the
// prefab's root.
std::string join_names(const std::vector<std::string_view>& names, std::size_t from) {
    std::string out;
    for (std::size_t i = from; i < names.size(); ++i) {
        if (!out.empty()) out += '/';
        out += names[i];
    }
    return out;
}

std::string too_large_words() {
    // Shifting by 20 turns bytes into whole MB and rounds down, so the limit should stay a
    // multiple of 1 MB for the message to be exact.
    return "more than the " + std::to_string(kMaxFileBytes >> 20) +
           " MB a scene or prefab file may hold";
}

}  // namespace

std::vector<std::string_view> type_names() {
    std::vector<std::string_view> out;
    for (const ComponentType* t : Registry::instance().all()) out.push_back(t->name);
    return out;
}

bool read_file(const std::filesystem::path& file, std::string& text, std::string& why) {
    return read_bounded(file, {kMaxFileBytes, too_large_words(), 0, {}}, text, why);
}

bool parse(std::string_view text, Json& document, std::string& error) {
    // Text handed to SceneFiles::build_text() has not passed through read_file(), so the size
    // limit has to be applied here as well.
    if (text.size() > kMaxFileBytes) {
        error = "the file holds " + std::to_string(text.size()) + " bytes, " + too_large_words();
        return false;
    }
    try {
        document = Json::parse(text);
        return true;
    } catch (const Json::exception& failure) {
        error = failure.what();
        // "[json.exception.parse_error.101] parse error at line 3, column 5: ..."
        if (auto at = error.find("] "); at != std::string::npos) error.erase(0, at + 2);
        return false;
    }
}

namespace {

// The text is kept beside its parsed form because a key, such as a path, cannot tell whether the
// content has changed since.
struct KeptDocument {
    std::string text;
    std::shared_ptr<const Json> document;
};

struct KeptDocuments {
    std::mutex mutex;
    // More files than any scene folder holds.
    KeptLatest<std::string, KeptDocument> by_key{64};
};

KeptDocuments& kept_documents() {
    static KeptDocuments kept;
    return kept;
}

}  // namespace

// Reuses the parsed document when both key and text match; a changed text under a known key is
// parsed anew. The lock is held during the parse, so threads asking for the same text do not parse
// it side by side, at the price that different files wait for each other too. A failed parse is
// not kept, so the same bad text produces its error again on the next call. The result shares
// ownership, so a holder can go on using it even if the table lets it go.
std::shared_ptr<const Json> parse_kept(const std::string& key, std::string_view text,
                                       std::string& error) {
    KeptDocuments& kept = kept_documents();
    std::lock_guard lock(kept.mutex);
    if (const KeptDocument* found = kept.by_key.find(key); found && found->text == text) {
        return found->document;
    }
    auto document = std::make_shared<Json>();
    if (!parse(text, *document, error)) return nullptr;
    kept.by_key.keep(key, KeptDocument{std::string(text), document});
    return document;
}

Loader::Loader(std::string file, std::filesystem::path prefab_folder, Scene& scene,
               SceneProblems& problems)
    : file_(std::move(file)),
      prefab_folder_(std::move(prefab_folder)),
      scene_(scene),
      problems_(problems) {}

// Past the limit this returns before the object's path and the prefab suffix are built, so a flood
// of problems costs little here. Otherwise the message ends in something like (in prefab "Door",
// scenes/prefabs/Door.json); a prefab written in the scene itself has no file, so only its name is
// shown.
void Loader::report(const GameObject* object, std::string field, std::string message,
                    std::string_view prefab, bool always_listed) {
    if (listed_ >= kMaxProblems && !always_listed) {
        // Counted, not listed: a file that fans prefabs out must not exhaust memory.
        ++problem_count_;
        ++unlisted_;
        return;
    }
    if (!prefab.empty()) {
        auto it = prefabs_.find(prefab);
        message += " (in prefab \"" + std::string(prefab) + "\"";
        if (it != prefabs_.end() && !it->second.file.empty()) message += ", " + it->second.file;
        message += ")";
    }
    add_problem({file_, object ? object_path(*object) : std::string(), std::move(field),
                 std::move(message)},
                always_listed);
}

// Tests the limit again because file-level problems come here directly, without passing through
// report(). Each problem raises problem_count_ and exactly one of listed_ and unlisted_, whichever
// way it goes; a problem marked always_listed may take listed_ past kMaxProblems.
void Loader::add_problem(SceneProblem problem, bool always_listed) {
    ++problem_count_;
    if (listed_ >= kMaxProblems && !always_listed) {
        ++unlisted_;
        return;
    }
    ++listed_;
    problems_.push_back(std::move(problem));
}

// Must run last, when unlisted_ has its final value. The closing record bypasses add_problem(),
// which would count it as a problem of its own or leave it off the full list. With 5 unlisted
// problems it carries `more` = 5, so count_problems() still arrives at the true total.
void Loader::close_problems() {
    if (unlisted_ == 0) return;
    problems_.push_back({file_,
                         {},
                         {},
                         "and " + std::to_string(unlisted_) + " more problems (only the first " +
                             std::to_string(kMaxProblems) + " are listed)",
                         unlisted_});
}

// Counts object and component entries together and reports the overrun once. With a limit of N,
// entry N still passes; entry N + 1 raises the counter past the limit and reports; later entries
// stop at the first test, which leaves the counter alone. The report is always listed, since it
// explains why the rest of the scene is missing.
bool Loader::within_expansion() {
    if (entry_count_ > kMaxEntries) return false;
    if (++entry_count_ <= kMaxEntries) return true;
    report(nullptr, {},
           "the scene expands to more than " + std::to_string(kMaxEntries) +
               " object and component entries (each prefab instance counts its whole content); "
               "use fewer instances or smaller prefabs",
           {}, /*always_listed=*/true);
    return false;
}

std::string_view Loader::current_prefab() const {
    return scopes_.empty() ? std::string_view() : scopes_.back().prefab;
}

// Reports each unknown key and carries on, so one load shows all the misspelt ones. The callers
// here ignore the result and still use the keys they know; the reported problem is enough to fail
// the load.
bool Loader::expect_keys(const Json& json, std::initializer_list<std::string_view> allowed,
                         const GameObject* where, std::string_view what) {
    bool ok = true;
    for (const auto& [key, value] : json.items()) {
        bool known = false;
        for (std::string_view a : allowed) known = known || key == a;
        if (known) continue;
        std::string message = std::string(what) + " has an unknown key \"" + key + "\"";
        const std::string hint =
            listing() ? closest(key, std::vector<std::string_view>(allowed)) : "";
        message +=
            hint.empty() ? " (known keys: " : " (did you mean \"" + hint + "\"? known keys: ";
        bool first = true;
        for (std::string_view a : allowed) {
            message += (first ? "" : ", ") + std::string(a);
            first = false;
        }
        report(where, {}, message + ")", current_prefab());
        ok = false;
    }
    return ok;
}

// The order of steps matters. Prefabs are read before objects because instances look them up by
// name, and set_fields() waits until the last object is built, so an entry early in the file does
// not depend on later ones being there already. A document that is not an object ends the load at
// once with a single problem.
void Loader::load(const Json& document) {
    if (!document.is_object()) {
        report(nullptr, {}, "a scene file holds one JSON object, not " + describe(document));
        return;
    }
    expect_keys(document, {"sky", "assets", "prefabs", "objects"}, nullptr, "the scene");
    if (auto it = document.find("sky"); it != document.end()) {
        if (it->is_string()) {
            scene_.set_sky(it->get<std::string>());
            if (recorder_) recorder_->sky(scene_.sky());
        } else {
            report(nullptr, "sky", "expects a material name, got " + describe(*it));
        }
    }
    if (auto it = document.find("assets"); it != document.end()) read_assets(*it);
    if (auto it = document.find("prefabs"); it != document.end()) read_prefabs(*it);
    if (auto it = document.find("objects"); it != document.end()) {
        if (!it->is_array()) {
            report(nullptr, "objects", "expects a list of objects, got " + describe(*it));
        } else {
            std::vector<const Json*> chain;
            for (const Json& object : *it) build_object(object, nullptr, 0, chain);
        }
    }
    set_fields();
    check_rules();
    run_checks();
    close_problems();
}

void Loader::read_assets(const Json& assets) {
    if (!assets.is_object()) {
        report(nullptr, "assets", "expects an object, got " + describe(assets));
        return;
    }
    expect_keys(assets, {"clips"}, nullptr, "the assets table");
    auto clips = assets.find("clips");
    if (clips == assets.end()) return;
    if (!clips->is_object()) {
        report(nullptr, "assets.clips",
               "expects clip names with their lengths in seconds, got " + describe(*clips));
        return;
    }
    for (const auto& [name, length] : clips->items()) {
        // A value that is not a number becomes -1 and meets the same refusal as zero and negative
        // lengths. Writing the test as !(seconds > 0) also catches NaN, which a plain seconds <= 0
        // would let through.
        const float seconds = length.is_number() ? length.get<float>() : -1.f;
        if (!(seconds > 0) || !std::isfinite(seconds)) {
            report(nullptr, "assets.clips." + name,
                   "expects the clip's length in seconds (> 0), got " + describe(length));
            continue;
        }
        // Names that would read as a path are refused before they reach the scene or clips_.
        if (name.empty() || name.find_first_of("/\\") != std::string::npos || name == "..") {
            report(nullptr, "assets.clips", "\"" + name + "\" is not a clip name");
            continue;
        }
        scene_.set_clip_length(name, seconds);
        if (recorder_) recorder_->clip(name, seconds);
        clips_.insert(name);
    }
}

// Stores only a pointer to each prefab's JSON, so the scene document must outlive the loader's use
// of it. The content is not examined until an instance expands it.
void Loader::read_prefabs(const Json& prefabs) {
    if (!prefabs.is_object()) {
        report(nullptr, "prefabs",
               "expects prefab names with their objects, got " + describe(prefabs));
        return;
    }
    for (const auto& [name, object] : prefabs.items()) {
        if (!SceneFiles::valid_name(name)) {
            report(nullptr, "prefabs", "\"" + name + "\" is not a prefab name ([A-Za-z0-9_]+)");
            continue;
        }
        if (!object.is_object()) {
            report(nullptr, "prefabs." + name, "expects an object, got " + describe(object));
            // The blank entry stops find_prefab() from looking for a file of that name and from
            // reporting the prefab again as missing; instances of it are then skipped quietly.
            prefabs_[name] = Prefab{};
            continue;
        }
        prefabs_[name] = Prefab{&object, {}};
    }
}

// Prefabs from the scene are in prefabs_ already, so they win over a file of the same name. For
// other names a blank entry is inserted before anything can fail, so a bad or missing prefab is
// reported once and later instances simply get the entry with its null `json`. The result itself
// is never null; callers test `json`.
const Loader::Prefab* Loader::find_prefab(std::string_view name, GameObject* where) {
    if (auto it = prefabs_.find(name); it != prefabs_.end()) return &it->second;
    Prefab& prefab = prefabs_[std::string(name)];
    if (!SceneFiles::valid_name(name)) {
        report(where, {}, "\"" + std::string(name) + "\" is not a prefab name ([A-Za-z0-9_]+)",
               current_prefab());
        return &prefab;
    }
    const std::filesystem::path path = prefab_folder_ / (std::string(name) + ".json");
    // Looked at before it is read: a change made after the read shows in a later stamp.
    const FileStamp stamp = recorder_ ? FileStamp::of(path) : FileStamp{};
    std::string text;
    if (std::string why; !read_file(path, text, why)) {
        std::error_code ec;
        // A file that exists but cannot be read is a problem of that file and is filed under its
        // path. A missing one is a problem of the object that asked for it, so it is reported
        // there.
        if (std::filesystem::exists(path, ec)) {
            add_problem({shown_path(path), {}, {}, std::move(why)});
            return &prefab;
        }
        report(where, {},
               "no prefab \"" + std::string(name) + "\": neither the scene's prefabs nor " +
                   shown_path(path) + " has it",
               current_prefab());
        return &prefab;
    }
    std::string error;
    std::shared_ptr<const Json> document = parse_kept(path.string(), text, error);
    if (!document) {
        add_problem({shown_path(path), {}, {}, std::move(error)});
        return &prefab;
    }
    if (!document->is_object()) {
        add_problem({shown_path(path),
                     {},
                     {},
                     "a prefab file holds one object, not " + describe(*document)});
        return &prefab;
    }
    // Only a prefab that was read and parsed gets this far. The text can be moved away because
    // parse_kept() made its own copy.
    if (recorder_) recorder_->prefab_file({path, std::move(text), stamp});
    // This is a bare pointer into the document, so the loader keeps a share of it in
    // prefab_documents_. The pointer has to be taken before the share is moved there.
    prefab.json = document.get();
    prefab.file = shown_path(path);
    prefab_documents_[std::string(name)] = std::move(document);
    return &prefab;
}

// Every object entry passes through here, and the limits are tested before the kind of entry is
// decided. An instance passes twice at the same depth, once for itself and once for the prefab's
// root, so it uses two entries of the expansion limit but adds one object, as object_count_ grows
// only in build_definition(). Null means nothing was built at this entry; the caller goes on with
// the next one.
GameObject* Loader::build_object(const Json& json, GameObject* parent, int depth,
                                 std::vector<const Json*>& chain) {
    if (!json.is_object()) {
        report(parent, {}, "an object entry must be a JSON object, not " + describe(json),
               current_prefab());
        return nullptr;
    }
    if (!within_expansion()) return nullptr;
    // Top-level objects have depth 0, so depths 0 to kMaxDepth - 1 are accepted.
    if (depth >= kMaxDepth) {
        report(parent, {}, "objects nest deeper than " + std::to_string(kMaxDepth) + " levels",
               current_prefab());
        return nullptr;
    }
    if (object_count_ >= kMaxObjects) {
        if (!too_many_reported_) {
            report(nullptr, {},
                   "the scene has more than " + std::to_string(kMaxObjects) +
                       " objects (a prefab that repeats itself?)");
            too_many_reported_ = true;
        }
        return nullptr;
    }
    if (json.contains("prefab")) return build_instance(json, parent, depth, chain);
    return build_definition(json, parent, depth, chain);
}

// Creates no object of its own: the prefab's JSON is built in its place, with the same parent and
// depth, and build_definition() picks up this entry's name, properties, components and children
// from `chain`. When a prefab's root is itself an instance, the chain grows by one more entry,
// outermost first.
GameObject* Loader::build_instance(const Json& json, GameObject* parent, int depth,
                                   std::vector<const Json*>& chain) {
    const Json& name_json = json["prefab"];
    if (!name_json.is_string()) {
        report(parent, {}, "\"prefab\" expects a prefab name, got " + describe(name_json),
               current_prefab());
        return nullptr;
    }
    const std::string name = name_json.get<std::string>();
    const Prefab* prefab = find_prefab(name, parent);
    if (!prefab->json) return nullptr;
    // Holds the prefabs being expanded right now, so A containing B containing A stops at the
    // second A. The name is erased afterwards, which lets siblings use the same prefab again.
    if (expanding_.count(name)) {
        report(parent, {}, "prefab \"" + name + "\" contains itself", current_prefab());
        return nullptr;
    }
    const Json* overrides = nullptr;
    if (auto it = json.find("overrides"); it != json.end()) {
        if (it->is_object()) {
            overrides = &*it;
        } else {
            report(parent, {}, "\"overrides\" expects an object, got " + describe(*it),
                   current_prefab());
        }
    }
    // Looked up again for the key held by the map: current_prefab() hands this name on to built_
    // and pending_, which outlive this call, so the scope is given the map's string and not the
    // local `name`.
    auto stored = prefabs_.find(name);
    expanding_.insert(name);
    // The size of names_ is the index the prefab root's name will get. With names_ = {"Canvas"}
    // the root lands at 1 and override paths start at index 2.
    scopes_.push_back({names_.size(), overrides, stored->first, {}});
    chain.push_back(&json);
    GameObject* root = build_object(*prefab->json, parent, depth, chain);
    chain.pop_back();
    // Taken off the stack before the unused overrides are reported, so current_prefab() then names
    // the prefab this instance was written in, not the one it expands. The scope is moved out
    // first because its `used` set is still needed.
    Scope scope = std::move(scopes_.back());
    scopes_.pop_back();
    expanding_.erase(name);
    // Which overrides matched is known only after the whole prefab was built. If the root failed
    // there is nothing to match, and reporting each override would only bury the real problem.
    if (root && overrides) {
        for (const auto& [key, value] : overrides->items()) {
            if (!scope.used.count(key)) {
                report(root, {},
                       "override \"" + key + "\" matches no component of prefab \"" + name +
                           "\" (\"Type\" for the root, \"Path/To:Type\" below it)",
                       current_prefab());
            }
        }
    }
    return root;
}

// The outermost instance that names the object wins; the chain runs outer to inner.
const Json* Loader::object_name(const Json& json, GameObject* parent,
                                const std::vector<const Json*>& chain) {
    const Json* name = nullptr;
    for (const Json* instance : chain) {
        if (auto it = instance->find("name"); it != instance->end()) {
            name = &*it;
            break;
        }
    }
    // The definition's own name is needed only when no instance gives one, so a prefab's root may
    // leave it out if its instances are named.
    if (!name) {
        auto it = json.find("name");
        if (it == json.end()) {
            report(parent, {}, "an object needs a \"name\"", current_prefab());
            return nullptr;
        }
        name = &*it;
    }
    // A bad name from an outer instance is not replaced by a good one further in: it is reported
    // and the object is not built.
    if (!name->is_string() || name->get_ref<const std::string&>().empty()) {
        report(parent, {}, "an object's \"name\" must be a non-empty text, not " + describe(*name),
               current_prefab());
        return nullptr;
    }
    return name;
}

// Without a name no object is created and the whole subtree is dropped. During the call names_
// holds the path from the top-level object down to this one; collect_overrides() builds its keys
// from it, so the push and the pop must stay paired.
GameObject* Loader::build_definition(const Json& json, GameObject* parent, int depth,
                                     const std::vector<const Json*>& chain) {
    const Json* name = object_name(json, parent, chain);
    if (!name) return nullptr;
    GameObject& object = scene_.create_object(name->get<std::string>(), parent);
    if (recorder_) recorder_->object(object, parent);
    ++object_count_;
    names_.push_back(object.name());

    expect_keys(json, {"name", "tag", "layer", "active", "transform", "components", "children"},
                &object, "the object");
    // The definition's values go in first and the chain is walked from its inner end, so the
    // outermost instance writes last. With layer 1 in the prefab, 2 in the inner instance and 3 in
    // the outer one, the object ends on layer 3.
    apply_properties(json, object);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        expect_keys(**it,
                    {"prefab", "name", "tag", "layer", "active", "transform", "overrides",
                     "components", "children"},
                    &object, "the prefab instance");
        apply_properties(**it, object);
    }

    // The definition's lists first, then each instance's, innermost first.
    auto for_each_entry = [&](const std::string& key, const auto& build) {
        // Lists add up instead of replacing each other: an instance's entries come on top of the
        // prefab's. A missing list is fine, and one of the wrong type is reported without holding
        // up the others.
        auto from = [&](const Json& owner) {
            auto it = owner.find(key);
            if (it == owner.end()) return;
            if (!it->is_array()) {
                report(&object, {}, "\"" + key + "\" expects a list, got " + describe(*it),
                       current_prefab());
                return;
            }
            for (const Json& entry : *it) build(entry);
        };
        from(json);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) from(**it);
    };
    for_each_entry("components", [&](const Json& entry) { build_component(entry, object); });
    std::vector<const Json*> no_instances;  // a child starts a chain of its own
    // Passing the current chain on would give each child the instance's name and properties. A
    // child that fails has been reported already, so its siblings are still built.
    for_each_entry("children", [&](const Json& child) {
        build_object(child, &object, depth + 1, no_instances);
    });

    names_.pop_back();
    return &object;
}

// Runs once for the definition and once for each instance in the chain, so it writes only the keys
// that are present; an absent key leaves what an earlier call set. A value of the wrong type is
// reported and skipped, and the recorder hears only of values that were applied.
void Loader::apply_properties(const Json& json, GameObject& object) {
    const std::string_view prefab = current_prefab();
    if (auto it = json.find("tag"); it != json.end()) {
        if (it->is_string()) {
            object.set_tag(it->get<std::string>());
            if (recorder_) recorder_->property(object, {Property::Kind::Tag, object.tag()});
        } else {
            report(&object, "tag", "expects a text, got " + describe(*it), prefab);
        }
    }
    if (auto it = json.find("layer"); it != json.end()) {
        // The range is checked in long long before the value is narrowed to int; otherwise
        // 4294967296 could be cut down to 0 and accepted.
        if (it->is_number_integer() && it->get<long long>() >= 0 && it->get<long long>() <= 31) {
            object.set_layer(it->get<int>());
            if (recorder_) recorder_->property(object, {Property::Kind::Layer, {}, object.layer()});
        } else {
            report(&object, "layer", "expects a layer number from 0 to 31, got " + describe(*it),
                   prefab);
        }
    }
    if (auto it = json.find("active"); it != json.end()) {
        if (it->is_boolean()) {
            object.set_active(it->get<bool>());
            if (recorder_) {
                recorder_->property(object, {Property::Kind::Active, {}, 0, it->get<bool>()});
            }
        } else {
            report(&object, "active", "expects true or false, got " + describe(*it), prefab);
        }
    }
    if (auto it = json.find("transform"); it != json.end()) apply_transform(*it, object);
}

// Position, rotation and scale are independent: a bad one is reported and the others still apply.
// They share `v`, which is used only straight after a successful read.
void Loader::apply_transform(const Json& json, GameObject& object) {
    const std::string_view prefab = current_prefab();
    if (!json.is_object()) {
        report(&object, "transform", "expects an object, got " + describe(json), prefab);
        return;
    }
    expect_keys(json, {"position", "rotation", "scale"}, &object, "the transform");
    Transform& t = object.transform();
    Vec3 v{0};
    std::string error;
    if (auto it = json.find("position"); it != json.end()) {
        if (read_vec3(*it, "[x, y, z]", kAxes, v, error)) {
            t.set_local_position(v);
            if (recorder_) recorder_->property(object, {Property::Kind::Position, {}, 0, true, v});
        } else {
            report(&object, "transform.position", error, prefab);
        }
    }
    if (auto it = json.find("rotation"); it != json.end()) {
        if (read_vec3(*it, "Euler angles in degrees [pitch, yaw, roll]", kAngles, v, error)) {
            t.set_local_euler_angles(v);
            if (recorder_) recorder_->property(object, {Property::Kind::Rotation, {}, 0, true, v});
        } else {
            report(&object, "transform.rotation", error, prefab);
        }
    }
    if (auto it = json.find("scale"); it != json.end()) {
        if (read_vec3(*it, "[x, y, z]", kAxes, v, error)) {
            t.set_local_scale(v);
            if (recorder_) recorder_->property(object, {Property::Kind::Scale, {}, 0, true, v});
        } else {
            report(&object, "transform.scale", error, prefab);
        }
    }
}

// Gathers what the enclosing instances override on this type of component for the object at the
// end of names_, each by a path relative to its own root. With names_ = {"Canvas", "Door",
// "Handle"} and root_depth 1, a Collider on Handle has the key "Handle:Collider"; on Door itself
// the relative path is empty and the key is just "Collider".
void Loader::collect_overrides(std::string_view type, std::vector<const Json*>& out) {
    // Inner instances first, so the outermost override is applied last and wins.
    for (auto scope = scopes_.rbegin(); scope != scopes_.rend(); ++scope) {
        if (!scope->overrides) continue;
        const std::string relative = join_names(names_, scope->root_depth + 1);
        const std::string key =
            relative.empty() ? std::string(type) : relative + ":" + std::string(type);
        auto it = scope->overrides->find(key);
        if (it == scope->overrides->end()) continue;
        // Marks the key as matched, so build_instance() does not report it. Two components of one
        // type on the same object share a key, so both receive the override.
        scope->used.insert(key);
        out.push_back(&*it);
    }
}

// The registered type a component entry names; null when the entry is unusable (reported).
const ComponentType* Loader::component_type(const Json& entry, GameObject& object) {
    // Counted before the entry is looked at, so malformed entries use up the expansion limit too.
    if (!within_expansion()) return nullptr;
    const std::string_view prefab = current_prefab();
    if (!entry.is_object()) {
        report(&object, {}, "a component entry must be a JSON object, not " + describe(entry),
               prefab);
        return nullptr;
    }
    expect_keys(entry, {"type", "enabled", "fields"}, &object, "the component");
    auto type_json = entry.find("type");
    if (type_json == entry.end() || !type_json->is_string()) {
        report(&object, {}, "a component needs a \"type\" naming a registered component type",
               prefab);
        return nullptr;
    }
    const std::string& type_name = type_json->get_ref<const std::string&>();
    const ComponentType* type = Registry::instance().find(type_name);
    if (!type) {
        // The hint costs a distance to every type name: only for a problem that is listed.
        const std::string hint = listing() ? did_you_mean(type_name, type_names()) : "";
        report(&object, type_name, "unknown component type" + hint, prefab);
        return nullptr;
    }
    if (!type->create) {
        report(&object, type_name, "this component type cannot be created from a scene file",
               prefab);
        return nullptr;
    }
    return type;
}

// Attaches the component at once and sets its enabled state while reading, but only queues its
// field values. The sources run from the entry itself to the outermost override.
void Loader::build_component(const Json& entry, GameObject& object) {
    const ComponentType* type = component_type(entry, object);
    if (!type) return;
    std::vector<const Json*> sources{&entry};
    collect_overrides(type->name, sources);

    Component& component = object.attach(type->create());
    if (recorder_) recorder_->component(component, *type);
    // An index and not a pointer, because built_ can move its elements as it grows while the
    // queued values still need to find this record.
    const std::size_t built = built_.size();
    built_.push_back({&component, type, current_prefab()});

    // Later sources replace earlier values field by field.
    FieldSources fields;
    for (std::size_t s = 0; s < sources.size(); ++s) {
        read_component_source(*sources[s], s > 0, *type, component, fields);
    }
    // In the order the type declares its fields, not the file's: a slider's range comes
    // before its value, so the value is clamped to the range the file gives.
    std::sort(fields.begin(), fields.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    // Each field occurs once by now, with the value that won. `value` points into the scene or
    // prefab JSON, so those documents must stay alive until the queue has been worked through.
    for (const auto& [field, value] : fields) {
        pending_.push_back({&component, built, type, field, value, current_prefab()});
    }
}

// One source of a component's values: its entry, or an instance's override of it.
void Loader::read_component_source(const Json& source, bool is_override, const ComponentType& type,
                                   Component& component, FieldSources& fields) {
    const std::string_view prefab = current_prefab();
    GameObject& object = component.object();
    // The entry itself was checked by component_type(), so only an override still needs its shape
    // and keys tested. It takes no "type", because its key among the overrides names the component
    // already.
    if (is_override) {
        if (!source.is_object()) {
            report(&object, type.name,
                   "an override expects {\"enabled\": ..., \"fields\": {...}}, got " +
                       describe(source),
                   prefab);
            return;
        }
        expect_keys(source, {"enabled", "fields"}, &object, "the override");
    }
    // Sources are read innermost first, so the last one that gives "enabled" decides, and one that
    // leaves it out keeps the earlier state.
    if (auto it = source.find("enabled"); it != source.end()) {
        if (it->is_boolean()) {
            component.set_enabled(it->get<bool>());
            if (recorder_) recorder_->enabled(component, it->get<bool>());
        } else {
            report(&object, type.name + ".enabled", "expects true or false, got " + describe(*it),
                   prefab);
        }
    }
    auto values = source.find("fields");
    if (values == source.end()) return;
    if (!values->is_object()) {
        report(&object, type.name, "\"fields\" expects an object, got " + describe(*values),
               prefab);
        return;
    }
    for (const auto& [name, value] : values->items()) {
        const FieldInfo* field = type.field(name);
        if (!field) {
            std::vector<std::string_view> known;
            for (const FieldInfo& f : type.fields) known.push_back(f.name);
            const std::string hint = listing() ? did_you_mean(name, known) : "";
            report(&object, type.name + "." + name, "unknown field" + hint, prefab);
            // An unknown field marks the component as failed, but the loop goes on so that the
            // remaining names are checked in the same load.
            failed_components_.insert(&component);
            continue;
        }
        // Keeps one entry per field. A later source swaps the pointer, so an overriding list or
        // object replaces the earlier one whole and is not merged with it.
        auto same = std::find_if(fields.begin(), fields.end(),
                                 [&](const auto& entry) { return entry.first == field; });
        if (same != fields.end()) {
            same->second = &value;
        } else {
            fields.emplace_back(field, &value);
        }
    }
}

}  // namespace host::scene_file
