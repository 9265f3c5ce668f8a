/*
 * Reacts to the first-person player entering the checkpoint's trigger by releasing the walkers
 * under it after a delay, failing the level, or both. on_start looks up the play controller once,
 * and the way-end branch uses that reference. The release runs as a routine, so the trigger
 * callback returns at once while the delay passes. The registration at the end exposes the fields
 * and reports scene set-ups that these two paths could not serve.
 */
#include "play/RouteCheckpoint.h"

#include "game/play_hub.h"
#include "host/animation/animation.h"
#include "host/core/check.h"
#include "host/core/log.h"
#include "host/core/object.h"
#include "host/core/reflect.h"
#include "host/core/scene.h"
#include "host/core/world.h"
#include "host/navigation/route_walker.h"
#include "host/physics/collider.h"

void RouteCheckpoint::on_start() { game_ = host::scene().find_first<PlayHub>(); }

// The two flags are tested independently, so with both set the level fails at once while the
// release is still waiting. Each entry starts a routine of its own.
void RouteCheckpoint::on_trigger_enter(host::Collider& other) {
    if (other.object().name() != "FPS Player") return;
    if (is_Start_Move_Childs) start_routine(delay_In_Walk());
    if (is_Way_End) {
        if (game_) {
            game_->LevelFailed();
        } else {
            host::log("CheckPointManager on \"", object().name(),
                      "\": the route ends here but the scene has no active GameController");
        }
    }
}

host::Routine RouteCheckpoint::delay_In_Walk() {
    co_await host::wait(Run_Delay_Time);
    const std::size_t walkers = object().child_count();
    for (std::size_t i = 0; i < object().child_count(); ++i) {
        // Setting a walker off moves nobody in or out of the checkpoint, so the index stays true.
        HUNT_ASSERT(object().child_count() == walkers,
                    "a checkpoint's walkers changed while it set them off");
        host::GameObject& walker = object().child(i);
        auto* anim = walker.get<host::StateMachine>();
        // A child without a state machine is skipped whole: even if it has a RouteWalker, that is
        // not started.
        if (!anim) continue;
        anim->set_bool("idle", false);
        anim->set_bool("walk", true);
        // The walker is optional here; without one only the animation changes, which the check
        // below reports.
        if (auto* route = walker.get<host::RouteWalker>()) route->start_walk();
    }
}

namespace {

using C = RouteCheckpoint;
const host::Reflect<C> reflect_check_point_manager =
    host::Reflect<C>("CheckPointManager")
        .field("is_Start_Move_Childs", &C::is_Start_Move_Childs)
        .field("Run_Delay_Time", &C::Run_Delay_Time)
        .field("is_Way_End", &C::is_Way_End)
        .field("game_", &C::game_)
        .check([](const C& c, host::CheckReport& report) {
            // Inactive controllers count too, so a scene that keeps its controller switched off at
            // load passes.
            if (c.is_Way_End && !c.object().scene().find_first_including_inactive<PlayHub>()) {
                report.push_back(
                    "is_Way_End needs a GameController in the scene: it fails the "
                    "level");
            }
            for (const auto& child : c.object().children()) {
                if (child->get<host::StateMachine>() && !child->get<host::RouteWalker>()) {
                    report.push_back("child \"" + child->name() +
                                     "\" has a StateMachine but no SimpleNavMove: the release "
                                     "sets it walking on the spot");
                }
            }
        });

}  // namespace
