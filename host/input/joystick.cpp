/*
 * Keeps named stick axes that any reader can ask for by name. Enabling a joystick enters its two
 * axes in the world's table and disabling takes them out. A set() or a change of the host input
 * moves the raw deflection, and a refresh, run at most once per frame by the first read or the
 * simulation, moves the smoothed values after it.
 */
#include "host/input/joystick.h"

#include <algorithm>
#include <map>

#include "host/core/feed.h"
#include "host/core/object.h"
#include "host/core/reflect.h"
#include "host/core/scene.h"
#include "host/core/world.h"

namespace host {

// The world's table of virtual axes.
class Joysticks : public System {
public:
    explicit Joysticks(World& world) : world_(&world) {}

    void simulate(float) override { refresh(); }
    void scene_unloading() override { table_.clear(); }

    // Brings every joystick up to this frame, once per frame.
    void refresh() {
        const std::uint64_t frame = world_->time().frame;
        if (frame == refreshed_frame_) return;
        refreshed_frame_ = frame;
        // Input is taken before the smoothing moves, so the smoothed value heads for this frame's
        // deflection. A set() later in the frame shows in axis_raw at once, in axis from the next
        // refresh.
        for (Joystick* j : sticks_) {
            j->take_input();
            j->advance(world_->time().unscaled_delta);
        }
    }

    void add(Joystick& j) {
        sticks_.push_back(&j);
        // The names are read here only; a joystick renamed while enabled keeps its old entries
        // until it is enabled again.
        table_[j.horizontal_axis] = {&j, 0};
        table_[j.vertical_axis] = {&j, 1};
    }

    void remove(Joystick& j) {
        std::erase(sticks_, &j);
        // Matched by owner, not by name, so an entry that another joystick has since taken over
        // stays.
        std::erase_if(table_, [&](const auto& kv) { return kv.second.stick == &j; });
    }

    struct Axis {
        Joystick* stick;
        int component;
    };
    const Axis* find(std::string_view name) const {
        auto it = table_.find(name);
        return it == table_.end() ? nullptr : &it->second;
    }

private:
    World* world_;
    std::vector<Joystick*> sticks_;
    std::map<std::string, Axis, std::less<>> table_;
    // No real frame number, so the first refresh runs even at frame 0.
    std::uint64_t refreshed_frame_ = UINT64_MAX;
};

namespace {

const RegisterSystem<Joysticks> register_joysticks;

// The current world's axis of that name, brought up to this frame; null
// when no live joystick defines it.
const Joysticks::Axis* live_axis(std::string_view name) {
    Joysticks* t = World::exists() ? World::current().system<Joysticks>() : nullptr;
    if (!t) return nullptr;
    t->refresh();
    return t->find(name);
}

Joysticks* table_of(const Component& c) { return c.object().scene().world().system<Joysticks>(); }

}  // namespace

void Joystick::set(Vec2 deflection) {
    FeedScope scope;
    if (FeedWatcher* w = scope.watcher()) w->stick(*this, deflection);
    deflection_ = glm::clamp(deflection, Vec2(-1), Vec2(1));
}

void Joystick::take_input() {
    const Input& in = object().scene().world().input();
    const std::string* names[2] = {&horizontal_axis, &vertical_axis};
    for (int i = 0; i < 2; ++i) {
        if (!in.has_axis(*names[i])) continue;
        const float fed = in.axis(*names[i]);
        // Only a change counts: with the host axis held at 0.5, a set() to 0 stays 0 until the
        // axis moves off 0.5.
        if (fed != last_input_[i]) {
            last_input_[i] = fed;
            deflection_[i] = std::clamp(fed, -1.f, 1.f);
        }
    }
}

void Joystick::advance(float unscaled_delta) {
    // With smoothing 3 and a 0.02 s frame the step is 0.06, so going from 0 to 1 takes 17 frames;
    // a negative smoothing counts as 0 and holds the value.
    const float most = std::max(smoothing, 0.f) * unscaled_delta;
    smoothed_.x = move_towards(smoothed_.x, deflection_.x, most);
    smoothed_.y = move_towards(smoothed_.y, deflection_.y, most);
}

void Joystick::on_enable() {
    if (Joysticks* t = table_of(*this)) t->add(*this);
}

void Joystick::on_disable() {
    if (Joysticks* t = table_of(*this)) t->remove(*this);
    // Nobody can hold a stick that is not on screen.
    deflection_ = smoothed_ = Vec2(0);
}

float Joystick::axis(std::string_view name) {
    const auto* a = live_axis(name);
    return a ? a->stick->smoothed_[a->component] : 0.f;
}

float Joystick::axis_raw(std::string_view name) {
    const auto* a = live_axis(name);
    return a ? a->stick->deflection_[a->component] : 0.f;
}

static const auto reflect_joystick = Reflect<Joystick>("Joystick")
                                         .field("horizontal_axis", &Joystick::horizontal_axis)
                                         .field("vertical_axis", &Joystick::vertical_axis)
                                         .field("smoothing", &Joystick::smoothing)
                                         .op("set_horizontal", &Joystick::set_horizontal)
                                         .op("set_vertical", &Joystick::set_vertical)
                                         .op("release", &Joystick::release);

}  // namespace host
