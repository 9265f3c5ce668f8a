/*
 * Keeps a tree of objects whose world placement is derived from local values on demand. Setters
 * store local values and mark the object and its descendants stale; a world read goes through
 * refresh(), which recomputes only when needed. World-space setters convert through the parent
 * first, which may refresh the ancestors. Changes of activity or parent reach the scene after the
 * object's own state is updated.
 */
#include "host/core/object.h"

#include <algorithm>

#include "host/core/kinds.h"
#include "host/core/scene.h"

namespace host {

// --- Transform --------------------------------------------------------------

void Transform::mark_stale() {
    stale_ = true;
    ++moves_;
    // Refreshing this object alone leaves the flag set, because its children are still stale.
    // Moving and reading a parent repeatedly therefore skips them each time.
    if (children_marked_) return;
    for (const auto& child : object_->children()) child->transform().moved();
    children_marked_ = true;
}

// The walk up the parents, in the order every world value has always been
// computed in, so the cached values are the same numbers bit for bit.
void Transform::recompute() const {
    const GameObject* parent = object_->parent();
    if (parent) parent->transform().refresh();
    Vec3 position = local_position_;
    Quat rotation = local_rotation_;
    Vec3 scale = local_scale_;
    for (const GameObject* p = parent; p; p = p->parent()) {
        const Transform& t = p->transform();
        // Scale, then rotation, then offset, one level at a time: without rotation, local x 1
        // under a parent at 10 with scale 2 ends at 12.
        position = t.local_position_ + t.local_rotation_ * (t.local_scale_ * position);
        rotation = t.local_rotation_ * rotation;
        scale *= t.local_scale_;
    }
    world_position_ = position;
    world_rotation_ = rotation;
    world_scale_ = scale;
    stale_ = false;
    // This child is fresh again, so the parent's next move must visit its children. If the flag
    // stayed set, this cache would miss that move.
    if (parent) parent->transform().children_marked_ = false;
}

Vec3 Transform::world_scale() const {
    refresh();
    return world_scale_;
}

Quat Transform::rotation() const {
    refresh();
    return world_rotation_;
}

Vec3 Transform::to_world_point(Vec3 local_point) const {
    Vec3 point = local_point;
    for (const GameObject* o = object_; o; o = o->parent()) {
        const Transform& t = o->transform();
        point = t.local_position_ + t.local_rotation_ * (t.local_scale_ * point);
    }
    return point;
}

Vec3 Transform::to_local_point(Vec3 world_point) const {
    const Vec3 scale = world_scale();
    // A zero axis is divided by 1 instead, avoiding infinity or NaN. Without rotation, world x 14
    // with position 10 and scale 2 gives local x 2.
    const Vec3 safe{scale.x == 0 ? 1 : scale.x, scale.y == 0 ? 1 : scale.y,
                    scale.z == 0 ? 1 : scale.z};
    return (glm::inverse(rotation()) * (world_point - position())) / safe;
}

Vec3 Transform::position() const {
    refresh();
    return world_position_;
}

void Transform::set_position(Vec3 world) {
    const GameObject* parent = object_->parent();
    local_position_ = parent ? parent->transform().to_local_point(world) : world;
    moved();
}

void Transform::set_rotation(Quat world) {
    const GameObject* parent = object_->parent();
    const Quat parent_rotation = parent ? parent->transform().rotation() : identity_rotation();
    local_rotation_ = glm::normalize(glm::inverse(parent_rotation) * world);
    moved();
}

void Transform::look_at(Vec3 world_point, Vec3 up) {
    const Vec3 direction = world_point - position();
    // This is a squared length: a point nearer than 1e-6 leaves the rotation unchanged.
    if (glm::dot(direction, direction) < 1e-12f) return;
    set_rotation(look_rotation(direction, up));
}

void Transform::rotate(Vec3 euler_degrees) {
    local_rotation_ = glm::normalize(local_rotation_ * from_euler(euler_degrees));
    moved();
}

void Transform::translate(Vec3 local_delta) { set_position(position() + rotation() * local_delta); }

// --- GameObject -------------------------------------------------------------

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::set_active(bool active) {
    if (active_self_ == active) return;
    active_self_ = active;
    scene_->hierarchy_changed(*this);
}

// Updates this flag before descending, because each child reads its parent's. Only objects whose
// flag flipped are added, parents first; a child switched on under an inactive parent is not.
void GameObject::refresh_active_flags(std::vector<GameObject*>& changed) {
    const bool now = active_self_ && (!parent_ || parent_->active_in_hierarchy_);
    if (now != active_in_hierarchy_) {
        active_in_hierarchy_ = now;
        changed.push_back(this);
    }
    for (auto& child : children_) child->refresh_active_flags(changed);
}

bool GameObject::is_descendant_of(const GameObject& ancestor) const {
    for (const GameObject* p = parent_; p; p = p->parent_) {
        if (p == &ancestor) return true;
    }
    return false;
}

std::string GameObject::path() const {
    std::string out = name_;
    for (const GameObject* p = parent_; p; p = p->parent_) out = p->name_ + "/" + out;
    return out;
}

void GameObject::set_parent(GameObject* parent, bool keep_world) {
    if (parent == parent_) return;
    if (parent == this || (parent && parent->is_descendant_of(*this))) return;  // no cycles
    // Read while the old parents still apply. Reading also clears stale_, so the moved() below
    // really marks the subtree and counts a move.
    const Vec3 world_position = transform_.position();
    const Quat world_rotation = transform_.rotation();
    const Vec3 world_scale = transform_.world_scale();

    auto& from = parent_ ? parent_->children_ : scene_->roots_;
    auto it =
        std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == this; });
    // Ownership is taken out before the erase, which would otherwise destroy this object.
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);
    parent_ = parent;
    (parent ? parent->children_ : scene_->roots_).push_back(std::move(self));
    transform_.moved();

    if (keep_world) {
        transform_.set_position(world_position);
        transform_.set_rotation(world_rotation);
        const Vec3 parent_scale = parent ? parent->transform_.world_scale() : Vec3(1);
        // World scale 6 under parent scale 2 becomes local 3; where the parent's axis is 0, the
        // world value is stored unchanged.
        transform_.set_local_scale(
            {parent_scale.x != 0 ? world_scale.x / parent_scale.x : world_scale.x,
             parent_scale.y != 0 ? world_scale.y / parent_scale.y : world_scale.y,
             parent_scale.z != 0 ? world_scale.z / parent_scale.z : world_scale.z});
    }
    scene_->hierarchy_changed(*this);
}

GameObject& GameObject::create_child(std::string name) {
    return scene_->create_object(std::move(name), this);
}

Component& GameObject::attach(std::unique_ptr<Component> component) {
    Component& ref = *component;
    ref.object_ = this;
    // The kind comes from the actual class, and is set before the scene is told because typed
    // lookups through get() test it.
    ref.kind_ = kind_of(typeid(ref));
    components_.push_back(std::move(component));
    scene_->component_added(ref);
    return ref;
}

}  // namespace host
