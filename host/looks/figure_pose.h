#pragma once
// Where each part of a figure is this frame, from what the animal is doing: the gait chosen by
// its speed with a phase per leg and a stride that grows with the speed, the small life of an
// idle animal, an attack, a flinch and a death that falls and then lies still. Plain math on
// the figure's data; the caller keeps the per-animal memory (the gait phase, when it was hit)
// and turns the poses into drawn shapes.

#include <vector>

#include "host/looks/figure.h"
#include "host/looks/look.h"

namespace host {

// What the animal does, as whoever draws it has followed it.
struct FigureMotion {
    float time = 0;       // seconds of game time; idle life runs on it
    float phase = 0;      // the gait's cycle, 0 to 1, advanced by gait_cycles_per_second
    float speed = 0;      // metres a second over the ground
    float attack = -1;    // seconds since the attack began; < 0: not attacking
    float hit = -1;       // seconds since the last hit; < 0: none
    float dead = -1;      // seconds since it died; < 0: alive. Time and phase stop at the death.
    float seed = 0;       // 0 to 1, so a herd does not breathe and graze as one
    bool seated = false;  // sits (a driver at the wheel): thighs forward, arms to the wheel
};

struct PartPose {
    glm::mat4 joint{1};  // the part's own frame to the object's space
    glm::mat4 shape{1};  // the unit look shape (see look.h) to the object's space
};

// A coat mark drawn on a part: a unit look shape in that part's unit shape space.
struct CoatMark {
    int joint = 0;  // index into Figure::joints()
    Look::Shape shape = Look::sphere;
    glm::mat4 local{1};
    Color color{};
    bool ring = false;  // a band round the part, which must reach out of it all the way round
};

// Seconds a death takes to fall; from then on the pose no longer changes.
constexpr float kFigureFallSeconds = 0.9f;

Look::Shape look_shape(FigurePart::Shape shape);
// The height of the hips over the ground at rest: the vertical reach of its longest leg.
float figure_leg_length(const Figure& figure);
// Gait cycles a second at `speed`: the stride grows with the speed, so feet stay planted.
float gait_cycles_per_second(const Figure& figure, float speed);
// Each joint's pose, in the order of figure.joints(); `out` is resized to fit (no allocation
// once it has held as many).
void pose_figure(const Figure& figure, const FigureMotion& motion, std::vector<PartPose>& out);
// The figure's coat marks (stripes, spots, rosettes, patches, a pale belly), the same on every
// run for the same data.
std::vector<CoatMark> coat_marks(const Figure& figure);
// The box round the figure at rest (shapes' corners), in the object's space.
void figure_bounds(const Figure& figure, Vec3& low, Vec3& high);

}  // namespace host
