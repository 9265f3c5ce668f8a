#pragma once
// Game objects: named, tagged nodes of a scene with a transform, ordered
// children and components.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "host/core/component.h"
#include "host/core/kinds.h"
#include "host/core/math.h"
#include "host/core/ref.h"

namespace host {

class GameObject;
class Scene;

// Placement of an object. Local values are relative to the parent; world
// values are computed through the parents (scale is applied per axis and
// does not shear).
//
// The world placement is cached: reading it walks the parents only after a
// change of this object or an ancestor, and gives the very same numbers the
// walk gives. A change marks the object and its descendants, stopping at any
// already marked (a marked object's descendants are all marked, because a
// refresh refreshes the ancestors first). `moves()` counts those marks, so a
// caller that kept a world value can tell whether it is still current.
class Transform {
public:
    explicit Transform(GameObject& object) : object_(&object) {}

    GameObject& object() const { return *object_; }

    Vec3 position() const;
    void set_position(Vec3 world);
    Quat rotation() const;
    void set_rotation(Quat world);
    Vec3 euler_angles() const { return to_euler(rotation()); }
    void set_euler_angles(Vec3 degrees) { set_rotation(from_euler(degrees)); }

    Vec3 local_position() const { return local_position_; }
    void set_local_position(Vec3 local) {
        local_position_ = local;
        moved();
    }
    Quat local_rotation() const { return local_rotation_; }
    void set_local_rotation(Quat local) {
        local_rotation_ = glm::normalize(local);
        moved();
    }
    Vec3 local_euler_angles() const { return to_euler(local_rotation_); }
    void set_local_euler_angles(Vec3 degrees) {
        local_rotation_ = from_euler(degrees);
        moved();
    }
    Vec3 local_scale() const { return local_scale_; }
    void set_local_scale(Vec3 scale) {
        local_scale_ = scale;
        moved();
    }
    // The product of the scales of this object and its parents.
    Vec3 world_scale() const;

    Vec3 forward() const { return rotation() * kForward; }
    Vec3 up() const { return rotation() * kUp; }
    Vec3 right() const { return rotation() * kRight; }

    // Turns +z toward the point (pitch included).
    void look_at(Vec3 world_point, Vec3 up = kUp);
    // Rotates by Euler angles in the object's own space.
    void rotate(Vec3 euler_degrees);
    // Moves along the object's own axes.
    void translate(Vec3 local_delta);
    void translate_world(Vec3 delta) { set_position(position() + delta); }

    Vec3 to_world_point(Vec3 local_point) const;
    Vec3 to_local_point(Vec3 world_point) const;

    // Grows whenever the world placement may have changed.
    std::uint32_t moves() const { return moves_; }

private:
    friend class GameObject;

    // This object's or an ancestor's placement changed.
    void moved() {
        if (!stale_) mark_stale();
    }
    void mark_stale();
    void refresh() const {
        if (stale_) recompute();
    }
    void recompute() const;

    GameObject* object_;
    Vec3 local_position_{0};
    Quat local_rotation_ = identity_rotation();
    Vec3 local_scale_{1};
    mutable bool stale_ = true;
    // Every child is marked too: a walker moved every frame, whose children
    // nobody reads, skips visiting them (they lie elsewhere in memory) at
    // each move. Only a child's refresh unmarks it, and that clears this.
    mutable bool children_marked_ = false;
    std::uint32_t moves_ = 0;
    mutable Vec3 world_position_{0};
    mutable Quat world_rotation_ = identity_rotation();
    mutable Vec3 world_scale_{1};
};

class GameObject : public Tracked {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject();

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }
    int layer() const { return layer_; }
    void set_layer(int layer) { layer_ = layer; }

    bool active_self() const { return active_self_; }
    // Its own flag and every ancestor's.
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    void set_active(bool active);
    // Destruction was asked for; it happens at the end of the frame.
    bool destroying() const { return destroying_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    GameObject* parent() const { return parent_; }
    std::size_t child_count() const { return children_.size(); }
    GameObject& child(std::size_t index) const { return *children_.at(index); }
    GameObject* child_or_null(std::size_t index) const {
        return index < children_.size() ? children_[index].get() : nullptr;
    }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // Moves the object under `parent` (null: a root), by default keeping its
    // world placement. Placed last among the new parent's children.
    void set_parent(GameObject* parent, bool keep_world = true);
    bool is_descendant_of(const GameObject& ancestor) const;
    // "A/B/C" from the scene root.
    std::string path() const;

    GameObject& create_child(std::string name);

    // The first component of the type on this object, enabled or not.
    template <class T>
    T* get() const {
        for (const auto& c : components_) {
            if (T* typed = as<T>(*c)) return typed;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> get_all() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (T* typed = as<T>(*c)) out.push_back(typed);
        }
        return out;
    }
    // This object first, then its descendants depth first; inactive included.
    template <class T>
    T* get_in_children() const {
        if (T* found = get<T>()) return found;
        for (const auto& child : children_) {
            if (T* found = child->template get_in_children<T>()) return found;
        }
        return nullptr;
    }
    // This object first, then its ancestors, nearest first.
    template <class T>
    T* get_in_parent() const {
        for (const GameObject* o = this; o; o = o->parent_) {
            if (T* found = o->template get<T>()) return found;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Adds a component; on an active object its creation (and enable) run now.
    template <class T, class... Args>
    T& add(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        attach(std::move(component));
        return ref;
    }
    Component& attach(std::unique_ptr<Component> component);

private:
    friend class Scene;
    friend class World;
    friend class Component;

    // `c` as a T when it is one and is not being destroyed, else null.
    template <class T>
    static T* as(Component& c) {
        if (c.destroying_) return nullptr;
        if constexpr (std::is_base_of_v<Component, T>) {
            return is_kind_a<T>(c, c.kind_) ? static_cast<T*>(&c) : nullptr;
        } else {
            return dynamic_cast<T*>(&c);  // an interface beside Component: no kind table
        }
    }

    void refresh_active_flags(std::vector<GameObject*>& changed);

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_self_ = true;
    bool active_in_hierarchy_ = true;
    bool destroying_ = false;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_;
};

}  // namespace host
