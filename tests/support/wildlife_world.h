#pragma once
// A PlayWorld for wildlife and route tests: process-wide values (the
// player-view and objective events, the per-shot damage) start clean, and
// the sounds played and the log lines written can be counted.

#include <gtest/gtest.h>

#include <string>

#include "host/audio/audio.h"
#include "host/core/log.h"
#include "host/core/math.h"
#include "host/core/object.h"
#include "host/core/process_reset.h"
#include "host/core/scene.h"
#include "host/core/world.h"
#include "host/navigation/nav_area.h"
#include "host/store/prefs.h"
#include "objectives/HuntTally.h"
#include "play/PlayController.h"
#include "player/ShotDamage.h"
#include "support/play_world.h"

namespace test_support {

class WildlifeWorld : public PlayWorld {
protected:
    WildlifeWorld() {
        reset_statics();
        host::sound_journal().clear();
    }
    ~WildlifeWorld() override { reset_statics(); }

    static void reset_statics() { host::reset_process(); }

    host::GameObject& make_at(const char* name, host::Vec3 at, host::GameObject* parent = nullptr) {
        host::GameObject& o = make(name, parent);
        o.transform().set_position(at);
        return o;
    }
    // Walkable ground of the area "Default", centred on the origin.
    host::NavArea& ground(float size = 200) {
        auto& area = make("Ground").add<host::NavArea>();
        area.size = {size, size};
        return area;
    }
    int sounds_played(const std::string& clip) const {
        int n = 0;
        for (const auto& played : host::sound_journal().played) n += played == clip;
        return n;
    }
    int lines_with(const std::string& fragment) const {
        int n = 0;
        for (const auto& line : log.lines()) n += line.find(fragment) != std::string::npos;
        return n;
    }

    host::LogCapture log;
};

}  // namespace test_support
