#pragma once
// What a level's hunt came to, for the result screen: each species on the quest panel with its
// target and the number taken, the time the play took, the coins earned and the new balance.
// Followed through the host alone while the level plays (the quest panel's rows, the clock,
// the store's balance), and drawn over the result screen between its title and its buttons.

#include <array>
#include <string>

struct ImDrawList;

namespace host {
class World;
}

namespace window {

struct Fonts;

struct HuntSummary {
    struct Row {
        std::string species;        // "Zebra"
        const void* row = nullptr;  // the quest panel's row it was read from
        int target = 0;
        int taken = 0;
    };
    std::array<Row, 8> rows;
    int row_count = 0;
    double seconds = 0;  // of play, from the briefing's end to the level's end
    float coins_before = 0;
    float coins_after = 0;  // the balance on the result screen
    bool ready = false;     // a level was followed and its result screen reached
};

// Once a frame, drawn or not: follows the play scene and, on the result screen, the store.
void follow_hunt(host::World& world);
const HuntSummary& hunt_summary();

// The summary's panel, on the result screen only.
void draw_hunt_summary(ImDrawList* list, host::World& world, const Fonts& fonts, float width,
                       float height);

}  // namespace window
