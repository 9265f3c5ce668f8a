#pragma once
// A world with a scene built in code, loaded the way a scene file would be.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "host/core/world.h"

class WorldTest : public ::testing::Test {
protected:
    void load(std::function<void(host::Scene&)> build) {
        world.register_scene("Test", [build](host::Scene& scene, std::string&) {
            build(scene);
            return true;
        });
        ASSERT_TRUE(world.load_scene_now("Test"));
    }
    void run_seconds(float seconds) {
        world.step_frames(static_cast<int>(seconds / world.frame_time() + 0.5f));
    }

    host::World world;
};
