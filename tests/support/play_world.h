#pragma once
// A world with an in-memory store and one empty scene, for component tests
// that build their objects in code.

#include <gtest/gtest.h>

#include <string>

#include "host/core/object.h"
#include "host/core/scene.h"
#include "host/core/world.h"
#include "host/store/prefs.h"

namespace test_support {

class PlayWorld : public ::testing::Test {
protected:
    PlayWorld() {
        world.set_prefs(&prefs);
        world.register_scene("Test", [](host::Scene&, std::string&) { return true; });
        world.load_scene_now("Test");
    }

    host::GameObject& make(const char* name, host::GameObject* parent = nullptr) {
        return world.scene().create_object(name, parent);
    }
    // Runs frames for `seconds` of frame time.
    void run_for(double seconds) {
        const int frames = static_cast<int>(seconds / world.frame_time() + 0.5);
        world.step_frames(frames);
    }

    host::MemoryPrefs prefs;
    host::World world;
};

}  // namespace test_support
