/*
 * Owns a tree of game objects and takes their components through creation, enabling, start,
 * repeated passes, disabling and destruction. awaken brings up the objects built so far; after it,
 * activation changes and added components go through create_and_enable at once. A live component
 * waits in the start list until run_starts moves it to the passes it uses, which run_pass then
 * walks. The lists hold raw pointers and each component stores its slot in them, so removal blanks
 * an entry and compact closes the gaps later. Callbacks may change the scene, so flags are checked
 * again after them.
 */
#include "host/core/scene.h"

#include <algorithm>

#include "host/core/world.h"

namespace host {

Scene::Scene(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

Scene::~Scene() {
    if (awake_) tear_down();
}

GameObject& Scene::create_object(std::string name, GameObject* parent) {
    structure_changed();
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *object;
    ref.parent_ = parent;
    // Only the parent's state counts here: a new root is active, and a child of an inactive parent
    // starts inactive.
    ref.active_in_hierarchy_ = !parent || parent->active_in_hierarchy_;
    (parent ? parent->children_ : roots_).push_back(std::move(object));
    return ref;
}

// Visits parents before children and siblings in order, which is why both loops push in reverse:
// roots A (children B, C) and D come out as A, B, C, D. A false from fn ends the whole walk. The
// stack holds raw pointers, so fn must not destroy objects still to be visited.
void Scene::visit(const std::function<bool(GameObject&)>& fn) const {
    // Explicit stack: deep hierarchies must not exhaust the call stack.
    std::vector<GameObject*> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!fn(*o)) return;
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) {
            stack.push_back(it->get());
        }
    }
}

float Scene::clip_length(std::string_view clip) const {
    auto it = clip_lengths_.find(clip);
    return it == clip_lengths_.end() ? 1.f : it->second;
}

std::size_t Scene::object_count() const {
    std::size_t count = 0;
    visit([&](GameObject&) { return ++count, true; });
    return count;
}

GameObject* Scene::first_where(const std::function<bool(const GameObject&)>& match) const {
    GameObject* found = nullptr;
    visit([&](GameObject& o) {
        if (match(o)) found = &o;
        return found == nullptr;
    });
    return found;
}

GameObject* Scene::find(std::string_view name) const {
    return first_where([&](const GameObject& o) {
        return o.active_in_hierarchy() && !o.destroying_ && o.name() == name;
    });
}

// Unlike find, this also returns objects already marked for destruction.
GameObject* Scene::find_including_inactive(std::string_view name) const {
    return first_where([&](const GameObject& o) { return o.name() == name; });
}

GameObject* Scene::find_with_tag(std::string_view tag) const {
    return first_where([&](const GameObject& o) {
        return o.active_in_hierarchy() && !o.destroying_ && o.tag() == tag;
    });
}

std::vector<GameObject*> Scene::find_all_with_tag(std::string_view tag) const {
    std::vector<GameObject*> out;
    visit([&](GameObject& o) {
        if (o.active_in_hierarchy() && !o.destroying_ && o.tag() == tag) out.push_back(&o);
        return true;
    });
    return out;
}

// --- lifecycle ----------------------------------------------------------------

void Scene::hierarchy_changed(GameObject& root) {
    structure_changed();
    // Callbacks may change the hierarchy again, so each nesting level has
    // lists of its own; they are kept for the next change, which then
    // allocates nothing.
    if (activation_lists_.size() <= activation_depth_)
        activation_lists_.push_back(std::make_unique<ActivationLists>());
    // The lists sit behind unique_ptr, so this reference survives when a nested change grows the
    // outer vector.
    ActivationLists& lists = *activation_lists_[activation_depth_];
    ++activation_depth_;
    // Restores the depth and empties the lists on every way out, including the early return below.
    struct Leave {
        Scene& scene;
        ActivationLists& lists;
        ~Leave() {
            lists.changed.clear();
            lists.targets.clear();
            --scene.activation_depth_;
        }
    } leave{*this, lists};

    // The flags are refreshed even before the scene is awake, so awaken later reads the right
    // state; only the callbacks wait.
    root.refresh_active_flags(lists.changed);
    if (!awake_) return;
    // Each object is handled only if it is still in the state this change put it in.
    auto& targets = lists.targets;
    targets.assign(lists.changed.begin(), lists.changed.end());
    for (auto& target : targets) {
        GameObject* o = target.get();
        if (!o || o->destroying_) continue;
        // Remembers the state being applied. If the second of three components deactivates the
        // object in on_enable, the nested change disables those already live, and the outer loop
        // breaks before the third.
        const bool active = o->active_in_hierarchy_;
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.destroying_) continue;
            if (active) {
                if (!o->active_in_hierarchy_) break;
                create_and_enable(c);
            } else {
                if (o->active_in_hierarchy_) break;
                if (c.live_) go_dead(c);
                // Outside the live check on purpose: a disabled component keeps its routines, but
                // deactivating its object must stop them.
                world_->scheduler().stop_routines(c);
            }
        }
    }
}

void Scene::component_added(Component& c) {
    structure_changed();
    if (awake_ && c.object_->active_in_hierarchy_) create_and_enable(c);
}

void Scene::create_and_enable(Component& c) {
    if (!c.created_) {
        // Set before the callback, so if on_create switches its object off and on again, the
        // nested call does not create the component twice.
        c.created_ = true;
        c.on_create();
    }
    // The creation may have deactivated the object or destroyed the component.
    if (c.enabled_ && !c.live_ && !c.destroying_ && c.object_->active_in_hierarchy_) go_live(c);
}

void Scene::go_live(Component& c) {
    // Live and listed before on_enable runs, so a callback that disables the component lets
    // go_dead undo both.
    c.live_ = true;
    // A component that has not started joins the start list alone; one enabled again later goes
    // straight to its passes, so on_start is not repeated.
    if (!c.started_) {
        list_add(c, Component::kStartPass);
    } else {
        for (int pass = Component::kFramePass; pass < Component::kPassCount; ++pass) {
            if (c.uses_pass_[pass]) list_add(c, pass);
        }
    }
    c.on_enable();
}

void Scene::go_dead(Component& c) {
    c.live_ = false;
    // Covers the start list too: a component disabled before its start loses its place and is
    // listed again by the next go_live.
    for (int pass = 0; pass < Component::kPassCount; ++pass) list_remove(c, pass);
    c.on_disable();
}

void Scene::list_add(Component& c, int pass) {
    // A slot of -1 means not listed; anything else is the index in that pass's list, so a
    // component is never entered twice.
    if (c.slot_[pass] >= 0) return;
    c.slot_[pass] = static_cast<std::int32_t>(lists_[pass].size());
    lists_[pass].push_back(&c);
}

void Scene::list_remove(Component& c, int pass) {
    const std::int32_t slot = c.slot_[pass];
    if (slot < 0) return;
    // Blanked rather than erased, which keeps the other components' slots and the index of a
    // running pass correct.
    lists_[pass][static_cast<std::size_t>(slot)] = nullptr;
    c.slot_[pass] = -1;
    list_dirty_[pass] = true;
}

// Closes gaps in order and rewrites the slots: A, null, C becomes A, C, and C's slot goes from 2
// to 1. A list being walked is left alone, since shifting entries would make the walk skip some.
void Scene::compact(int pass) {
    if (!list_dirty_[pass] || iterating_ == pass) return;
    auto& list = lists_[pass];
    std::size_t out = 0;
    for (Component* c : list) {
        if (!c) continue;
        c->slot_[pass] = static_cast<std::int32_t>(out);
        list[out++] = c;
    }
    list.resize(out);
    list_dirty_[pass] = false;
}

void Scene::awaken() {
    // Set before any callback, so components added from on_create are brought up by
    // component_added; the snapshot below does not include objects made later.
    awake_ = true;
    std::vector<Ref<GameObject>> objects;
    std::size_t components = 0;
    visit([&](GameObject& o) {
        objects.emplace_back(&o);
        components += o.components_.size();
        return true;
    });
    // Room for every component of the scene in every pass, so components
    // enabled during play join their passes without the lists growing.
    for (auto& pass : lists_) pass.reserve(components);
    start_batch_.reserve(components);
    start_refs_.reserve(components);
    for (auto& ref : objects) {
        GameObject* o = ref.get();
        if (!o || o->destroying_) continue;
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            if (!o->active_in_hierarchy_) break;
            Component& c = *o->components_[i];
            if (!c.destroying_) create_and_enable(c);
        }
    }
}

void Scene::run_starts() {
    auto& list = lists_[Component::kStartPass];
    // Starts never run inside starts (they run at the top of a frame only),
    // so the batch and its references are scratch kept for their capacity.
    std::vector<Component*>& batch = start_batch_;
    std::vector<Ref<Component>>& refs = start_refs_;
    // Repeats until the list stays empty, so components enabled by an on_start are started in this
    // same call.
    while (!list.empty()) {
        batch.clear();
        batch.swap(list);
        list_dirty_[Component::kStartPass] = false;
        // These entries have left the list; a stale slot would block list_add or make list_remove
        // blank someone else's entry.
        for (Component* c : batch) {
            if (c) c->slot_[Component::kStartPass] = -1;
        }
        refs.assign(batch.begin(), batch.end());
        for (auto& ref : refs) {
            Component* c = ref.get();
            // An earlier start may have disabled or destroyed this one. If it was disabled and
            // enabled again, it is in both this batch and the new list, and started_ makes the
            // second round skip it.
            if (!c || !c->live_ || c->started_ || c->destroying_) continue;
            // Set before on_start, so a component that disables and enables itself there returns
            // to its passes, not to the start list.
            c->started_ = true;
            for (int pass = Component::kFramePass; pass < Component::kPassCount; ++pass) {
                if (c->uses_pass_[pass]) list_add(*c, pass);
            }
            c->on_start();
        }
        refs.clear();
    }
}

void Scene::run_pass(int pass) {
    auto& list = lists_[pass];
    iterating_ = pass;
    // The count is fixed here, so components joining during the pass wait for its next run; those
    // leaving show up as null.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c || !c->live_) continue;
        switch (pass) {
            case Component::kFramePass:
                c->on_frame();
                break;
            case Component::kLatePass:
                c->on_late_frame();
                break;
            case Component::kPhysicsPass:
                c->on_physics_step();
                break;
            default:
                break;
        }
    }
    // Must be reset first, because compact refuses the pass being iterated.
    iterating_ = -1;
    compact(pass);
}

// Marks the whole tree, then disables every live component, then finishes them all, so on_destroy
// comes after the tree's on_disable calls. The objects are not freed here; that is left to the
// caller.
void Scene::destroy_tree(GameObject& root) {
    structure_changed();
    std::vector<GameObject*> objects;
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->destroying_ = true;
        objects.push_back(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) {
            stack.push_back(it->get());
        }
    }
    // Index loops: a callback may add components.
    for (GameObject* o : objects) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.live_) go_dead(c);
        }
    }
    for (GameObject* o : objects) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) finish(*o->components_[i]);
    }
}

void Scene::finish(Component& c) {
    structure_changed();
    c.destroying_ = true;
    world_->scheduler().stop_all(c);
    // A component that was never created gets no on_destroy, and clearing the flag first prevents
    // a second call.
    if (c.created_) {
        c.created_ = false;
        c.on_destroy();
    }
    // on_destroy may have started something; nothing of it may outlive the component.
    world_->scheduler().stop_all(c);
    // The caller may free the component next, and a raw pointer left in a list would dangle.
    for (int pass = 0; pass < Component::kPassCount; ++pass) list_remove(c, pass);
}

void Scene::destroy_now(GameObject& object) {
    destroy_tree(object);
    structure_changed();
    auto& siblings = object.parent_ ? object.parent_->children_ : roots_;
    // Searched for only after the callbacks, which may have shifted the siblings. Erasing frees
    // the object and its subtree, so the reference is dead afterwards.
    auto it = std::find_if(siblings.begin(), siblings.end(),
                           [&](const auto& p) { return p.get() == &object; });
    if (it != siblings.end()) siblings.erase(it);
}

void Scene::destroy_now(Component& c) {
    if (c.live_) go_dead(c);
    finish(c);
    auto& list = c.object_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
    structure_changed();
}

void Scene::tear_down() {
    // The size is read again each round, so roots added by a callback are torn down too. No root
    // is freed until all the callbacks have run.
    for (std::size_t i = 0; i < roots_.size(); ++i) destroy_tree(*roots_[i]);
    roots_.clear();
    structure_changed();
    for (auto& list : lists_) list.clear();
    awake_ = false;
}

}  // namespace host
