#pragma once
// A fresh world with a store attached, the scene names the front end loads
// registered as empty scenes, and a screen built in code.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/prefs_keys.h"
#include "host/audio/audio.h"
#include "host/core/log.h"
#include "host/core/process_reset.h"
#include "host/core/reflect.h"
#include "host/core/world.h"
#include "host/store/prefs.h"
#include "host/ui/camera.h"

namespace support {

// A store that also keeps what has been flushed, so a test can tell a
// durable write from a pending one.
class FlushWatch final : public host::Prefs {
public:
    int get_int(std::string_view key) const override { return live.get_int(key); }
    float get_float(std::string_view key) const override { return live.get_float(key); }
    std::string get_string(std::string_view key) const override { return live.get_string(key); }
    void set_int(std::string_view key, int value) override {
        live.set_int(key, value);
        pending_.push_back([k = std::string(key), value](host::Prefs& p) { p.set_int(k, value); });
    }
    void set_float(std::string_view key, float value) override {
        live.set_float(key, value);
        pending_.push_back(
            [k = std::string(key), value](host::Prefs& p) { p.set_float(k, value); });
    }
    void set_string(std::string_view key, std::string_view value) override {
        live.set_string(key, value);
        pending_.push_back(
            [k = std::string(key), v = std::string(value)](host::Prefs& p) { p.set_string(k, v); });
    }
    bool save() override {
        for (auto& write : pending_) write(durable);
        pending_.clear();
        ++saves;
        return true;
    }
    bool save_and_sync() override {
        save();
        synced = host::MemoryPrefs(durable.values());
        return true;
    }
    bool has_pending() const { return !pending_.empty(); }

    host::MemoryPrefs live;     // what every read sees
    host::MemoryPrefs durable;  // what the last flush made durable
    host::MemoryPrefs synced;   // what the last sync made safe from a power cut
    int saves = 0;

private:
    std::vector<std::function<void(host::Prefs&)>> pending_;
};

inline const char* const kTargetScenes[] = {"Home",     "LevelSelection2", "CarChooseScene",
                                            "GamePlay", "LevelComplet",    "MAinMenu",
                                            "Levels",   "FreeMode",        "SceneChooseScreen"};

// Frames of 1/64 s: every wait the screens use that is a multiple of it lands
// exactly on a frame.
inline constexpr float kFrame = 1.f / 64.f;

struct Screen {
    Screen() : world(host::WorldConfig{kFrame}) {
        world.set_prefs(&prefs);
        for (const char* name : kTargetScenes) {
            world.register_scene(name, [](host::Scene&, std::string&) { return true; });
        }
        host::sound_journal().clear();
    }

    // Builds the screen under `name` in code and loads it; its starts run at the first step.
    void open(const std::string& name, std::function<void(host::Scene&)> build) {
        world.register_scene(name, [build = std::move(build)](host::Scene& s, std::string&) {
            build(s);
            return true;
        });
        world.load_scene_now(name);
    }

    // Runs frames for `seconds` of frame time.
    void run(double seconds) { world.step_frames(static_cast<int>(seconds / kFrame + 0.5)); }

    const std::string& scene() { return world.scene().name(); }

    // A main camera with a sound source, for the click sounds.
    static host::SoundSource& main_camera(host::Scene& s) {
        host::GameObject& camera = s.create_object("Main Camera");
        camera.set_tag("MainCamera");
        camera.add<host::Camera>();
        return camera.add<host::SoundSource>();
    }
    static host::GameObject& hidden(host::Scene& s, const char* name,
                                    host::GameObject* parent = nullptr) {
        host::GameObject& o = s.create_object(name, parent);
        o.set_active(false);
        return o;
    }

    // Process-wide values start afresh before the world exists.
    struct FreshProcess {
        FreshProcess() { host::reset_process(); }
    } fresh;
    FlushWatch prefs;
    host::World world;
};

// Runs every registered check of the component's type and returns the problems found.
inline host::CheckReport check(const host::Component& component) {
    host::CheckReport report;
    const auto* type = host::Registry::instance().type_of(component);
    if (!type) return report;
    for (const auto& rule : type->checks) rule(component, report);
    return report;
}

}  // namespace support
