/*
 * Runs a character toward a random spot while the player is near and lets it idle once the player
 * has moved off. Each frame first chooses the state and moves with the direction left by the frame
 * before, then updates ground contact, facing, pose and direction. A new target therefore steers
 * the movement one frame later. State, target and falling speed persist between frames.
 */
#include "wildlife/Wanderer.h"

#include "host/animation/animation.h"
#include "host/core/log.h"
#include "host/core/reflect.h"
#include "host/core/world.h"
#include "host/physics/character_mover.h"
#include "host/physics/physics.h"

namespace {

host::ClipPlayer* poses_of(const host::Ref<host::GameObject>& holder) {
    return holder ? holder->get<host::ClipPlayer>() : nullptr;
}

}  // namespace

void Wanderer::on_start() {
    if (!Myself) Myself = &object();
    characterController = object().get<host::CharacterMover>();
    if (host::ClipPlayer* poses = poses_of(Myself)) poses->play_queued(IdlePose);
}

void Wanderer::on_frame() {
    const float dt = host::time().delta;
    host::Transform& self = transform();
    if (Player_) {
        const float d = host::distance(Player_->transform().position(), self.position());
        if (d < kNoticeBelow) {
            host::log("dis---under--18");
            if (d < kRunBelow) {
                host::log("dis---under--10");
                state = 0;
                // One spot serves the whole approach; without the flag a new one would be drawn
                // every frame. A player who goes from 9 to 10.5 and back to 9 keeps the same
                // target, since only a distance above 11 clears the flag.
                if (!delay) {
                    const int x = host::world().random_range(kMapMin, kMapEnd);
                    const int z = host::world().random_range(kMapMin, kMapEnd);
                    targetPosition = host::Vec3(x, 0, z);
                    delay = true;
                }
                // The blend at the end of the frame pulls y toward 0, so the falling speed is put
                // back before each move.
                moveDirection.y = fallvelocity;
                if (characterController) characterController->move(moveDirection * Speed * dt);
            } else if (d > kIdleAbove) {
                state = 1;
                delay = false;
            }
        }
    }

    isGrounded = GroundChecking();
    // Levelling the target with the animal keeps the facing and the run direction horizontal.
    targetPosition.y = self.position().y;

    // On the target itself there is no direction: keep the facing and stand.
    const host::Vec3 to = targetPosition - self.position();
    const float length = host::length(to);
    const host::Vec3 toward = length > kOnTarget ? to / length : host::Vec3(0);
    if (length > kOnTarget) {
        // The blend covers a share of the remaining turn: a frame of 0.02 seconds gives 0.02 * 5 =
        // 0.1.
        self.set_rotation(host::lerp(self.rotation(), host::look_rotation(toward), dt * kTurnRate));
    }

    host::ClipPlayer* poses = poses_of(Myself);
    if (state == 1) {
        if (poses) poses->cross_fade(IdlePose, kPoseFade);
        moveDirection = host::Vec3(0);
    } else if (state == 0) {
        if (poses) poses->cross_fade(RunPose, kPoseFade);
        // With Slip 10 and a frame of 0.02 seconds, a fifth of the difference is made up per
        // frame, so the direction bends instead of jumping.
        moveDirection = host::lerp(moveDirection, toward, dt * Slip);
    }

    // At GravityMult 1 a frame of 0.02 seconds off the ground adds -90 * 0.02 = -1.8.
    if (!isGrounded) fallvelocity += GravityMult * kGravity * dt;
}

bool Wanderer::GroundChecking() {
    const auto* collider = object().get<host::Collider>();
    // Without a collider the answer is false, whatever the mover reports.
    if (!collider) return false;
    if (characterController && characterController->is_grounded()) return true;
    const host::Vec3 centre = collider->bounds().center;
    // The ray starts at the centre of the collider's bounds, not at its lower edge; with the
    // default DistanceToGround it is 0.2 long.
    return host::physics().ray_cast(centre, -host::kUp, DistanceToGround + 0.1f).has_value();
}

namespace {

const host::Reflect<Wanderer> reflect_enemy =
    host::Reflect<Wanderer>("Enemy")
        .field("GravityMult", &Wanderer::GravityMult)
        .field("Slip", &Wanderer::Slip)
        .field("Myself", &Wanderer::Myself)
        .field("Speed", &Wanderer::Speed)
        .field("footstepSound", &Wanderer::footstepSound)
        .field("targetPosition", &Wanderer::targetPosition)
        .field("timethink", &Wanderer::timethink)
        .field("RunPose", &Wanderer::RunPose)
        .field("IdlePose", &Wanderer::IdlePose)
        .field("Player_", &Wanderer::Player_)
        .required()
        .field("DistanceToGround", &Wanderer::DistanceToGround)
        .check([](const Wanderer& e, host::CheckReport& report) {
            if (!e.object().get<host::CharacterMover>()) {
                report.push_back(
                    "needs a CharacterMover on the same object: the wanderer moves "
                    "with it");
            }
        });

}  // namespace
