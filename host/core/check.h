#pragma once
// Checks of programmer errors: a call that breaks a stated contract ("only
// between frames", ...). A broken contract is a fault in the code, not in a
// scene or a script, so it stops the program with a message that names the
// misuse and where it happened, instead of going on in a state nobody planned.
//
// The checks are compiled in when HUNT_CHECKS is 1: in debug and sanitizer
// builds (the HUNT_CHECKS option of the build; see CMakeLists.txt). Elsewhere
// they cost nothing and the condition is not evaluated, so it must have no
// side effect.
//
// Designer errors (a scene, a script, a store) never come here: they stay log
// lines and `hunt check` messages the designer can act on.
//
//   HUNT_ASSERT(!in_frame_, "World::load_scene_now during a frame; use load_scene");

#ifndef HUNT_CHECKS
#define HUNT_CHECKS 0
#endif

namespace host {

// Prints "hunt: programmer error: <message> (<condition>, <file>:<line>)" to
// the standard error and aborts.
[[noreturn]] void contract_broken(const char* condition, const char* message, const char* file,
                                  int line);

// Whether HUNT_ASSERT checks in this build.
constexpr bool kChecksOn = HUNT_CHECKS != 0;

}  // namespace host

#if HUNT_CHECKS
#define HUNT_ASSERT(condition, message) \
    ((condition) ? (void)0 : ::host::contract_broken(#condition, message, __FILE__, __LINE__))
#else
#define HUNT_ASSERT(condition, message) ((void)sizeof(!(condition)))
#endif
