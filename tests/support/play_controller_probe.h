#pragma once
// The play controller with the two endings the player's health reaches
// counted instead of run, for tests that want the call and not the whole
// play scene behind it.

#include "play/PlayController.h"

namespace test_support {

class PlayControllerProbe : public PlayController {
public:
    int level_failed = 0;
    int character_death = 0;

    void LevelFailed() override { ++level_failed; }
    void Character_Death() override { ++character_death; }
};

}  // namespace test_support
