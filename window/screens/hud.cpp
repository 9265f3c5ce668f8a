#include "window/screens/hud.h"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "host/core/object.h"
#include "host/core/scene.h"
#include "host/core/world.h"
#include "host/kits/fps_player.h"
#include "host/kits/fps_weapon.h"
#include "host/kits/fps_weapon_manager.h"
#include "host/ui/ui.h"
#include "window/controls/aim_view.h"
#include "window/controls/scene_walk.h"
#include "window/render/scene_view.h"
#include "window/screens/fonts.h"
#include "window/sound/animals_seen.h"

namespace window {
namespace {

using host::Vec2;
using host::Vec3;

constexpr double kSurveyEvery = 0.5;  // seconds between looks for new animals
constexpr double kHitShown = 0.3;     // seconds a hit marker shows
constexpr double kKillShown = 0.6;
constexpr double kConfirmShown = 2.5;  // seconds the kill's confirmation reads
constexpr double kPuffSeconds = 0.7;
constexpr Vec3 kUpAxis{0, 1, 0};
constexpr double kDropSeconds = 25;
constexpr double kDropEvery = 0.3;      // seconds of a wounded animal's walk between drops
constexpr std::size_t kRecord = 60;     // frames of every animal's and the eye's places kept
constexpr std::size_t kAfterKill = 30;  // frames recorded after the killing shot (the fall)
constexpr double kSlowMotion = 0.5;     // the replay's pace: half speed
constexpr double kReplayAfter = 8;      // seconds after its kill a level's end still replays it

ImVec2 im(Vec2 v) { return {v.x, v.y}; }

struct Pose {
    Vec3 position{0};
    host::Quat rotation{1, 0, 0, 0};
};
struct Followed {
    float last_health = 0;
    double next_drop = 0;
    std::array<Pose, kRecord> record{};  // its place in each of the last frames, by frame
};
// The level's last kill, from the HUD's own record: the animal's places and the hunter's eye
// up to the shot and a little after, with each frame's game time.
struct KillClip {
    host::Ref<host::GameObject> animal;
    std::array<Pose, kRecord + kAfterKill> poses{};
    std::array<Vec3, kRecord + kAfterKill> eyes{};
    std::array<double, kRecord + kAfterKill> times{};
    std::size_t count = 0;  // frames held
    std::size_t after = 0;  // of them after the shot
    double killed_at = -1;  // game time of the shot; < 0: none
    bool played = false;
    // The replay under way: where it looks from, and how far into the clip (seconds).
    bool playing = false;
    double at = 0;
    Vec3 eye{0};
};
struct Mark {
    Vec3 at{0};
    double since = -1e9;  // game time it appeared
    float size = 1;
};

// What the HUD keeps between frames; fixed rings for the blood, so a long hunt never grows it.
struct HudState {
    SceneMark scene;
    double next_survey = 0;
    double last_now = 0;
    std::vector<SeenAnimal> seen;
    std::vector<Followed> followed;
    double hit_since = -1e9, kill_since = -1e9;
    char confirm[64] = "";
    std::array<Mark, 16> puffs{};
    std::array<Mark, 96> drops{};
    std::size_t next_puff = 0, next_drop = 0;
    std::array<Vec3, kRecord> eye_record{};
    std::array<double, kRecord> time_record{};
    std::size_t recorded = 0;  // frames recorded since the scene began; the ring's head
    KillClip clip;
    float spread = 0;  // the crosshair's opening, 0..1, eased
    const void* reload_of = nullptr;
    double reload_since = 0;
    HudShown shown;
};

HudState& state() {
    static HudState s;
    return s;
}

void follow_animals(HudState& s, host::World& world, Vec3 eye) {
    const double now = world.time().time;
    // Another scene, or another world (its clock starts again) that happens to have one at
    // the same address: everything followed belongs to the old one.
    if (!s.scene.same(world.scene()) || now < s.last_now) {
        s = HudState{};
        s.scene.mark(world.scene());
        s.seen.reserve(256);
        s.followed.reserve(256);
    }
    s.last_now = now;
    if (now >= s.next_survey || now < s.next_survey - 1) {
        s.next_survey = now + kSurveyEvery;
        // Keep the two lists side by side while the gone are dropped.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < s.seen.size(); ++i) {
            if (!s.seen[i].object.get()) continue;
            if (kept != i) {
                s.seen[kept] = std::move(s.seen[i]);
                s.followed[kept] = s.followed[i];
            }
            ++kept;
        }
        s.seen.resize(kept);
        s.followed.resize(kept);
        find_animals(world.scene(), s.seen);
        for (std::size_t i = s.followed.size(); i < s.seen.size(); ++i) {
            const host::Slider* bar = s.seen[i].health.get();
            s.followed.push_back({bar ? bar->value() : 0.f, 0});
        }
    }
    const std::size_t slot = s.recorded % kRecord;
    s.eye_record[slot] = eye;
    s.time_record[slot] = now;
    KillClip& clip = s.clip;
    if (clip.killed_at >= 0 && clip.after < kAfterKill && clip.count < clip.poses.size()) {
        // The fall after the killing shot goes on into the clip.
        if (const host::GameObject* a = clip.animal.get()) {
            clip.poses[clip.count] = {a->transform().position(), a->transform().rotation()};
            clip.eyes[clip.count] = eye;
            clip.times[clip.count] = now;
            ++clip.count;
            ++clip.after;
        } else {
            clip.after = kAfterKill;
        }
    }
    for (std::size_t i = 0; i < s.seen.size(); ++i) {
        const host::GameObject* o = s.seen[i].object.get();
        const host::Slider* bar = s.seen[i].health.get();
        if (!o || !bar) continue;
        Followed& f = s.followed[i];
        const float health = bar->value();
        const Vec3 at = o->transform().position();
        f.record[slot] = {at, o->transform().rotation()};
        if (health < f.last_health) {
            // The shot landed: a puff where it struck (the body's middle), a marker, and for
            // the one that killed, the kill's.
            s.puffs[s.next_puff++ % s.puffs.size()] = {at + Vec3{0, 1.1f, 0}, now, 1};
            s.hit_since = now;
            if (health < kDeadBelow && f.last_health >= kDeadBelow) {
                s.kill_since = now;
                std::snprintf(s.confirm, sizeof s.confirm, "%s down", s.seen[i].species.c_str());
                // The last kill so far: its animal's record up to this frame, oldest first.
                const std::size_t held = std::min(s.recorded + 1, kRecord);
                clip.animal = s.seen[i].object;
                clip.count = 0;
                clip.after = 0;
                for (std::size_t k = 0; k < held; ++k) {
                    const std::size_t from = (s.recorded + 1 + kRecord - held + k) % kRecord;
                    clip.poses[k] = f.record[from];
                    clip.eyes[k] = s.eye_record[from];
                    clip.times[k] = s.time_record[from];
                }
                clip.count = held;
                clip.killed_at = now;
                clip.played = false;
            }
        }
        f.last_health = health;
        const bool wounded = health >= kDeadBelow && health < bar->max();
        if (wounded && now >= f.next_drop) {
            f.next_drop = now + kDropEvery;
            s.drops[s.next_drop++ % s.drops.size()] = {at + Vec3{0, 0.03f, 0}, now, 1};
        }
    }
    ++s.recorded;
}

// The clip's pose and eye `at` seconds into it, between the frames around it.
Pose clip_pose(const KillClip& clip, double at, Vec3& eye) {
    const double t = clip.times[0] + at;
    std::size_t k = 0;
    while (k + 1 < clip.count && clip.times[k + 1] < t) ++k;
    const std::size_t n = std::min(k + 1, clip.count - 1);
    const double span = clip.times[n] - clip.times[k];
    const float u =
        span > 0 ? static_cast<float>(std::clamp((t - clip.times[k]) / span, 0.0, 1.0)) : 0.f;
    eye = glm::mix(clip.eyes[k], clip.eyes[n], u);
    return {glm::mix(clip.poses[k].position, clip.poses[n].position, u),
            glm::slerp(clip.poses[k].rotation, clip.poses[n].rotation, u)};
}

double clip_length(const KillClip& clip) {
    return clip.count > 1 ? clip.times[clip.count - 1] - clip.times[0] : 0;
}

// Starts, runs and ends the replay; true while it shows (the HUD then draws nothing else).
bool run_replay(HudState& s, host::World& world, bool in_play, const Fonts& fonts, ImDrawList* list,
                float width, float height) {
    KillClip& clip = s.clip;
    ReplayView& view = replay_view();
    // The 3D view of this frame was built before the HUD runs: a replay shows from the frame
    // after the one that starts it.
    const bool built_with_replay = view.active;
    const double now = world.time().time;
    const bool ready = clip.killed_at >= 0 && clip.after >= kAfterKill && clip.count > 1 &&
                       clip.animal.get() != nullptr;
    // The level's end (its closing dialogue) shows its last kill again, once.
    if (!clip.playing && !clip.played && ready && !in_play && world.time().time_scale > 0 &&
        now - clip.killed_at < kReplayAfter) {
        clip.playing = true;
        clip.played = true;
        clip.at = 0;
        // From the shot's side: off the line from the hunter to the animal, a few metres out.
        const Pose shot = clip.poses[clip.count - 1 - clip.after];
        const Vec3 hunter = clip.eyes[clip.count - 1 - clip.after];
        Vec3 back = hunter - shot.position;
        back.y = 0;
        const float distance = glm::length(back);
        back = distance > 0.01f ? back / distance : Vec3{0, 0, -1};
        const Vec3 side = glm::normalize(back + 0.9f * glm::cross(kUpAxis, back));
        clip.eye = shot.position + side * std::clamp(distance * 0.5f, 4.f, 9.f) + Vec3{0, 1.8f, 0};
    }
    if (!clip.playing) {
        view.active = false;
        return false;
    }
    clip.at += world.time().unscaled_delta * kSlowMotion;
    if (clip.at >= clip_length(clip) || !clip.animal.get()) {
        clip.playing = false;
        view.active = false;
        return false;
    }
    Vec3 eye_then;
    const Pose pose = clip_pose(clip, clip.at, eye_then);
    view.active = true;
    view.animal = clip.animal.get();
    view.animal_position = pose.position;
    view.animal_rotation = pose.rotation;
    view.alive = clip.times[0] + clip.at < clip.killed_at;
    view.eye = clip.eye;
    view.eye_rotation = host::look_rotation(pose.position + Vec3{0, 0.9f, 0} - clip.eye);
    if (!built_with_replay) return false;
    // A film's bars and its caption.
    const float bar = height * 0.09f;
    list->AddRectFilled({0, 0}, {width, bar}, IM_COL32(0, 0, 0, 255));
    list->AddRectFilled({0, height - bar}, {width, height}, IM_COL32(0, 0, 0, 255));
    ImFont* font = fonts.body ? fonts.body : ImGui::GetFont();
    const char* caption = "Kill replay  -  click or press any key to skip";
    const ImVec2 extent = font->CalcTextSizeA(font->FontSize, FLT_MAX, 0, caption);
    list->AddText(font, font->FontSize, {width / 2 - extent.x / 2, height - bar / 2 - extent.y / 2},
                  IM_COL32(230, 230, 230, 255), caption);
    s.shown.replay = true;
    return true;
}

void draw_blood(ImDrawList* list, HudState& s, const SceneView& view, float width, float height,
                double now) {
    const float scale = height / 720.f;
    for (const Mark& m : s.puffs) {
        const double age = now - m.since;
        if (age < 0 || age > kPuffSeconds) continue;
        Vec2 px;
        if (!view.project(m.at, width, height, px)) continue;
        const float distance = std::max(glm::length(m.at - view.settings().eye), 1.f);
        const float u = static_cast<float>(age / kPuffSeconds);
        const float r = (6 + 30 * u) * scale * std::clamp(12.f / distance, 0.3f, 2.f);
        const auto alpha = static_cast<int>(200 * (1 - u));
        // A red burst with a few flecks thrown out of it.
        list->AddCircleFilled(im(px), r, IM_COL32(150, 10, 10, alpha), 20);
        for (int k = 0; k < 6; ++k) {
            const float a = static_cast<float>(k) * 1.047f + 0.4f;
            const Vec2 fleck = px + Vec2{std::cos(a), std::sin(a) - 0.4f * u} * (r * 1.5f);
            list->AddCircleFilled(im(fleck), r * 0.22f, IM_COL32(120, 0, 0, alpha), 8);
        }
        ++s.shown.blood;
    }
    for (const Mark& m : s.drops) {
        const double age = now - m.since;
        if (age < 0 || age > kDropSeconds) continue;
        Vec2 px;
        if (!view.project(m.at, width, height, px)) continue;
        const float distance = std::max(glm::length(m.at - view.settings().eye), 1.f);
        const float r = std::clamp(40.f / distance, 1.5f, 6.f) * scale;
        const auto alpha = static_cast<int>(220 * (1 - age / kDropSeconds));
        // A drop lies flat on the ground: a squashed disc.
        std::array<ImVec2, 10> rim;
        for (std::size_t k = 0; k < rim.size(); ++k) {
            const float a = static_cast<float>(k) * 0.6283f;
            rim[k] = {px.x + std::cos(a) * r * 1.6f, px.y + std::sin(a) * r * 0.6f};
        }
        list->AddConvexPolyFilled(rim.data(), static_cast<int>(rim.size()),
                                  IM_COL32(110, 5, 5, alpha));
        ++s.shown.blood;
    }
}

void draw_scope(ImDrawList* list, float width, float height, const AimView& aim) {
    const Vec2 c{width / 2, height / 2};
    const float r = height * 0.46f;
    const ImU32 black = IM_COL32(0, 0, 0, 255);
    // The black round the lens: the sides, then a ring thick enough to reach every corner.
    list->AddRectFilled({0, 0}, {c.x - r + 2, height}, black);
    list->AddRectFilled({c.x + r - 2, 0}, {width, height}, black);
    const float reach = std::hypot(r, r) + 4;
    list->AddCircle(im(c), r + reach / 2, black, 96, reach);
    list->AddCircle(im(c), r, IM_COL32(40, 40, 40, 255), 96, 5);
    // The reticle: fine cross hairs with thick outer posts and range marks.
    const ImU32 ink = IM_COL32(10, 10, 10, 235);
    list->AddLine({c.x - r, c.y}, {c.x + r, c.y}, ink, 1.5f);
    list->AddLine({c.x, c.y - r}, {c.x, c.y + r}, ink, 1.5f);
    list->AddRectFilled({c.x - r, c.y - 3}, {c.x - r * 0.45f, c.y + 3}, ink);
    list->AddRectFilled({c.x + r * 0.45f, c.y - 3}, {c.x + r, c.y + 3}, ink);
    list->AddRectFilled({c.x - 3, c.y + r * 0.45f}, {c.x + 3, c.y + r}, ink);
    for (int k = 1; k <= 4; ++k) {
        const float d = r * 0.09f * static_cast<float>(k);
        list->AddCircleFilled({c.x, c.y + d}, 2.5f, ink);
        list->AddCircleFilled({c.x + d, c.y}, 2.5f, ink);
        list->AddCircleFilled({c.x - d, c.y}, 2.5f, ink);
    }
    list->AddCircleFilled(im(c), 2, IM_COL32(200, 20, 20, 255));
    // The zoom step and the breath, under the lens.
    char line[48];
    std::snprintf(line, sizeof line, "%.0fx", static_cast<double>(aim.zoom));
    list->AddText({c.x + r * 0.6f, c.y + r * 0.75f}, IM_COL32(220, 220, 220, 255), line);
    const Vec2 bar_min{c.x - 90, height - 26}, bar_max{c.x + 90, height - 16};
    list->AddRectFilled(im(bar_min), im(bar_max), IM_COL32(60, 60, 60, 255), 4);
    list->AddRectFilled(
        im(bar_min), {bar_min.x + (bar_max.x - bar_min.x) * aim.breath, bar_max.y},
        aim.breath_held ? IM_COL32(120, 200, 255, 255) : IM_COL32(200, 200, 200, 255), 4);
    const char* hint = aim.breath_held ? "holding breath" : "Shift / LB: hold breath";
    const ImVec2 size = ImGui::CalcTextSize(hint);
    list->AddText({c.x - size.x / 2, bar_min.y - size.y - 4}, IM_COL32(220, 220, 220, 255), hint);
}

void draw_irons(ImDrawList* list, float width, float height) {
    // The rifle's sights along the barrel: the front post on the aim, the rear notch round it.
    const Vec2 c{width / 2, height / 2};
    const float u = height / 720.f;
    const ImU32 metal = IM_COL32(25, 25, 28, 255);
    list->AddRectFilled({c.x - 3 * u, c.y}, {c.x + 3 * u, c.y + 60 * u}, metal);
    list->AddRectFilled({c.x - 70 * u, c.y + 14 * u}, {c.x - 14 * u, c.y + 34 * u}, metal, 3 * u);
    list->AddRectFilled({c.x + 14 * u, c.y + 14 * u}, {c.x + 70 * u, c.y + 34 * u}, metal, 3 * u);
    list->AddRectFilled({c.x - 70 * u, c.y + 34 * u}, {c.x + 70 * u, c.y + 120 * u}, metal, 6 * u);
}

void draw_crosshair(ImDrawList* list, float width, float height, float gap) {
    const Vec2 c{width / 2, height / 2};
    const float arm = 10 * height / 720.f;
    const ImU32 shadow = IM_COL32(0, 0, 0, 150), ink = IM_COL32(255, 255, 255, 230);
    const Vec2 dirs[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const Vec2& d : dirs) {
        const Vec2 a = c + d * gap, b = c + d * (gap + arm);
        list->AddLine(im(a + Vec2{1, 1}), im(b + Vec2{1, 1}), shadow, 3);
        list->AddLine(im(a), im(b), ink, 2);
    }
    list->AddCircleFilled(im(c), 1.5f, ink);
}

void draw_hit_marker(ImDrawList* list, float width, float height, bool kill, float fade) {
    const Vec2 c{width / 2, height / 2};
    const float u = height / 720.f * (kill ? 1.4f : 1.f);
    const auto alpha = static_cast<int>(255 * fade);
    const ImU32 ink = kill ? IM_COL32(230, 30, 30, alpha) : IM_COL32(255, 255, 255, alpha);
    const Vec2 dirs[4] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    for (const Vec2& d : dirs) {
        list->AddLine(im(c + d * (7 * u)), im(c + d * (16 * u)), IM_COL32(0, 0, 0, alpha / 2),
                      kill ? 5.f : 4.f);
        list->AddLine(im(c + d * (7 * u)), im(c + d * (16 * u)), ink, kill ? 3.f : 2.f);
    }
}

}  // namespace

bool weapon_in_hand(host::World& world, InHand& out) {
    out = InHand{};
    if (world.scene().name() != "GamePlay") return false;
    const host::fps::Player* player = world.scene().find_first<host::fps::Player>();
    const host::fps::WeaponManager* weapons = player ? player->weapons() : nullptr;
    const host::fps::Weapon* weapon = weapons ? weapons->current() : nullptr;
    if (!weapon) return false;
    out.row = game::weapon_of_kit_object(weapon->object().name());
    out.uses_magazine = weapon->uses_magazine();
    out.magazine = weapon->magazine;
    out.rounds = weapon->rounds < 0 ? weapon->magazine : weapon->rounds;
    out.reloading = weapons->reloading();
    HudState& s = state();
    const double now = world.time().time;
    if (out.reloading && s.reload_of != weapon) s.reload_of = weapon, s.reload_since = now;
    if (!out.reloading) s.reload_of = nullptr;
    if (out.reloading && weapon->reload_time > 0)
        out.reload_share =
            std::clamp(static_cast<float>((now - s.reload_since) / weapon->reload_time), 0.f, 1.f);
    return true;
}

void draw_hud(ImDrawList* list, host::World& world, const SceneView& view, const Fonts& fonts,
              float width, float height, bool in_play) {
    HudState& s = state();
    s.shown = HudShown{};
    if (world.scene().name() != "GamePlay") {
        s.scene.clear();
        replay_view().active = false;
        return;
    }
    follow_animals(s, world, view.settings().eye);
    const double now = world.time().time;
    if (run_replay(s, world, in_play, fonts, list, width, height)) return;
    draw_blood(list, s, view, width, height, now);
    const host::fps::Player* player = world.scene().find_first<host::fps::Player>();
    if (!in_play || !player || player->dead()) return;
    InHand hand;
    if (!weapon_in_hand(world, hand)) return;
    const game::WeaponAim aim = hand.row ? hand.row->aim : game::WeaponAim{};
    const AimView& zoom = aim_view();
    // The crosshair opens with the walk and closes again as the player stands.
    const float moving = std::min(glm::length(player->input().move), 1.f);
    const float delta = world.time().unscaled_delta;
    s.spread += (moving - s.spread) * std::min(delta * 8, 1.f);
    const float u = height / 720.f;
    if (zoom.zoomed && aim.sight == game::Sight::scope) {
        draw_scope(list, width, height, zoom);
        s.shown.scope = true;
    } else if (zoom.zoomed && aim.sight == game::Sight::irons) {
        draw_irons(list, width, height);
        s.shown.irons = true;
    } else if (aim.crosshair) {
        const float gap = (6 + 22 * s.spread * aim.spread) * u;
        draw_crosshair(list, width, height, gap);
        s.shown.crosshair = true;
        s.shown.crosshair_at = {width / 2, height / 2};
        s.shown.crosshair_gap = gap;
    }
    const double since_kill = now - s.kill_since, since_hit = now - s.hit_since;
    if (since_kill >= 0 && since_kill < kKillShown) {
        draw_hit_marker(list, width, height, true, static_cast<float>(1 - since_kill / kKillShown));
        s.shown.kill_marker = true;
    } else if (since_hit >= 0 && since_hit < kHitShown) {
        draw_hit_marker(list, width, height, false, static_cast<float>(1 - since_hit / kHitShown));
        s.shown.hit_marker = true;
    }
    if (since_kill >= 0 && since_kill < kConfirmShown && s.confirm[0]) {
        ImFont* font = fonts.title ? fonts.title : ImGui::GetFont();
        const float size = font->FontSize;
        const ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, 0, s.confirm);
        const Vec2 at{width / 2 - extent.x / 2, height * 0.62f};
        const float fade =
            std::clamp(static_cast<float>((kConfirmShown - since_kill) / 0.5), 0.f, 1.f);
        const auto a = static_cast<int>(255 * fade);
        list->AddRectFilled({at.x - 18, at.y - 8}, {at.x + extent.x + 18, at.y + extent.y + 8},
                            IM_COL32(0, 0, 0, a * 140 / 255), 10);
        list->AddText(font, size, {at.x + 2, at.y + 2}, IM_COL32(0, 0, 0, a), s.confirm);
        list->AddText(font, size, im(at), IM_COL32(255, 215, 90, a), s.confirm);
        s.shown.kill_text = s.confirm;
    }
}

const HudShown& hud_shown() { return state().shown; }

void skip_kill_replay() {
    HudState& s = state();
    if (!s.clip.playing) return;
    s.clip.playing = false;
    replay_view().active = false;
}

bool kill_replay_showing() { return state().clip.playing; }

}  // namespace window
