#pragma once
// Process-wide values of the game (events, static counters, the driving
// inputs) outlive scene loads on purpose. Tools that start a fresh game in a
// running process (each scenario script, each test fixture that wants one)
// put them back to their start values through this one list.
//
// A class that owns such values registers their reset next to it:
//
//   static const host::ProcessReset reset_game_control([] { DrivingBridge::driving = false; });

#include <functional>

namespace host {

// Adds a reset; resets run in registration order.
void register_process_reset(std::function<void()> reset);

// Registers from a static initialiser.
struct ProcessReset {
    explicit ProcessReset(std::function<void()> reset) { register_process_reset(std::move(reset)); }
};

// Runs every registered reset. Only between worlds, never during a frame.
void reset_process();

}  // namespace host
