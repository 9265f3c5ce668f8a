// The hunt's HUD in play, on pictures drawn offscreen: the crosshair of the weapon in hand, the
// scope's surround, the hit and kill markers, and the weapon's picture following a switch.
#include "window/screens/hud.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/session/game_session.h"
#include "game/prefs_keys.h"
#include "host/core/object.h"
#include "host/core/reflect.h"
#include "host/core/scene.h"
#include "host/kits/fps_player.h"
#include "host/kits/fps_weapon.h"
#include "host/kits/fps_weapon_manager.h"
#include "host/store/prefs.h"
#include "host/ui/camera.h"
#include "host/ui/ui.h"
#include "play/PlayController.h"
#include "window/app/shooter.h"
#include "window/controls/aim_view.h"
#include "window/screens/layout.h"
#include "window/shared_shooter.h"

namespace {

// The fixture brings a real level to the point where the hunter can act. Each test then changes
// the world, steps it where the change needs a frame, and draws it with shoot(). A frame is judged
// in two ways, by the pixels of the picture and by what window::hud_shown() reports, and both are
// read after the drawing. The zoom lives in window::aim_view(), outside the world, so the fixture
// resets it on both sides of a test.
constexpr int kWidth = 640, kHeight = 360;

// Level 4 in play with the sniper, past its briefing.
class Hud : public testing::Test {
protected:
    Hud() {
        world = app::fresh_world(HUNT_SOURCE_SCENES, 1);
        world->set_prefs(&prefs);
        // The store is filled here because SetUp() loads the scene afterwards, with these values
        // already in place.
        prefs.set_int(prefs_keys::unlocking_no_pref, 4);
        prefs.set_int("Level", 4);
        prefs.set_int("tutorial_first", 1);
        prefs.set_string("SelectedCArs", "Pickup_Sniper");
        window::aim_view() = window::AimView{};
    }
    ~Hud() override { window::aim_view() = window::AimView{}; }

    void SetUp() override {
        ASSERT_TRUE(world->load_scene_now("GamePlay")) << world->last_load_error();
        auto* controller = world->scene().find_first<PlayController>();
        ASSERT_NE(controller, nullptr);
        // Waits at most 3600 frames for the briefing's button. A null button is waited out like
        // one that does not accept input yet, and the loop stops at the first click.
        for (int i = 0; i < 60 * 60; ++i) {
            world->step();
            host::Button* ok = controller->ObjectiveDialogue_Ok_Btn.get();
            if (ok && ok->accepts_input()) {
                ok->click();
                break;
            }
        }
        world->step_frames(120);
        ASSERT_NE(weapons(), nullptr);
    }

    // Null when the scene has no player. SetUp() asserts on this once, so the tests use the result
    // without checking it again.
    host::fps::WeaponManager* weapons() {
        auto* player = world->scene().find_first<host::fps::Player>();
        return player ? player->weapons() : nullptr;
    }
    // Takes the weapon of that first-person object in hand.
    void take(const char* kit_object) {
        for (const auto& w : weapons()->all()) {
            if (w && w->object().name() == kit_object) {
                // Marked as carried before select() is asked for its slot, so the weapon already
                // counts as the hunter's when the switch is made.
                w->carried = true;
                ASSERT_TRUE(weapons()->select(w->slot)) << kit_object;
            }
        }
        // One frame for the switch to take effect, so a caller can shoot at once.
        world->step();
    }
    // Draws the world as it stands and calls no step() itself. A failed drawing is recorded with
    // EXPECT, because an ASSERT cannot be used in a function that returns a value.
    window::Picture shoot() {
        std::string error;
        window::Picture p = test_support::shared_shooter().shoot(*world, kWidth, kHeight, error);
        EXPECT_FALSE(p.rgba.empty()) << error;
        return p;
    }
    // Near black is enough: each channel may be 0 to 7, and alpha is not looked at. White likewise
    // starts at 231.
    static bool black(const unsigned char* px) { return px[0] < 8 && px[1] < 8 && px[2] < 8; }
    static bool white(const unsigned char* px) { return px[0] > 230 && px[1] > 230 && px[2] > 230; }

    // Declared before the world, so it is destroyed after it: the world is given this store's
    // address.
    host::MemoryPrefs prefs;
    std::unique_ptr<host::World> world;
};

TEST_F(Hud, TheCrosshairIsAtTheCentreWithAGunAndNotWithTheKnife) {
    window::Picture p = shoot();
    ASSERT_TRUE(window::hud_shown().crosshair);
    EXPECT_EQ(window::hud_shown().crosshair_at, host::Vec2(kWidth / 2, kHeight / 2));
    // Its right arm, a few pixels right of the centre.
    const int gap = static_cast<int>(window::hud_shown().crosshair_gap);
    int lit = 0;
    // Looks at four pixels on the centre row. With a gap of 6 they are x = 327 to 330 at y = 180,
    // and one white pixel is enough.
    for (int x = kWidth / 2 + gap + 1; x < kWidth / 2 + gap + 5; ++x)
        lit += white(p.at(x, kHeight / 2));
    EXPECT_GT(lit, 0) << "no arm drawn right of the centre";

    take("knife");
    p = shoot();
    EXPECT_FALSE(window::hud_shown().crosshair);
    lit = 0;
    // The same four pixels as before, using the gap kept from the gun's frame, since the knife has
    // no crosshair to measure.
    for (int x = kWidth / 2 + gap + 1; x < kWidth / 2 + gap + 5; ++x)
        lit += white(p.at(x, kHeight / 2));
    EXPECT_EQ(lit, 0) << "a crosshair with the knife";
}

TEST_F(Hud, TheScopesSurroundCoversTheCornersOnlyWhenZoomedWithTheSniper) {
    const std::pair<int, int> corners[] = {
        {2, 2}, {kWidth - 3, 2}, {2, kHeight - 3}, {kWidth - 3, kHeight - 3}};
    // Counts from 0 to 4, so the checks can demand that no corner is dark or that all of them are,
    // never just some.
    auto dark_corners = [&](const window::Picture& p) {
        int n = 0;
        for (const auto& [x, y] : corners) n += black(p.at(x, y));
        return n;
    };
    EXPECT_EQ(dark_corners(shoot()), 0) << "not zoomed";
    // Set directly, without a scope key. The test does not clear it before taking the pistol, so
    // the last part is about the weapon in hand.
    window::aim_view().zoomed = true;
    window::aim_view().zoom = 6;
    window::Picture p = shoot();
    EXPECT_TRUE(window::hud_shown().scope);
    EXPECT_EQ(dark_corners(p), 4);
    // The point (360, 220) lies inside the lens. Without this check a wholly black picture would
    // pass the corner test.
    EXPECT_FALSE(black(p.at(kWidth / 2 + 40, kHeight / 2 + 40))) << "the lens is not black";

    take("M19");  // a pistol zooms through nothing
    p = shoot();
    EXPECT_FALSE(window::hud_shown().scope);
    EXPECT_EQ(dark_corners(p), 0);
}

TEST_F(Hud, AHitShowsItsMarkerInTheNextFrameAndAMissShowsNone) {
    // A shot at the sky hits nothing.
    weapons()->current()->rounds = 5;
    host::GameObject* animal = world->scene().find_with_tag("Flesh");
    ASSERT_NE(animal, nullptr);
    world->step();
    shoot();
    EXPECT_FALSE(window::hud_shown().hit_marker);
    EXPECT_FALSE(window::hud_shown().kill_marker);

    // The weapons' hit route: the animal's health operation, as a bullet calls it.
    ASSERT_EQ(host::send_message(*animal, "HealthStatus"), 1);
    world->step();
    shoot();
    // Either marker will do, because the one hit may wound the animal or kill it.
    EXPECT_TRUE(window::hud_shown().hit_marker || window::hud_shown().kill_marker);
    EXPECT_GT(window::hud_shown().blood, 0) << "no blood where it was hit";
    world->step_frames(60);
    shoot();
    EXPECT_FALSE(window::hud_shown().hit_marker) << "the marker stays";
}

TEST_F(Hud, AKillShowsItsOwnMarkerAndTheSpeciesName) {
    host::GameObject* zebra = nullptr;
    for (host::GameObject* o : world->scene().find_all_with_tag("Flesh")) {
        const auto* bar = o->get_in_children<host::Slider>();
        // There is no break, so the last zebra with a health bar is the one used.
        if (o->name().find("Zebra") != std::string::npos && bar) zebra = o;
    }
    ASSERT_NE(zebra, nullptr);
    world->step();
    shoot();  // the HUD has seen it alive
    // Hits until the kill marker shows, at most 20 times. The drawing belongs inside the loop,
    // because the condition reads what the HUD last showed.
    for (int i = 0; i < 20 && !window::hud_shown().kill_marker; ++i) {
        host::send_message(*zebra, "HealthStatus");
        world->step();
        shoot();
    }
    EXPECT_TRUE(window::hud_shown().kill_marker);
    EXPECT_EQ(window::hud_shown().kill_text, "Zebra down");
}

TEST_F(Hud, TheLevelsEndReplaysItsLastKillWhichEndsByItself) {
    host::GameObject* zebra = nullptr;
    for (host::GameObject* o : world->scene().find_all_with_tag("Flesh")) {
        if (o->name().find("Zebra") != std::string::npos && o->get_in_children<host::Slider>())
            zebra = o;
    }
    ASSERT_NE(zebra, nullptr);
    // The zebra in plain view, twenty metres ahead of the hunter, when it is shot.
    const host::GameObject* eye = host::main_camera();
    ASSERT_NE(eye, nullptr);
    host::Vec3 ahead = eye->transform().forward();
    ahead.y = 0;
    // The view direction is flattened before it is normalised, so the distance is 20 whatever the
    // camera's pitch. Subtracting the eye's height then puts the animal at y = 0: an eye at (10,
    // 1.7, 5) looking along z gives (10, 0, 25).
    zebra->transform().set_position(eye->transform().position() + glm::normalize(ahead) * 20.f -
                                    host::Vec3{0, eye->transform().position().y, 0});
    for (int i = 0; i < 80; ++i) {  // the HUD's record fills
        world->step();
        shoot();
    }
    host::send_message(*zebra, "HealthStatus");
    for (int i = 0; i < 40; ++i) {  // the shot and the fall
        world->step();
        shoot();
    }
    EXPECT_FALSE(window::hud_shown().replay) << "not while the play goes on";
    // The level's closing dialogue.
    auto* controller = world->scene().find_first<PlayController>();
    ASSERT_TRUE(controller && controller->FailDialogue);
    // Opening the dialogue by hand stands in for the level's end, so the hunt need not be played
    // out.
    controller->FailDialogue->set_active(true);
    world->step();
    shoot();  // the frame that starts it; the view shows it from the next
    world->step();
    const window::Picture first = shoot();
    ASSERT_TRUE(window::hud_shown().replay);
    // The zebra's white fills the middle of its first frame.
    int white = 0;
    // The middle half each way is x 160 to 479 and y 90 to 269, or 57600 pixels, of which just
    // over 100 must be bright.
    for (int y = kHeight / 4; y < kHeight * 3 / 4; ++y)
        for (int x = kWidth / 4; x < kWidth * 3 / 4; ++x)
            white +=
                Hud::white(first.at(x, y)) ||
                (first.at(x, y)[0] > 200 && first.at(x, y)[1] > 200 && first.at(x, y)[2] > 200);
    EXPECT_GT(white, 100) << "the killed animal is not in the replay's first frame";
    int frames = 0;
    // The limit of 1200 frames turns an endless replay into a failed check instead of a hung test.
    while (window::hud_shown().replay && frames < 60 * 20) {
        world->step();
        shoot();
        ++frames;
    }
    EXPECT_FALSE(window::hud_shown().replay) << "the replay never ended";
    EXPECT_GT(frames, 60) << "a replay of a second or more";
    EXPECT_FALSE(window::replay_view().active);
    // Once: the dialogue staying up does not show it again.
    world->step();
    shoot();
    EXPECT_FALSE(window::hud_shown().replay);
}

TEST_F(Hud, TheWeaponsPictureFollowsASwitch) {
    // Where the HUD canvas puts the weapon's picture.
    const window::Layout layout(kWidth, kHeight);
    window::Rect panel;
    for (const auto& root : world->scene().roots()) {
        if (!root->active_self()) continue;
        for (const window::PlacedWidget& w : layout.place(*root)) {
            if (w.object->name() == "WeaponPanel") panel = w.rect;
        }
    }
    // Also catches a panel that was not found, since the rectangle is then still empty.
    ASSERT_GT(panel.size().x, 0) << "no weapon picture on the HUD";
    // Copies red, green and blue without alpha. The rectangle is the same for each picture, so the
    // copies have equal length and compare byte by byte.
    auto crop = [&](const window::Picture& p) {
        std::vector<unsigned char> out;
        for (int y = int(panel.min.y); y < int(panel.max.y); ++y)
            for (int x = int(panel.min.x); x < int(panel.max.x); ++x)
                out.insert(out.end(), p.at(x, y), p.at(x, y) + 3);
        return out;
    };
    const auto sniper = crop(shoot());
    take("knife");
    const auto knife = crop(shoot());
    EXPECT_NE(sniper, knife);
    take("Sniper");
    // Exact equality, although the world has moved on by two steps: it holds only while nothing
    // that changes by itself shows inside the panel.
    EXPECT_EQ(crop(shoot()), sniper) << "back to the sniper's picture";
}

}  // namespace
