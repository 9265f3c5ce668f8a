#pragma once
// A scene: the objects of one screen or level, in scene order (roots in
// order, each followed by its descendants depth first), and the per-pass
// lists of the components that run in them.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/core/object.h"

namespace host {

class World;

class Scene {
public:
    Scene(World& world, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    World& world() const { return *world_; }

    GameObject& create_object(std::string name, GameObject* parent = nullptr);
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

    // Scene-wide searches see objects active in the hierarchy only; the
    // *_including_inactive forms are for tools, tests and scripts.
    GameObject* find(std::string_view name) const;
    GameObject* find_including_inactive(std::string_view name) const;
    GameObject* find_with_tag(std::string_view tag) const;
    std::vector<GameObject*> find_all_with_tag(std::string_view tag) const;
    // The first-of-a-type searches remember their answer until the scene's
    // structure changes: every animal asks for the level's managers as it
    // loads and starts, and a walk of the whole scene each time made loading
    // quadratic in the number of animals.
    template <class T>
    T* find_first() const {
        return static_cast<T*>(first_of<T>(true));
    }
    template <class T>
    T* find_first_including_inactive() const {
        return static_cast<T*>(first_of<T>(false));
    }
    template <class T>
    std::vector<T*> find_all(bool include_inactive = false) const {
        std::vector<T*> out;
        visit([&](GameObject& o) {
            if (include_inactive || o.active_in_hierarchy()) {
                for (T* c : o.get_all<T>()) out.push_back(c);
            }
            return true;
        });
        return out;
    }
    // Depth first in scene order, inactive included; stops when `fn` returns false.
    void visit(const std::function<bool(GameObject&)>& fn) const;
    std::size_t object_count() const;

    // The scene's sky material, by name.
    const std::string& sky() const { return sky_; }
    void set_sky(std::string material) { sky_ = std::move(material); }

    // Sound clip lengths in seconds, from the scene's asset table; a clip the
    // table does not name lasts one second.
    float clip_length(std::string_view clip) const;
    void set_clip_length(std::string clip, float seconds) {
        clip_lengths_[std::move(clip)] = seconds;
    }

    // True once the scene is built and its objects have been awakened.
    bool awake() const { return awake_; }

private:
    friend class World;
    friend class GameObject;
    friend class Component;

    GameObject* first_where(const std::function<bool(const GameObject&)>& match) const;

    // What a remembered search found, and the structure version it holds for.
    // A fixed table, so a search never allocates; past its size the oldest
    // entry makes room.
    template <class T>
    static constexpr char kTypeKey = 0;  // its address names T
    struct FirstFound {
        const void* type = nullptr;
        bool active_only = false;
        std::uint64_t version = 0;  // 0: never searched (versions start at 1)
        void* found = nullptr;      // a T*, for the entry's T
    };
    static constexpr std::size_t kRemembered = 24;

    template <class T>
    void* first_of(bool active_only) const {
        FirstFound* memo = nullptr;
        for (FirstFound& entry : first_found_) {
            if (entry.type == &kTypeKey<T> && entry.active_only == active_only) {
                memo = &entry;
                break;
            }
        }
        if (memo && memo->version == structure_version_) return memo->found;
        if (!memo) {
            memo = &first_found_[next_remembered_];
            next_remembered_ = (next_remembered_ + 1) % kRemembered;
        }
        T* found = nullptr;
        visit([&](GameObject& o) {
            if (active_only && !o.active_in_hierarchy()) return true;
            found = o.get<T>();
            return found == nullptr;
        });
        *memo = {&kTypeKey<T>, active_only, structure_version_, static_cast<void*>(found)};
        return found;
    }
    // Called by every change that can alter what a search finds: objects
    // added, moved, activated, deactivated or destroyed; components added or
    // destroyed.
    void structure_changed() { ++structure_version_; }

    // Lifecycle plumbing, used by GameObject and Component.
    void hierarchy_changed(GameObject& root);
    void object_added(GameObject& object);
    void component_added(Component& component);
    // Creation if it has not run, then enable when the component is enabled
    // on an active object; for a component of an object that is active.
    void create_and_enable(Component& component);
    void go_live(Component& component);
    void go_dead(Component& component);
    void list_add(Component& component, int pass);
    void list_remove(Component& component, int pass);
    void awaken();
    void run_starts();
    void run_pass(int pass);
    void compact(int pass);
    void tear_down();
    void destroy_now(GameObject& object);
    void destroy_now(Component& component);
    void destroy_tree(GameObject& object);
    // Marks a component destroyed, runs its on_destroy and drops its tasks and passes.
    void finish(Component& component);

    World* world_;
    std::string name_;
    std::string sky_;
    std::map<std::string, float, std::less<>> clip_lengths_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Component*> lists_[4];
    std::vector<Component*> start_batch_;
    std::vector<Ref<Component>> start_refs_;
    bool list_dirty_[4] = {};
    int iterating_ = -1;
    bool awake_ = false;
    struct ActivationLists {
        std::vector<GameObject*> changed;
        std::vector<Ref<GameObject>> targets;
    };
    std::vector<std::unique_ptr<ActivationLists>> activation_lists_;  // by nesting depth
    std::size_t activation_depth_ = 0;
    std::uint64_t structure_version_ = 1;
    // Searches are made from const methods; the game runs on one thread.
    mutable std::array<FirstFound, kRemembered> first_found_{};
    mutable std::size_t next_remembered_ = 0;
};

}  // namespace host
