/*
 * Poses a figure for one moment of its motion and works out its leg length, step rate, bounds and
 * coat marks. pose_figure condenses the motion into a Frame, places the whole figure with root_of,
 * then goes down the joints parent first, adding the angles from animated to each part's resting
 * ones. Nothing is remembered from one pose to the next: clock, phase and seed come in with the
 * motion, so equal input gives an equal pose. What is cached, the joint list and the leg length,
 * lives in the Figure until relayout(). Coat marks are made apart from the pose, in the space of
 * each part's unit shape.
 */
#include "host/looks/figure_pose.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace host {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTau = 2 * kPi;

// Rounds down rather than toward zero, so negative input still lands in 0 to 1: frac(-0.25) is
// 0.75.
float frac(float x) { return x - std::floor(x); }
// Eases from 0 to 1 with a level start and end, so motions blended with it begin and stop without
// a jerk; input outside 0 to 1 is clamped.
float smooth(float x) {
    x = std::clamp(x, 0.f, 1.f);
    return x * x * (3 - 2 * x);
}
float wave(float cycles) { return std::sin(kTau * cycles); }
// A steady hash of two numbers to 0..1, for the idle life's little choices.
float hash(float a, float b) { return frac(std::sin(a * 12.9898f + b * 78.233f) * 43758.547f); }

enum class Step { stand, walk, trot, gallop, bound, run };

struct GaitShape {
    // Indexed by leg_index(), so the order must stay that of the leg roles in FigurePart::Role.
    std::array<float, 4> offsets;  // left hind, left fore, right hind, right fore
    float duty;                    // share of the cycle a foot is on the ground
};

// An offset moves a leg ahead in the cycle. The walk spaces the feet a quarter cycle apart, while
// the trot moves diagonal pairs together, left hind with right fore. Standing shares the walk's
// shape, but its swing stays 0.
GaitShape gait_shape(Step step) {
    switch (step) {
        case Step::trot:
            return {{0, 0.5f, 0.5f, 0}, 0.45f};
        case Step::gallop:
            return {{0, 0.55f, 0.1f, 0.65f}, 0.35f};
        case Step::bound:
            return {{0, 0.5f, 0.06f, 0.56f}, 0.3f};
        case Step::run:  // a biped's legs half a cycle apart, each arm with the other leg
            return {{0, 0.5f, 0.5f, 0}, 0.38f};
        case Step::stand:
        case Step::walk:
            break;
    }
    return {{0, 0.25f, 0.5f, 0.75f}, 0.62f};
}

bool swims(Figure::Gait g) { return g == Figure::swim_side || g == Figure::swim_updown; }

// Gaits change by speed in leg lengths, so a big animal walks where a small one trots: at 3 m/s a
// hoofed figure with 1 m legs trots, one with 2 m legs still walks. Gaits without a case here, the
// swimmers among them, walk at any speed above standing.
Step step_for(const Figure& figure, float speed, float legs) {
    if (speed < 0.25f) return Step::stand;
    const float rel = speed / std::max(legs, 0.05f);  // leg lengths a second
    switch (figure.gait) {
        case Figure::hoofed:
            return rel < 2.2f ? Step::walk : rel < 5.f ? Step::trot : Step::gallop;
        case Figure::feline:
            return rel < 2.5f ? Step::walk : Step::bound;
        case Figure::biped:
            return rel < 3.f ? Step::walk : Step::run;
        default:
            return Step::walk;
    }
}

// Valid for leg roles alone; another role gives a negative index. It needs the four leg roles to
// stay next to each other in the enum.
int leg_index(FigurePart::Role role) { return role - FigurePart::leg_lh; }
bool fore(FigurePart::Role role) {
    return role == FigurePart::leg_lf || role == FigurePart::leg_rf;
}

// The stride at `speed`, in metres: a little over a leg's length at a stroll, much more at
// a gallop.
float stride(float legs, float speed) { return legs * (1.1f + 0.25f * speed / legs); }

// What the motion comes to at this moment, worked out once and then read by root_of and by each
// joint.
struct Frame {
    float time, phase, speed;
    Step step;
    GaitShape shape;
    float swing;   // hip swing amplitude, radians
    float moving;  // 0 standing to 1 stepping
    float graze;   // 0 to 1, head down
    float attack;  // 0 to 1, the lunge's reach
    float flinch;  // 0 to 1
    float fall;    // 0 alive to 1 lying
    bool seated;
};

Frame frame_of(const Figure& figure, const FigureMotion& m, float legs) {
    Frame f{};
    const bool dead = m.dead >= 0;
    // For the dead, the time since death is taken off the clock. As both run on together the
    // result stands at the moment of death, which stops breathing and idle sways where they were.
    f.time = dead ? m.time - m.dead : m.time;
    f.phase = m.phase;
    f.speed = dead || m.seated ? 0 : m.speed;
    f.seated = m.seated && !dead;
    f.step = step_for(figure, f.speed, legs);
    f.shape = gait_shape(f.step);
    // Nothing up to 0.2 m/s, half at 0.5 and full from 0.8, so steps fade in instead of starting
    // at full size.
    f.moving = smooth((f.speed - 0.2f) / 0.6f);
    if (f.step != Step::stand) {
        // Half the ground covered while the foot is down, over the leg length, is the sine of the
        // hip's swing. A walk at 1 m/s on 1 m legs gives 1.35 * 0.62 / 2 = 0.42, about 25 degrees
        // each way. The clamp keeps the angle under some 53 degrees.
        const float reach = stride(legs, f.speed) * f.shape.duty / (2 * legs);
        f.swing = std::asin(std::clamp(reach, 0.f, 0.8f));
    }
    if (figure.grazes && !dead) {
        // Head down for six seconds in every fourteen, each animal at its own time.
        const float t = frac(f.time / 14.f + m.seed);
        // One factor lowers the head and the other raises it. With seed 0 it starts down at 7.7 s,
        // is fully down from 10 to 11.4 s and is up again by 13.7 s. Moving cancels it.
        f.graze = smooth((t - 0.55f) * 6) * smooth((0.98f - t) * 6) * (1 - f.moving);
    }
    // A lunge takes 0.9 s and peaks halfway; the frac repeats it for as long as the attack time
    // keeps growing.
    if (m.attack >= 0 && !dead) f.attack = std::pow(std::sin(kPi * frac(m.attack / 0.9f)), 2.f);
    if (m.hit >= 0 && m.hit < 0.5f && !dead) f.flinch = std::sin(kPi * m.hit / 0.5f);
    // Squared so the fall gathers speed: at half the time the figure is a quarter of the way over.
    if (dead) f.fall = std::pow(std::min(m.dead / kFigureFallSeconds, 1.f), 2.f);
    return f;
}

// The angles a part turns by this frame, on top of its rest angles: pitch, yaw, roll.
Vec3 animated(const Figure& figure, const Figure::Joint& j, const Frame& f, float seed) {
    const FigurePart& p = *j.part;
    Vec3 d{0};
    const int seg = j.segment;
    const float degrees = 180 / kPi;
    if (p.is_leg()) {
        const int leg = leg_index(p.role);
        const bool front = fore(p.role);
        // This leg's own place in the cycle. In a walk at phase 0.5 the left hind is at 0.5, still
        // on the ground, and the left fore at 0.75, past the 0.62 duty and so in the air.
        const float q = frac(f.phase + f.shape.offsets[static_cast<std::size_t>(leg)]);
        float angle, lift;
        if (q < f.shape.duty) {
            // More pitch takes a hanging leg backward, so this runs from front to back. It is
            // linear in the phase because a planted foot should pass under the body at an even
            // pace.
            angle = -f.swing + 2 * f.swing * (q / f.shape.duty);  // the foot goes back
            lift = 0;
        } else {
            const float s = (q - f.shape.duty) / (1 - f.shape.duty);
            // Starts where the ground part ended and ends where it begins, so the leg meets both
            // ends without a jump.
            angle = f.swing - 2 * f.swing * smooth(s);
            lift = std::sin(kPi * s);
        }
        angle *= f.moving;
        lift *= f.moving;
        const bool arm = figure.gait == Figure::biped && front;
        if (figure.gait == Figure::sprawl && seg == 0) {
            // Legs out to the sides swing forward and back round the upright.
            d.y += (p.at.x < 0 ? 1 : -1) * angle * degrees * 0.8f;
            d.z += lift * 12;
        } else if (seg == 0) {
            d.x += (arm ? -0.5f : 1.f) * angle * degrees;
        } else if (seg == 1 && !arm) {
            // Lift is 0 on the ground, so knees bend only in the air, fore and hind opposite ways;
            // segments further down fold back against the knee.
            d.x += (front ? 1 : -1) * lift * 55;
        } else if (seg >= 2) {
            d.x += (front ? -1 : 1) * lift * 25;
        }
        // Children inherit their parent's turn, so the hip's 80 degrees up and the knee's 80 back
        // cancel: the thigh comes near level and the shin keeps its resting direction. The arms
        // reach forward.
        if (f.seated) {
            if (!front && seg == 0) d.x -= 80;
            if (!front && seg == 1) d.x += 80;
            if (front && seg == 0) d.x -= 45;
            if (front && seg == 1) d.x -= 30;
        }
        // Dead: the legs go slack, a little bent.
        if (seg == 0) d.x = d.x * (1 - f.fall) + f.fall * (front ? -15.f : 20.f);
        if (seg == 1) d.x = d.x * (1 - f.fall) + f.fall * (front ? 20.f : -25.f);
        return d;
    }
    const float cycle = f.phase;
    switch (p.role) {
        case FigurePart::body:
        case FigurePart::rear: {
            if (swims(figure.gait)) {
                // Each link down the chain swings 4 degrees wider and 0.15 of a cycle later, which
                // makes the wave travel toward the tail. A rear counts one further than its
                // segment: behind a 2 degree body it swings 6.
                const float chain = static_cast<float>(seg + (p.role == FigurePart::rear ? 1 : 0));
                const float a = (2.f + 4 * chain) * wave(cycle - 0.15f * chain) * (1 - f.fall);
                (figure.gait == Figure::swim_side ? d.y : d.x) += a;
            } else if (f.step == Step::bound || f.step == Step::gallop) {
                // The spine flexes: fore and hind halves fold toward each other and apart.
                const float flex = (f.step == Step::bound ? 9.f : 4.f) * wave(cycle + 0.25f);
                // Only the hind half turns here; root_of pitches the whole figure on the same
                // quarter-cycle lead.
                d.x += p.role == FigurePart::rear ? -flex : 0;
            } else if (figure.gait == Figure::sprawl) {
                d.y += 4 * wave(cycle) * f.moving;
            }
            break;
        }
        case FigurePart::neck: {
            // Positive pitch lowers the neck. The nod runs at twice the cycle, and the head's
            // below is set slightly off it so the two do not move as one piece.
            d.x += f.graze * 55 + 3 * wave(2 * cycle) * f.moving;
            // A bite reaches forward and up; a charge lowers the horns.
            const bool charges = figure.gait == Figure::hoofed || figure.gait == Figure::amble;
            d.x += f.attack * (charges ? 22.f : -14.f);
            d.x -= f.flinch * 14;
            d.x += f.fall * 25;
            break;
        }
        case FigurePart::head:
            d.x += f.graze * 20 + 4 * wave(2 * cycle + 0.1f) * f.moving;
            d.x -= f.flinch * 10;
            d.x += f.fall * 15;
            break;
        case FigurePart::jaw:
            d.x += f.attack * 30;
            break;
        case FigurePart::ear: {
            // A flick now and then: a quarter second in every few.
            const float slot = std::floor(f.time / 3.f + seed * 7);
            const float in = f.time / 3.f + seed * 7 - slot;
            if (hash(slot, p.at.x) > 0.6f && in < 0.1f)
                d.z += (p.at.x < 0 ? -1 : 1) * 25 * wave(in * 10);
            break;
        }
        case FigurePart::tail: {
            // Counts from 1 so that the first link sways too; links further down get wider swings
            // and a longer lag.
            const float s = static_cast<float>(seg + 1);
            if (swims(figure.gait)) {
                const float a = (14.f + 6 * s) * wave(cycle - 0.15f * (s + 2)) * (1 - f.fall);
                (figure.gait == Figure::swim_side ? d.y : d.x) += a;
            } else {
                const float beat =
                    figure.gait == Figure::sprawl ? 12 * wave(cycle - 0.2f * s) * f.moving : 0;
                // The sway follows the clock, not the steps, so a standing animal's tail still
                // moves: 6 degrees at the first link, 9 at the second. The beat is added for a
                // sprawling walk.
                d.y += (3 + 3 * s) * wave(f.time * 0.45f + seed - 0.12f * s) * (1 - f.fall) + beat;
                // A flick: a sharp sway now and then.
                const float slot = std::floor(f.time / 4.f + seed * 5);
                if (hash(slot, 3.1f) > 0.55f) {
                    // Taking off 0.3 and cutting at 0 leaves one hump in the first half of the 4 s
                    // slot, up to 9.8 degrees at the first link. It is 0 at both ends of the slot,
                    // so going from one slot to the next makes no jump.
                    d.y += 14 * s * std::max(0.f, wave(f.time / 4.f + seed * 5 - slot) - 0.3f) *
                           (1 - f.fall);
                }
                d.x += f.fall * 10;
            }
            break;
        }
        case FigurePart::trunk:
            // Pitch and yaw swing at different rates, so they drift in and out of step and the
            // trunk does not retrace one line.
            d.x += (4 + 4 * static_cast<float>(seg)) * wave(f.time * 0.3f + seed) * (1 - f.fall);
            d.y += 5 * wave(f.time * 0.21f + seed + 0.1f * static_cast<float>(seg)) * (1 - f.fall);
            break;
        case FigurePart::fin:
            // One full scull takes two cycles. A phase wrapped back to 0 at 1 would tilt the fin
            // to one side only.
            if (swims(figure.gait)) d.z += 6 * wave(cycle * 0.5f) * (1 - f.fall);
            break;
        case FigurePart::none:
        default:
            break;
    }
    return d;
}

// The whole figure's place: rising and falling with the steps, lunging, flinching, falling.
glm::mat4 root_of(const Figure& figure, const Frame& f, float legs, float body_height,
                  float body_width, float seed) {
    glm::mat4 m(1);
    float rise = 0, pitch = 0, roll = 0;
    switch (f.step) {
        case Step::walk:
            rise = 0.012f * legs * wave(2 * f.phase);
            break;
        case Step::trot:
        case Step::run:
            // The absolute value gives two rises a cycle, neither dipping below the resting
            // height; gallop and bound below rise and sink once a cycle.
            rise = 0.035f * legs * std::fabs(wave(f.phase));
            break;
        case Step::gallop:
        case Step::bound:
            rise = 0.05f * legs * wave(f.phase);
            pitch = 4 * wave(f.phase + 0.25f);
            break;
        case Step::stand:
            break;
    }
    if (figure.gait == Figure::knuckle) roll += 3 * wave(f.phase) * f.moving;
    rise *= f.moving;
    const float lunge = f.attack * 0.25f * std::max(legs, 0.3f);
    roll += f.flinch * 8 * std::sin(f.time * 40 + seed);
    pitch -= f.flinch * 4;
    // Seated, the hips come down onto the seat by about a shin's length.
    if (f.seated) rise -= legs * 0.48f;
    m = glm::translate(m, Vec3{0, rise, lunge - f.flinch * 0.06f * legs});
    if (f.fall > 0) {
        // Over onto its side, about the body's long axis, down to lie on the ground; a swimmer
        // turns belly up where it is.
        const bool swimmer = swims(figure.gait);
        const float lying = swimmer ? body_height : body_width * 0.5f;
        // The body's axis sinks from its standing height to half its width, where it rests on its
        // flank: for a body 1 m up and 0.6 m wide, from 1 to 0.3. A swimmer's two heights are
        // equal, so it stays at its depth.
        const float y = body_height + (lying - body_height) * f.fall;
        // Read from the right: bring the body's axis to the origin, roll about it, then lift it to
        // the new height. Without the first step the figure would roll about the ground.
        m = glm::translate(m, Vec3{0, y, 0}) *
            glm::rotate(glm::mat4(1), glm::radians(-(swimmer ? 160.f : 88.f) * f.fall),
                        Vec3{0, 0, 1}) *
            glm::translate(glm::mat4(1), Vec3{0, -body_height, 0});
    }
    if (pitch != 0 || roll != 0) {
        // Pitch and roll turn about the body's height, so the body rocks in place instead of
        // swinging over the feet.
        m = glm::translate(m, Vec3{0, body_height, 0}) *
            glm::mat4_cast(from_euler(Vec3{pitch, 0, roll})) *
            glm::translate(glm::mat4(1), Vec3{0, -body_height, 0});
    }
    return m;
}

// The unit shapes are centred on their origin while a part begins at its joint, hence the shift by
// half the length. Capsules and cones stand along y, so their length goes into the y scale and the
// part's height into z. Breathing widens ellipsoids alone.
glm::mat4 shape_matrix(const FigurePart& p, float breathe) {
    glm::mat4 m = glm::translate(glm::mat4(1), Vec3{0, 0, p.length / 2});
    if (p.shape == FigurePart::ellipsoid) {
        return glm::scale(m, Vec3{p.girth.x * breathe, p.girth.y * breathe, p.length});
    }
    m = glm::rotate(m, kPi / 2, Vec3{1, 0, 0});  // the unit shape's height along +z
    return glm::scale(m, Vec3{p.girth.x, p.length, p.girth.y});
}

// Without a part in the body role the first joint serves; null when there are no joints.
const FigurePart* body_part(const Figure& figure) {
    for (const Figure::Joint& j : figure.joints()) {
        if (j.part->role == FigurePart::body) return j.part;
    }
    return figure.joints().empty() ? nullptr : figure.joints().front().part;
}

}  // namespace

Look::Shape look_shape(FigurePart::Shape shape) {
    switch (shape) {
        case FigurePart::capsule:
            return Look::capsule;
        case FigurePart::cone:
            return Look::cone;
        case FigurePart::ellipsoid:
            break;
    }
    // An ellipsoid is a sphere that shape_matrix stretches to the part's girth and length.
    return Look::sphere;
}

float figure_leg_length(const Figure& figure) {
    if (figure.legs_cache >= 0) return figure.legs_cache;
    // The resting poses of the joints give each leg's lowest point below its hip.
    const auto& joints = figure.joints();
    std::vector<glm::mat4> frames(joints.size());
    float longest = 0;
    // Parents come first in the list, so one pass finds each parent's frame ready.
    for (std::size_t i = 0; i < joints.size(); ++i) {
        const FigurePart& p = *joints[i].part;
        const glm::mat4 parent = joints[i].parent < 0 ? glm::mat4(1) : frames[joints[i].parent];
        frames[i] =
            parent * glm::translate(glm::mat4(1), p.at) * glm::mat4_cast(from_euler(p.angles));
        if (!p.is_leg()) continue;
        // From this segment's end up to its leg's hip.
        std::size_t hip = i;
        while (joints[hip].segment > 0) hip = static_cast<std::size_t>(joints[hip].parent);
        const float end = Vec3(frames[i] * glm::vec4(0, 0, p.length, 1)).y;
        longest = std::max(longest, Vec3(frames[hip][3]).y - end);
    }
    // A figure whose legs reach no lower than their hips, or that has none, gets 1, so later
    // divisions by the leg length hold and the cache does not stay at its -1 mark.
    figure.legs_cache = longest > 0 ? longest : 1.f;
    return figure.legs_cache;
}

// Uses the same stride as the hip swing in frame_of, so steps and ground speed agree: 1 m legs at
// 2 m/s stride 1.6 m and make 1.25 cycles a second. Swimmers keep beating at 0.45 even when still,
// while walkers stop at 0.
float gait_cycles_per_second(const Figure& figure, float speed) {
    if (swims(figure.gait)) return 0.45f + 0.12f * speed;
    const float legs = figure_leg_length(figure);
    return std::max(speed, 0.f) / stride(legs, std::max(speed, 0.01f));
}

void pose_figure(const Figure& figure, const FigureMotion& motion, std::vector<PartPose>& out) {
    const auto& joints = figure.joints();
    // out runs parallel to joints(), entry for entry. Sizing it before the loop also keeps the
    // parent references taken below valid.
    out.resize(joints.size());
    if (joints.empty()) return;
    const float legs = swims(figure.gait) ? 1.f : figure_leg_length(figure);
    const Frame f = frame_of(figure, motion, legs);
    const FigurePart* body = body_part(figure);
    // Read in the body's parent frame, so it is the height above the object's origin when the body
    // hangs from the object itself.
    const float body_height = body ? body->at.y : 0;
    const float body_width = body ? body->girth.x : 0;
    const glm::mat4 root = root_of(figure, f, legs, body_height, body_width, motion.seed);
    const float breathe = 1 + 0.015f * wave(f.time / 3.2f + motion.seed) * (1 - f.fall);
    for (std::size_t i = 0; i < joints.size(); ++i) {
        const Figure::Joint& j = joints[i];
        const FigurePart& p = *j.part;
        const glm::mat4& parent =
            j.parent < 0 ? root : out[static_cast<std::size_t>(j.parent)].joint;
        const Vec3 angles = p.angles + animated(figure, j, f, motion.seed);
        // Children build on this matrix, which has no scale in it; the part's size goes into shape
        // alone, or each child would be stretched by its parent's girth.
        out[i].joint =
            parent * glm::translate(glm::mat4(1), p.at) * glm::mat4_cast(from_euler(angles));
        const bool breathes = p.role == FigurePart::body || p.role == FigurePart::rear;
        out[i].shape = out[i].joint * shape_matrix(p, breathes ? breathe : 1.f);
    }
}

// Poses the figure with a default FigureMotion and boxes the corners of each part's unit cube.
// With no parts low stays above high, so a caller must be ready for an inside-out box.
void figure_bounds(const Figure& figure, Vec3& low, Vec3& high) {
    std::vector<PartPose> poses;
    pose_figure(figure, FigureMotion{}, poses);
    low = Vec3{1e9f};
    high = Vec3{-1e9f};
    for (const PartPose& pose : poses) {
        for (int corner = 0; corner < 8; ++corner) {
            // The three bits of the corner number pick the sides: 5 is +x, -y, +z.
            const glm::vec4 c{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f,
                              corner & 4 ? 0.5f : -0.5f, 1};
            const Vec3 p{pose.shape * c};
            low = glm::min(low, p);
            high = glm::max(high, p);
        }
    }
}

}  // namespace host

namespace host {
namespace {

// A mark lying on the surface at `point` with outward `normal`, `w` by `h` across.
glm::mat4 lying_mark(Vec3 point, Vec3 normal, float w, float h, float turn) {
    const Vec3 n = glm::normalize(normal);
    // The helper must not run along the normal, or the cross product would shrink to nothing; x
    // takes over once the normal comes within about 26 degrees of vertical. The normal itself must
    // not be zero.
    const Vec3 helper = std::fabs(n.y) < 0.9f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    Vec3 t1 = glm::normalize(glm::cross(helper, n));
    Vec3 t2 = glm::cross(n, t1);
    const float c = std::cos(turn), s = std::sin(turn);
    const Vec3 a = t1 * c + t2 * s, b = t2 * c - t1 * s;
    glm::mat4 m(1);
    m[0] = glm::vec4(a * w, 0);
    m[1] = glm::vec4(b * h, 0);
    // Flattened along the normal to 0.3 of its shorter side and centred on the surface point, so
    // half of the mark's thickness sinks in.
    m[2] = glm::vec4(n * std::min(w, h) * 0.3f, 0);
    m[3] = glm::vec4(point, 1);
    return m;
}

// A point of the unit shape's surface and its normal: `u` runs along the part (-0.5 to 0.5),
// `angle` round it (0 on top).
void surface(FigurePart::Shape shape, float u, float angle, Vec3& point, Vec3& normal) {
    if (shape == FigurePart::ellipsoid) {
        // Radius of the unit sphere's slice at u: 0.4 at u = 0.3. The max keeps a rounding error
        // at the ends from reaching the root as a negative.
        const float r = std::sqrt(std::max(0.25f - u * u, 0.f));
        normal = glm::normalize(Vec3{std::sin(angle) * r, std::cos(angle) * r, u});
        point = Vec3{std::sin(angle) * r, std::cos(angle) * r, u};
        return;
    }
    // Capsules and cones run along the unit shape's y; the part's top is the unit's -z.
    const float r = shape == FigurePart::cone ? 0.5f * (0.5f - u) : 0.5f;
    normal = Vec3{std::sin(angle), 0, -std::cos(angle)};
    point = Vec3{std::sin(angle) * r, u * 0.5f, -std::cos(angle) * r};
}

void add_ring(std::vector<CoatMark>& out, int joint, const FigurePart& p, float u, float width,
              float tilt, Color color) {
    CoatMark mark{joint, Look::sphere, glm::mat4(1), color, true};
    if (p.shape == FigurePart::ellipsoid) {
        // The slice's diameter and 5 percent more, so the thin disc stands out of the surface as a
        // band. The tilt applies to ellipsoids only.
        const float r = std::sqrt(std::max(0.25f - u * u, 0.f)) * 2.1f;
        mark.local = glm::translate(glm::mat4(1), Vec3{0, 0, u}) *
                     glm::rotate(glm::mat4(1), tilt, Vec3{1, 0, 0}) *
                     glm::scale(glm::mat4(1), Vec3{r, r, width});
    } else {
        const float r = p.shape == FigurePart::cone ? (0.5f - u) * 1.05f : 1.06f;
        mark.local = glm::translate(glm::mat4(1), Vec3{0, u * 0.5f, 0}) *
                     glm::scale(glm::mat4(1), Vec3{r, width, r});
    }
    out.push_back(mark);
}

}  // namespace

std::vector<CoatMark> coat_marks(const Figure& figure) {
    std::vector<CoatMark> out;
    const auto& joints = figure.joints();
    float body_area = 0;
    for (const Figure::Joint& j : joints) {
        const FigurePart& p = *j.part;
        // The largest coated part sets the measure for mark counts, so no part's share is over 1.
        if (p.coat) body_area = std::max(body_area, p.length * (p.girth.x + p.girth.y));
    }
    for (std::size_t i = 0; i < joints.size(); ++i) {
        const FigurePart& p = *joints[i].part;
        if (!p.coat) continue;
        const int joint = static_cast<int>(i);
        const bool trunk_part =
            p.role == FigurePart::body || p.role == FigurePart::rear || p.role == FigurePart::neck;
        if (figure.belly.a > 0 && trunk_part && p.shape == FigurePart::ellipsoid) {
            // A slightly smaller copy moved down: its underside reaches -0.55, past the part's
            // -0.5, while its top stops at 0.35. So the pale colour shows below and stays hidden
            // inside above.
            out.push_back({joint, Look::sphere,
                           glm::translate(glm::mat4(1), Vec3{0, -0.1f, 0}) *
                               glm::scale(glm::mat4(1), Vec3{0.93f, 0.9f, 0.94f}),
                           figure.belly});
        }
        const float share = body_area > 0 ? p.length * (p.girth.x + p.girth.y) / body_area : 1;
        // Marks are dealt out by rough surface. With 20 marks, a body 1.2 m long and 0.5 by 0.5
        // gets 20, and a leg 0.6 m long and 0.1 by 0.1 has a share of 0.1 and gets 2. A coated
        // part gets at least one, however small.
        const int count = std::max(
            1, static_cast<int>(std::round(static_cast<float>(figure.pattern_count) * share)));
        const Color ink = figure.pattern_color;
        switch (figure.pattern) {
            case Figure::plain:
                break;
            case Figure::stripes:
                for (int k = 0; k < count; ++k) {
                    // The centres of equal slices, clear of the ends: four stripes sit at -0.33,
                    // -0.11, 0.11 and 0.33.
                    const float u =
                        -0.44f + 0.88f * (static_cast<float>(k) + 0.5f) / static_cast<float>(count);
                    // Widest toward the rear, leaning a little as a coat's stripes do.
                    const float width =
                        figure.pattern_size * 0.5f / static_cast<float>(count) * (1.3f - 0.8f * u);
                    add_ring(out, joint, p, u, width * 2, 0.18f * u, ink);
                }
                break;
            case Figure::spots:
            case Figure::rosettes:
            case Figure::patches:
                for (int k = 0; k < count; ++k) {
                    // A spiral over the part, jittered, kept off a pale belly.
                    const float t = (static_cast<float>(k) + 0.5f) / static_cast<float>(count);
                    const float u = -0.42f + 0.84f * t;
                    float angle = static_cast<float>(k) * 2.39996f + hash(float(k), float(i));
                    // Brings the angle to between -pi and pi, with 0 on top, so that its size
                    // tells how far round toward the belly the mark lies; the next test needs
                    // that.
                    angle = std::remainder(angle, kTau);
                    // Marks on the underside are drawn back up the flank: 3.0 becomes 2.1.
                    if (figure.belly.a > 0 && std::fabs(angle) > 2.1f) angle *= 0.7f;
                    Vec3 point, normal;
                    surface(p.shape, u, angle, point, normal);
                    // Size and turn are hashed from the mark's number, so they vary from mark to
                    // mark, 0.8 to 1.2 of pattern_size, yet come out the same each time the coat
                    // is built.
                    const float size = figure.pattern_size * (0.8f + 0.4f * hash(float(k), 1.7f));
                    const float turn = hash(float(k), 4.2f) * kPi;
                    const float aspect = figure.pattern == Figure::patches ? 1.3f : 1.f;
                    out.push_back({joint, Look::sphere,
                                   lying_mark(point, normal, size * aspect, size, turn), ink});
                    if (figure.pattern == Figure::rosettes) {
                        // The rosette's heart: the coat again, a shade deeper, inside the ring.
                        Color heart = p.color;
                        heart.r *= 0.82f;
                        heart.g *= 0.75f;
                        heart.b *= 0.7f;
                        out.push_back({joint, Look::sphere,
                                       lying_mark(point + normal * 0.004f, normal, size * 0.55f,
                                                  size * 0.55f, turn),
                                       heart});
                    }
                }
                break;
        }
    }
    return out;
}

}  // namespace host
