#pragma once
// The result lines of a run, whoever plays it (a person at the window, the autopilot, a
// replay): one line per level that reached the result screen, read from what the game shows
// and saves, in the words of level_line(), without a count of tries. A recording keeps their
// digest, and its replay must print the same lines.

#include <string>
#include <vector>

#include "app/session/level_report.h"
#include "host/core/ref.h"

class PlayController;
class HuntTally;

namespace host {
class GameObject;
class Scene;
class World;
}  // namespace host

namespace app::replay {

class ResultLines {
public:
    // After each frame; true when it added a line (the last of lines()).
    bool after_frame(host::World& world);
    const std::vector<std::string>& lines() const { return lines_; }

private:
    void entered(host::World& world);

    const host::Scene* scene_ = nullptr;
    host::Ref<host::GameObject> marker_;  // the scene's first object, to see a reload
    int frames_on_screen_ = 0;
    double play_started_ = 0;
    double play_seconds_ = 0;
    bool in_play_ = false;
    bool reported_ = false;
    host::Ref<PlayController> controller_;
    host::Ref<HuntTally> tally_;
    KillCounts kills_{};
    std::string end_message_;
    std::vector<std::string> lines_;
};

}  // namespace app::replay
