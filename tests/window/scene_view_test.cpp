// The 3D view's states, worked out on the CPU: animals walk, fall dead and flinch, shots flash
// and arrows show; what cannot be seen is left out.
#include "window/render/scene_view.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/session/game_session.h"
#include "game/prefs_keys.h"
#include "host/core/object.h"
#include "host/core/scene.h"
#include "host/kits/fps_arrow.h"
#include "host/kits/fps_weapon.h"
#include "host/looks/figure.h"
#include "host/looks/look.h"
#include "host/store/prefs.h"
#include "host/ui/camera.h"
#include "player/ShotDamage.h"
#include "wildlife/AnimalHealth.h"

namespace {

// Worlds are loaded, changed and stepped, then turned into lists of instances by
// SceneView::build(), with no window or picture involved. The tests find an object in those lists
// by its shape and colour, so a colour serves as the object's identity and has to be distinct.
// Where something changes over time, one view is built again and again, and each result is looked
// up afresh after its build.
struct Loaded {
    std::unique_ptr<host::World> world;
    host::MemoryPrefs prefs;
};

std::unique_ptr<Loaded> load(const std::string& scene, const std::filesystem::path& folder) {
    // Kept on the heap because the world holds the address of prefs, which must not move when the
    // result is returned.
    auto l = std::make_unique<Loaded>();
    l->world = app::fresh_world(folder, 1);
    l->world->set_prefs(&l->prefs);
    l->prefs.set_int(prefs_keys::Level, 1);
    // EXPECT rather than ASSERT, since this function returns a value.
    EXPECT_TRUE(l->world->load_scene_now(scene)) << l->world->last_load_error();
    l->world->step_frames(2);
    return l;
}

// Gives the first match, or null when the view left the object out. Alpha is not compared. The
// pointer leads into the view's own list, so use it before the next build().
const window::Instance* find_instance(const window::SceneView& view, host::Look::Shape shape,
                                      host::Color colour) {
    for (const window::Instance& i : view.instances(shape)) {
        if (std::abs(i.color[0] - colour.r) < 1e-4f && std::abs(i.color[1] - colour.g) < 1e-4f &&
            std::abs(i.color[2] - colour.b) < 1e-4f) {
            return &i;
        }
    }
    return nullptr;
}

// How far from upright an instance's own y axis leans: 0 upright, 1 on its side.
float lean(const window::Instance& i) {
    // The matrix is stored by columns, so elements 4 to 6 are the y axis, scaled by the instance's
    // height. Normalising removes the scale: a tilt of 60 degrees leaves y = 0.5 and a lean of
    // 0.5. Upside down counts as upright.
    const host::Vec3 up{i.model[4], i.model[5], i.model[6]};
    return 1 - std::abs(glm::normalize(up).y);
}

TEST(SceneView, ALegSwingsWhileItsAnimalWalksAndHangsStraightWhileItStands) {
    auto l = load("Fixture", HUNT_WINDOW_TEST_SCENES);
    host::GameObject* beast = l->world->scene().find("Beast");
    auto& leg = beast->add<host::Look>();
    leg.size = {0.3f, 1, 0.3f};
    // Half the leg's height, so its lower end is level with the animal's origin.
    leg.offset = {0.6f, 0.5f, 1};
    leg.color = {0.9f, 0.1f, 0.1f, 1};
    leg.motion = host::Look::leg;

    window::SceneView view;
    float standing = 0, walking = 0;
    for (int frame = 0; frame < 30; ++frame) {
        l->world->step();
        view.build(*l->world, 16.f / 9.f);
        const window::Instance* i = find_instance(view, host::Look::box, leg.color);
        ASSERT_NE(i, nullptr);
        // The greatest lean is kept, because a swinging leg passes through upright and a single
        // frame could catch it there.
        standing = std::max(standing, lean(*i));
    }
    for (int frame = 0; frame < 30; ++frame) {
        beast->transform().translate_world({0.05f, 0, 0});  // 3 units a second
        l->world->step();
        view.build(*l->world, 16.f / 9.f);
        const window::Instance* i = find_instance(view, host::Look::box, leg.color);
        ASSERT_NE(i, nullptr);
        walking = std::max(walking, lean(*i));
    }
    EXPECT_LT(standing, 1e-4f);
    // A lean of 0.05 is a swing of about 18 degrees at its widest.
    EXPECT_GT(walking, 0.05f);
}

TEST(SceneView, ADeadAnimalLiesOnItsSide) {
    auto l = load("GamePlay", HUNT_SOURCE_SCENES);
    auto animals = l->world->scene().find_all<AnimalHealth>();
    ASSERT_FALSE(animals.empty());
    AnimalHealth& animal = *animals.front();
    const auto* figure = animal.object().get_in_children<host::Figure>();
    ASSERT_NE(figure, nullptr);
    ASSERT_FALSE(figure->joints().empty());
    // The part of the first joint stands for the whole body. Its colour is the search key, and the
    // lookups below expect it to be a sphere.
    const host::FigurePart& body = *figure->joints().front().part;
    // Seen from close by, whatever the briefing's clip says.
    host::GameObject* eye = host::main_camera();
    eye->get<host::Camera>()->far_clip = 500;
    eye->transform().set_position(animal.object().transform().position() + host::Vec3{0, 2, -8});
    // Turned only after the move, as the direction depends on where the eye stands.
    eye->transform().look_at(animal.object().transform().position());

    window::SceneView view;
    view.build(*l->world, 16.f / 9.f);
    const window::Instance* alive = find_instance(view, host::Look::sphere, body.color);
    ASSERT_NE(alive, nullptr);
    EXPECT_LT(lean(*alive), 0.1f);

    // Far more than the animal's health, so the single call below kills it, which dead() confirms.
    ShotDamage::Health_Decrease_Value = 100000;
    animal.HealthStatus();
    ASSERT_TRUE(animal.dead());
    l->world->step();
    // Built at the moment of death as well as after the fall, so the view meets the dead animal
    // before the sixty frames pass. This result is not inspected.
    view.build(*l->world, 16.f / 9.f);
    l->world->step_frames(60);  // past the fall
    view.build(*l->world, 16.f / 9.f);
    const window::Instance* dead = find_instance(view, host::Look::sphere, body.color);
    ASSERT_NE(dead, nullptr);
    // Above 0.8 the body is tilted by more than 78 degrees.
    EXPECT_GT(lean(*dead), 0.8f);
}

TEST(SceneView, AShotFlashesBrieflyAndAnArrowShowsInFlight) {
    auto l = load("Fixture", HUNT_WINDOW_TEST_SCENES);
    host::GameObject* eye = host::main_camera();
    auto& gun = eye->create_child("Gun").add<host::fps::Weapon>();
    gun.rounds = 5;
    window::SceneView view;
    // The view has to see five rounds first: the shot below is nothing but a lower count.
    view.build(*l->world, 16.f / 9.f);
    EXPECT_FALSE(view.flash());
    const std::size_t spheres = view.instances(host::Look::sphere).size();

    gun.rounds = 4;  // a round fired
    l->world->step();
    view.build(*l->world, 16.f / 9.f);
    EXPECT_TRUE(view.flash());
    EXPECT_GT(view.instances(host::Look::sphere).size(), spheres);
    l->world->step_frames(10);
    view.build(*l->world, 16.f / 9.f);
    EXPECT_FALSE(view.flash());

    // Counted after the flash has gone and just before the launch, so the arrow alone can account
    // for the difference.
    const std::size_t shafts = view.instances(host::Look::cylinder).size();
    host::fps::launch_arrow(l->world->scene(), eye->transform().position() + host::Vec3{0, 0, 3},
                            {0, 0, 40}, nullptr);
    // No step in between, so the arrow is drawn where it was launched, three units in front of the
    // eye.
    view.build(*l->world, 16.f / 9.f);
    EXPECT_EQ(view.instances(host::Look::cylinder).size(), shafts + 1);
}

// Left out of the view: what lies wholly inside the full fog, and specks under two pixels across;
// what is near enough or big enough stays, though each is as far as one that goes.
TEST(SceneView, WhatTheFogHasTakenAndSpecksAreLeftOut) {
    auto l = load("Fixture", HUNT_WINDOW_TEST_SCENES);
    // Moved well beyond the far barn, so that the fog and not the clip distance decides whether it
    // is drawn.
    host::main_camera()->get<host::Camera>()->far_clip = 1000;  // the land's fog ends at 420
    struct Case {
        const char* name;
        host::Vec3 at;
        float size;
        host::Color colour;
        bool shown;
    };
    // The far barn's nearest point is at about z = 490, beyond 420. The far pebble is closer than
    // the barn that stays, so only its size can remove it: 0.2 across at 250 is 0.0008 of its
    // distance, against 0.067 for the barn at 300.
    const Case cases[] = {
        {"a barn within the fog", {0, 10, 300}, 20, {0.91f, 0.01f, 0.01f, 1}, true},
        {"a barn past the fog's end", {0, 10, 500}, 20, {0.92f, 0.02f, 0.02f, 1}, false},
        {"a pebble near the eye", {0, 1, 0}, 0.2f, {0.93f, 0.03f, 0.03f, 1}, true},
        {"a pebble far off", {5, 1, 250}, 0.2f, {0.94f, 0.04f, 0.04f, 1}, false},
    };
    for (const Case& c : cases) {
        host::GameObject& o = l->world->scene().create_object(c.name);
        o.transform().set_position(c.at);
        auto& look = o.add<host::Look>();
        look.shape = host::Look::sphere;
        look.size = host::Vec3{c.size};
        look.color = c.colour;
    }
    window::SceneView view;
    view.build(*l->world, 16.f / 9.f);
    for (const Case& c : cases) {
        EXPECT_EQ(find_instance(view, host::Look::sphere, c.colour) != nullptr, c.shown) << c.name;
    }
}

// A rider in a cabin sees out of it, not its inside: a closed shape round the eye is left out,
// the same shape beside the eye is drawn.
TEST(SceneView, AShapeRoundTheEyeIsLeftOut) {
    auto l = load("Fixture", HUNT_WINDOW_TEST_SCENES);
    const host::Vec3 eye = host::main_camera()->transform().position();
    struct Case {
        const char* name;
        host::Look::Shape shape;
        host::Vec3 at;
        host::Color colour;
        bool shown;
    };
    // Every shape is 2 across, so it reaches 1 from its centre. The last bubble is off by 0.9 on
    // each axis, which keeps the eye inside its box, but the distance is about 1.56, outside the
    // ball. A test against boxes alone would wrongly drop it.
    const Case cases[] = {
        {"a cabin round the eye", host::Look::box, eye, {0.81f, 0.01f, 0.01f, 1}, false},
        {"a bubble round the eye", host::Look::sphere, eye, {0.82f, 0.02f, 0.02f, 1}, false},
        {"a cabin ahead",
         host::Look::box,
         eye + host::Vec3{0, 0, 6},
         {0.83f, 0.03f, 0.03f, 1},
         true},
        {"a bubble whose box holds the eye but not its ball",
         host::Look::sphere,
         eye + host::Vec3{0.9f, 0.9f, 0.9f},
         {0.84f, 0.04f, 0.04f, 1},
         true},
    };
    for (const Case& c : cases) {
        host::GameObject& o = l->world->scene().create_object(c.name);
        o.transform().set_position(c.at);
        auto& look = o.add<host::Look>();
        look.shape = c.shape;
        look.size = host::Vec3{2};
        look.color = c.colour;
    }
    window::SceneView view;
    view.build(*l->world, 16.f / 9.f);
    // One build holds all the cases, so the hidden shapes and the drawn ones are judged from the
    // same eye.
    for (const Case& c : cases) {
        EXPECT_EQ(find_instance(view, c.shape, c.colour) != nullptr, c.shown) << c.name;
    }
}

}  // namespace
