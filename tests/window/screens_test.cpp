// What a person sees in the window, checked on pictures drawn offscreen: every scene shows
// something and no two alike, the Home screen's play button, an animal where the camera puts
// it, and the level grid's locks.
#include "window/screens/screens.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <memory>

#include "app/session/game_session.h"
#include "game/prefs_keys.h"
#include "host/core/object.h"
#include "host/core/scene.h"
#include "host/store/prefs.h"
#include "host/ui/camera.h"
#include "host/ui/ui.h"
#include "window/app/shooter.h"
#include "window/screens/layout.h"
#include "window/shared_shooter.h"

namespace {

// Draws scenes offscreen at a small fixed size and judges them by counting pixels of a given
// colour. A helper loads a scene, steps it and keeps the world, its store and the picture
// together; a test then counts in a rectangle taken from the screen layout or from the camera's
// projection. Flat panels are matched by their exact colour within a tolerance, lit 3D surfaces by
// the proportions of their channels. A picture does not follow later changes to the world, so
// tests that move something shoot again.
constexpr int kWidth = 640, kHeight = 360;

window::Shooter& shooter() { return test_support::shared_shooter(); }

// Handled through a unique_ptr, since the world keeps the address of prefs and the struct must
// stay where it was made.
struct Shown {
    std::unique_ptr<host::World> world;
    host::MemoryPrefs prefs;
    window::Picture picture;
};

// A scene loaded and run for `frames` frames, then drawn.
std::unique_ptr<Shown> show(const std::string& scene, const std::filesystem::path& folder,
                            int frames = 2, int unlocked = 0) {
    auto shown = std::make_unique<Shown>();
    shown->world = app::fresh_world(folder, 1);
    shown->world->set_prefs(&shown->prefs);
    // Zero leaves the key out altogether, as on a fresh store, rather than storing a 0. It is
    // written before the load so that the scene finds it when it starts.
    if (unlocked) shown->prefs.set_int(prefs_keys::unlocking_no_pref, unlocked);
    EXPECT_TRUE(shown->world->load_scene_now(scene)) << shown->world->last_load_error();
    shown->world->step_frames(frames);
    std::string error;
    shown->picture = shooter().shoot(*shown->world, kWidth, kHeight, error);
    // An empty picture is how a failed shot shows itself; error then says why.
    EXPECT_FALSE(shown->picture.rgba.empty()) << error;
    return shown;
}

std::filesystem::path game_scenes() { return HUNT_SOURCE_SCENES; }

// The colour a lit surface of `c` shows, at any brightness: the same proportions of red, green
// and blue.
bool lit_like(const unsigned char* px, host::Color c) {
    // Dividing by the brightest channel cancels the shading. For the blue {0.1, 0.2, 0.9} the
    // proportions are 0.11, 0.22 and 1; a dim pixel (14, 28, 128) gives 0.11, 0.22 and 1 as well,
    // so it matches.
    const float top = std::max({float(px[0]), float(px[1]), float(px[2])});
    const float want = std::max({c.r, c.g, c.b});
    // Very dark pixels are refused because rounding to whole steps distorts their proportions. The
    // check also keeps both divisions below from dividing by zero, so it must stay ahead of them.
    if (top < 25 || want <= 0) return false;
    return std::abs(px[0] / top - c.r / want) < 0.12f &&
           std::abs(px[1] / top - c.g / want) < 0.12f && std::abs(px[2] / top - c.b / want) < 0.12f;
}

int count_lit_like(const window::Picture& p, host::Color colour,
                   window::Rect r = {{0, 0}, {0, 0}}) {
    // A rectangle without width stands for the whole picture. Others are clipped to the picture,
    // so one that hangs over the edge is fine, and the right and bottom edges are not counted
    // themselves.
    if (r.size().x <= 0) r = {{0, 0}, {static_cast<float>(p.width), static_cast<float>(p.height)}};
    int n = 0;
    for (int y = std::max(0, int(r.min.y)); y < std::min(p.height, int(r.max.y)); ++y) {
        for (int x = std::max(0, int(r.min.x)); x < std::min(p.width, int(r.max.x)); ++x) {
            if (lit_like(p.at(x, y), colour)) ++n;
        }
    }
    return n;
}

bool near(const unsigned char* px, host::Color c, int tolerance) {
    const float want[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i) {
        // The wanted channel is rounded to the 0 to 255 scale: 0.58 becomes 148, so a tolerance of
        // 40 accepts 108 to 188. One channel out of range is enough to refuse the pixel.
        if (std::abs(px[i] - static_cast<int>(want[i] * 255.f + 0.5f)) > tolerance) return false;
    }
    return true;
}

// Pixels of `picture` within `r` (whole picture when empty) close to `colour`.
int count_near(const window::Picture& p, host::Color colour, int tolerance,
               window::Rect r = {{0, 0}, {0, 0}}) {
    if (r.size().x <= 0) r = {{0, 0}, {static_cast<float>(p.width), static_cast<float>(p.height)}};
    int n = 0;
    for (int y = std::max(0, int(r.min.y)); y < std::min(p.height, int(r.max.y)); ++y) {
        for (int x = std::max(0, int(r.min.x)); x < std::min(p.width, int(r.max.x)); ++x) {
            if (near(p.at(x, y), colour, tolerance)) ++n;
        }
    }
    return n;
}

int distinct_colours(const window::Picture& p) {
    std::map<unsigned, int> seen;
    // Every third pixel each way is enough to tell a blank screen, 214 by 120 samples at this
    // size. The count can therefore fall short of the true number of colours, but never exceed it.
    for (int y = 0; y < p.height; y += 3) {
        for (int x = 0; x < p.width; x += 3) {
            const unsigned char* c = p.at(x, y);
            ++seen[(unsigned(c[0]) << 16) | (unsigned(c[1]) << 8) | c[2]];
        }
    }
    return static_cast<int>(seen.size());
}

// These are the names the scenes are loaded by, so their spelling must stay as it is.
const char* const kScenes[] = {
    "Boot",     "Home",   "LevelSelection2", "CarChooseScene",    "LevelComplet",
    "MAinMenu", "Levels", "FreeMode",        "SceneChooseScreen", "GamePlay"};

TEST(Screens, EverySceneShowsSomethingAndNoTwoAlike) {
    std::vector<std::unique_ptr<Shown>> shots;
    for (const char* scene : kScenes) {
        // Boot goes on to Home by itself, so the 30 frames must end before that, or the two
        // pictures would show the same screen.
        shots.push_back(show(scene, game_scenes(), 30));
        EXPECT_GT(distinct_colours(shots.back()->picture), 20) << scene << " looks blank";
    }
    for (std::size_t a = 0; a < shots.size(); ++a) {
        for (std::size_t b = a + 1; b < shots.size(); ++b) {
            EXPECT_NE(shots[a]->picture.rgba, shots[b]->picture.rgba)
                << kScenes[a] << " and " << kScenes[b] << " look the same";
        }
    }
}

// The rectangle the layout gives a widget of the scene, found by name.
window::Rect widget_rect(host::World& world, const std::string& name) {
    // The layout gets the same size as the pictures, so its rectangles can be used directly as
    // pixel positions.
    const window::Layout layout(kWidth, kHeight);
    for (const auto& root : world.scene().roots()) {
        for (const auto& w : layout.place(*root)) {
            if (w.object->name() == name) return w.rect;
        }
    }
    ADD_FAILURE() << "no widget " << name;
    return {};
}

TEST(Screens, HomePlayButtonShowsTheButtonColourAndItsLabel) {
    auto home = show("Home", game_scenes());
    const window::Rect play = widget_rect(*home->world, "PlayButton");
    const float area = play.size().x * play.size().y;
    ASSERT_GT(area, 100);
    const host::Color face{0.96f, 0.58f, 0.13f, 1};
    EXPECT_GT(count_near(home->picture, face, 40, play), area * 0.3f);
    // The label: white glyph pixels in the middle of the button, and none outside buttons.
    window::Rect middle = play;
    // Cutting 30% off each side leaves the middle 40% of the width: a button from 200 to 300 is
    // searched from 230 to 270. The upper limit below is thus about the whole strip, which a label
    // must not fill.
    middle.min.x += play.size().x * 0.3f;
    middle.max.x -= play.size().x * 0.3f;
    const int white = count_near(home->picture, {1, 1, 1, 1}, 30, middle);
    EXPECT_GT(white, 20);
    EXPECT_LT(white, area * 0.4f);
}

TEST(Screens, AnAnimalShowsAtItsProjectedPlaceInItsColourAndNowhereElse) {
    auto fixture = show("Fixture", HUNT_WINDOW_TEST_SCENES);
    const host::Color blue{0.1f, 0.2f, 0.9f, 1};
    host::GameObject* beast = fixture->world->scene().find("Beast");
    ASSERT_NE(beast, nullptr);
    host::Vec2 centre;
    // No camera is passed, so the answer is for the scene drawn last; this has to come before
    // another shot.
    ASSERT_TRUE(shooter().view().project(beast->transform().position() + host::Vec3{0, 1, 0},
                                         kWidth, kHeight, centre));
    const window::Rect around{centre - host::Vec2{40, 40}, centre + host::Vec2{40, 40}};
    const int inside = count_lit_like(fixture->picture, blue, around);
    const int all = count_lit_like(fixture->picture, blue);
    EXPECT_GT(inside, 1000);
    // Equal counts mean that not one pixel of this blue lies outside the 80 by 80 square.
    EXPECT_EQ(all, inside);

    // Moved to the right of the view, it leaves the middle.
    beast->transform().set_position({6, 0, 0});
    std::string error;
    // The square from the first picture is used again, as the camera has not moved. The world is
    // not stepped either, so the shot itself must pick up the new position.
    const window::Picture moved = shooter().shoot(*fixture->world, kWidth, kHeight, error);
    EXPECT_EQ(count_lit_like(moved, blue, around), 0);
    EXPECT_GT(count_lit_like(moved, blue), 500);
}

TEST(Screens, AShortFarClipHidesWhatLiesBeyond) {
    auto fixture = show("Fixture", HUNT_WINDOW_TEST_SCENES);
    const host::Color blue{0.1f, 0.2f, 0.9f, 1};
    host::GameObject* eye = host::main_camera();
    ASSERT_NE(eye, nullptr);
    eye->get<host::Camera>()->far_clip = 2;  // what the briefing sets
    std::string error;
    const window::Picture briefing = shooter().shoot(*fixture->world, kWidth, kHeight, error);
    EXPECT_EQ(count_lit_like(briefing, blue), 0);
    // Only the clip differs between the two shots, so the animal's return proves that the clip was
    // what hid it.
    eye->get<host::Camera>()->far_clip = 150;  // after OK
    const window::Picture after = shooter().shoot(*fixture->world, kWidth, kHeight, error);
    EXPECT_GT(count_lit_like(after, blue), 1000);
}

TEST(Screens, UnderWaterTheWaterColourFillsTheView) {
    auto level = show("GamePlay", game_scenes());
    level->world->scene().set_sky("UnderWaterSky");
    host::GameObject* eye = host::main_camera();
    ASSERT_NE(eye, nullptr);
    // Sky and eye are set by hand and drawn without a step, which gives the level no chance to
    // move the eye back.
    eye->transform().set_position({2000, -25, -40});
    std::string error;
    const window::Picture sea = shooter().shoot(*level->world, kWidth, kHeight, error);
    // Asked of the screens rather than written out, so the test keeps up if the water's colour is
    // changed.
    const host::Color water = window::sky_color("UnderWaterSky");
    EXPECT_GT(count_near(sea, water, 40), kWidth * kHeight / 2);
}

int locks_shown(const Shown& grid) {
    const host::Color gold = window::sprite_look("lock").color;
    int locks = 0;
    for (int level = 1; level <= 20; ++level) {
        const window::Rect tile = widget_rect(*grid.world, "Level" + std::to_string(level));
        // A lock is told by its colour inside the tile; asking for more than 20 pixels keeps a few
        // stray ones from counting.
        if (count_near(grid.picture, gold, 30, tile) > 20) ++locks;
    }
    return locks;
}

TEST(Screens, TheLevelGridLocksAllButTheFirstOnAFreshStore) {
    EXPECT_EQ(locks_shown(*show("LevelSelection2", game_scenes())), 19);
}

TEST(Screens, TheLevelGridShowsNoLockWhenAllLevelsAreOpen) {
    // The frame count is the default, spelt out only to reach the last argument, which opens all
    // 20 levels.
    const auto grid = show("LevelSelection2", game_scenes(), 2, 20);
    EXPECT_EQ(locks_shown(*grid), 0);
}

}  // namespace

namespace {

TEST(Screens, TheQuestPanelsSpeciesPicturesAllDiffer) {
    auto level = show("GamePlay", game_scenes());
    std::vector<std::string> sprites;
    level->world->scene().visit([&](host::GameObject& o) {
        // Only icons two levels below Quest count. Both parents are checked before use, since an
        // object near the root may have none.
        if (o.name() == "Icon" && o.parent() && o.parent()->parent() &&
            o.parent()->parent()->name() == "Quest") {
            sprites.push_back(o.get<host::Image>()->sprite.name);
        }
        return true;
    });
    ASSERT_EQ(sprites.size(), 15u);
    for (std::size_t a = 0; a < sprites.size(); ++a) {
        for (std::size_t b = a + 1; b < sprites.size(); ++b) {
            const window::SpriteLook x = window::sprite_look(sprites[a]);
            const window::SpriteLook y = window::sprite_look(sprites[b]);
            // Two pictures are alike only if both the colour and the first letter of the sprite's
            // name agree; sharing one of them is allowed.
            EXPECT_FALSE(x.color == y.color && sprites[a][0] == sprites[b][0])
                << sprites[a] << " and " << sprites[b] << " look alike";
        }
    }
}

}  // namespace
