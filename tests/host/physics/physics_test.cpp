// Triggers, blocking contacts, bodies, ray casts and the character mover.
#include "host/physics/physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "host/navigation/nav_agent.h"
#include "host/navigation/nav_area.h"
#include "host/navigation/path_mover.h"
#include "host/physics/body.h"
#include "host/physics/character_mover.h"
#include "host/test_world.h"
#include "support/contact_ears.h"

namespace {

using host::Vec3;

// Shared by every test here through the pointer Ears::journal. The fixture empties it once per
// test, so a test that loads several scenes in a loop has to keep its rounds apart itself.
std::vector<std::string> journal;
using Ears = test_support::ContactEars;

// Moves a character mover at a steady velocity each frame.
class Walker : public host::Component {
public:
    // Units per second: on_frame scales it by the frame's delta, so {5, 0, 0} held for 3 seconds
    // carries a mover from x = -5 to about x = 10.
    Vec3 velocity{0};

protected:
    void on_frame() override {
        object().get<host::CharacterMover>()->move(velocity * host::time().delta);
    }
};

// Works on its own copy, so the journal keeps the order in which things were heard. Use it where
// the order between the two listeners doesn't matter, and compare the journal directly where it
// does.
std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// The size is the full width of the box: the default of 2 around the origin reaches from -1 to 1
// on each axis. Since it is a trigger, it reports enter and exit and blocks nothing.
host::GameObject& gate(host::Scene& scene, Vec3 at = Vec3(0), Vec3 size = Vec3(2)) {
    host::GameObject& g = scene.create_object("Gate");
    g.transform().set_position(at);
    g.add<Ears>();
    auto& box = g.add<host::BoxVolume>();
    box.size = size;
    box.is_trigger = true;
    return g;
}

// Without gravity the velocity given here stays as it is until something blocks the body, so tests
// can work out where it will be. The caller adds the collider separately.
host::Body& floating_body(host::GameObject& o, Vec3 velocity = Vec3(0)) {
    auto& body = o.add<host::Body>();
    body.use_gravity = false;
    body.velocity = velocity;
    return body;
}

class Physics : public WorldTest {
protected:
    void SetUp() override {
        journal.clear();
        Ears::journal = &journal;
    }
    // Runs before the fixture itself is destroyed, so the ears no longer point at the journal
    // while that happens.
    void TearDown() override { Ears::journal = nullptr; }
};

// One way of moving through the gate. The equip function adds both the collider and whatever moves
// it, and seconds must be long enough for the object to come out on the far side.
struct PassCase {
    const char* name;
    float seconds;
    std::function<void(host::Scene&, host::GameObject& mover)> equip;
};

// However an object is moved, one passage must give one enter and one exit on each side. The mover
// starts at x = -5 and the gate's faces stand at -1 and 1.
TEST_F(Physics, SomethingPassingThroughATriggerEntersOnceAndLeavesOnce) {
    const PassCase cases[] = {
        {"sphere body", 3,
         [](host::Scene&, host::GameObject& m) {
             m.add<host::SphereVolume>();
             floating_body(m, {5, 0, 0});
         }},
        {"box body", 3,
         [](host::Scene&, host::GameObject& m) {
             m.add<host::BoxVolume>();
             floating_body(m, {5, 0, 0});
         }},
        {"capsule body", 3,
         [](host::Scene&, host::GameObject& m) {
             m.add<host::CapsuleVolume>();
             floating_body(m, {5, 0, 0});
         }},
        {"path mover", 3,
         [](host::Scene&, host::GameObject& m) {
             m.add<host::SphereVolume>();
             auto& path = m.add<host::PathMover>();
             // The only target lies at x = 5, well past the gate's far face at 1, and with loop
             // off the path ends there.
             path.positions = {{5, 0, 0}};
             path.loop = false;
         }},
        {"navigation agent", 6,
         [](host::Scene& s, host::GameObject& m) {
             // The area measures 40 by 40, ample for a walk from x = -5 to x = 5. The agent gets
             // its destination while the scene is still being built.
             s.create_object("Ground").add<host::NavArea>().size = {40, 40};
             m.add<host::SphereVolume>();
             m.add<host::NavAgent>().set_destination({5, 0, 0});
         }},
        {"character mover", 3,
         [](host::Scene&, host::GameObject& m) {
             // No separate volume is added in this case: the character mover has to set off the
             // trigger by itself.
             m.add<host::CharacterMover>();
             m.add<Walker>().velocity = {5, 0, 0};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole test, not once per case, so lines from the previous case
        // would otherwise be counted in this one.
        journal.clear();
        load([&](host::Scene& s) {
            gate(s);
            host::GameObject& mover = s.create_object("Mover");
            mover.transform().set_position({-5, 0, 0});
            mover.add<Ears>();
            c.equip(s, mover);
        });
        run_seconds(c.seconds);
        // Proves that the object really went through. A default sphere or box reaches 0.5 from its
        // centre, so beyond x = 1.5 it is clear of the gate, and 2 leaves some room.
        EXPECT_GT(world.scene().find("Mover")->transform().position().x, 2.f);
        // The whole list is compared, so a second enter or exit from either side fails as surely
        // as a missing one.
        EXPECT_EQ(sorted(journal),
                  (std::vector<std::string>{"Gate enter Mover", "Gate exit Mover",
                                            "Mover enter Gate", "Mover exit Gate"}));
        // Entries come before exits for each side.
        EXPECT_LT(std::find(journal.begin(), journal.end(), "Gate enter Mover"),
                  std::find(journal.begin(), journal.end(), "Gate exit Mover"));
    }
}

// The rock sits in the middle of the gate and the ground plane cuts through it, yet none of the
// three has a body or a mover. Such pairs must stay silent.
TEST_F(Physics, SceneryThatNeverMovesIsNeverReportedInsideATrigger) {
    load([](host::Scene& s) {
        gate(s);
        host::GameObject& rock = s.create_object("Rock");
        rock.add<Ears>();
        rock.add<host::BoxVolume>();
        s.create_object("Ground").add<host::PlaneSurface>();
    });
    run_seconds(1);
    EXPECT_TRUE(journal.empty());
    // Asks for the overlaps directly as well: the pair must not merely go unreported, it must not
    // be listed at all.
    EXPECT_TRUE(host::physics().inside(*world.scene().find("Gate")->get<host::Collider>()).empty());
}

// What stops inside the gate, and which of the two is then carried out of
// the other by hand.
struct StopCase {
    // The stop function removes the component that moves the object, leaving its collider in
    // place. The carried name picks which side is then moved, so both the trigger and the visitor
    // get a turn.
    const char* name;
    std::function<void(host::GameObject& mover)> equip;
    std::function<void(host::World&, host::GameObject& mover)> stop;
    const char* carried;
};

// An overlap between two things that could move must outlive the loss of what moved them, although
// two colliders that never moved would not be paired at all.
TEST_F(Physics, SomethingThatStopsInsideATriggerStaysInsideUntilOneIsCarriedOut) {
    const StopCase cases[] = {
        {"path mover taken away",
         [](host::GameObject& m) {
             m.add<host::PathMover>().positions = {{0, 0, 0}};
         },
         [](host::World& w, host::GameObject& m) { w.destroy(*m.get<host::PathMover>()); },
         "Mover"},
        {"body taken away",
         [](host::GameObject& m) {
             // The sphere starts at x = -2.5 and moves at 2 units per second, so after the first
             // second it is near x = -0.5, inside a gate that reaches from -2 to 2.
             floating_body(m, {2, 0, 0});
         },
         [](host::World& w, host::GameObject& m) { w.destroy(*m.get<host::Body>()); }, "Gate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        load([&](host::Scene& s) {
            gate(s, Vec3(0), Vec3(4));
            host::GameObject& mover = s.create_object("Mover");
            // With a radius of 0.5 the sphere's edge is at x = -2, exactly on the gate's face, so
            // it starts at the border and has to move to get inside.
            mover.transform().set_position({-2.5f, 0, 0});
            mover.add<Ears>();
            mover.add<host::SphereVolume>();
            c.equip(mover);
        });
        run_seconds(1);
        host::GameObject& mover = *world.scene().find("Mover");
        host::Collider& gate_box = *world.scene().find("Gate")->get<host::Collider>();
        ASSERT_EQ(host::physics().inside(gate_box),
                  std::vector<host::Collider*>{mover.get<host::Collider>()});
        c.stop(world, mover);
        run_seconds(1);
        EXPECT_EQ(host::physics().validate(), "");
        // Neither moves by itself any more, and the overlap holds.
        EXPECT_EQ(sorted(journal),
                  (std::vector<std::string>{"Gate enter Mover", "Mover enter Gate"}));
        EXPECT_EQ(host::physics().inside(gate_box),
                  std::vector<host::Collider*>{mover.get<host::Collider>()});
        // Set by hand, with no body or mover left on either object, so the physics has to notice
        // the changed transform itself. At 50 units away the two can no longer overlap.
        world.scene().find(c.carried)->transform().set_position({50, 0, 0});
        run_seconds(0.1f);
        EXPECT_EQ(sorted(journal),
                  (std::vector<std::string>{"Gate enter Mover", "Gate exit Mover",
                                            "Mover enter Gate", "Mover exit Gate"}));
        EXPECT_TRUE(host::physics().inside(gate_box).empty());
        EXPECT_EQ(host::physics().validate(), "");
    }
}

// The heard list says who is told. When a whole object is deactivated or destroyed, only the other
// side hears the exit; when only the ball's collider goes, its ears are still active and both
// sides hear it. Keep each list sorted, as it is compared with the sorted journal.
struct LeaveCase {
    const char* name;
    std::function<void(host::World&, host::GameObject& gate, host::GameObject& ball)> leave;
    std::vector<std::string> heard;
};

TEST_F(Physics, ACollidersOverlapEndsWithAnExitWhenItIsTakenAwayInsideTheTrigger) {
    const LeaveCase cases[] = {
        {"ball deactivated",
         [](host::World&, host::GameObject&, host::GameObject& b) { b.set_active(false); },
         {"Gate exit Ball"}},
        {"ball's collider disabled",
         [](host::World&, host::GameObject&, host::GameObject& b) {
             b.get<host::Collider>()->set_enabled(false);
         },
         {"Ball exit Gate", "Gate exit Ball"}},
        {"ball destroyed",
         [](host::World& w, host::GameObject&, host::GameObject& b) { w.destroy(b); },
         {"Gate exit Ball"}},
        {"ball's collider destroyed",
         [](host::World& w, host::GameObject&, host::GameObject& b) {
             w.destroy(*b.get<host::Collider>());
         },
         {"Ball exit Gate", "Gate exit Ball"}},
        {"gate deactivated",
         [](host::World&, host::GameObject& g, host::GameObject&) { g.set_active(false); },
         {"Ball exit Gate"}},
        {"ball's parent deactivated",
         [](host::World&, host::GameObject&, host::GameObject& b) {
             // The ball is a child of Holder and becomes inactive along with it, so the result
             // must match deactivating the ball itself.
             b.parent()->set_active(false);
         },
         {"Gate exit Ball"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The journal isn't cleared here: the previous round ended with it empty. Anything heard
        // while the old scene gives way to this one would therefore show up in the first
        // comparison below.
        load([](host::Scene& s) {
            gate(s);
            host::GameObject& ball = s.create_object("Holder").create_child("Ball");
            ball.add<Ears>();
            ball.add<host::SphereVolume>();
            // The body has no velocity, so the ball stays in the centre of the gate. It is still
            // needed, because without something that can move, the pair would never be reported.
            floating_body(ball);
        });
        host::GameObject& g = *world.scene().find("Gate");
        host::GameObject& ball = *world.scene().find("Ball");
        world.step_frames(2);  // the first physics step falls in the second frame
        ASSERT_EQ(sorted(journal),
                  (std::vector<std::string>{"Ball enter Gate", "Gate enter Ball"}));
        // Drops the two enter lines, so that the next comparison sees only what the leaving
        // causes.
        journal.clear();
        c.leave(world, g, ball);
        // The exit has to be heard within this single frame; the half second further down then
        // checks that nothing repeats it or enters again.
        world.step();
        EXPECT_EQ(sorted(journal), c.heard);
        EXPECT_EQ(host::physics().validate(), "");
        journal.clear();
        run_seconds(0.5f);
        EXPECT_TRUE(journal.empty());
    }
}

// Balls resting on the ground inside one volume leave it one by one, in an
// order that moves other colliders into the leavers' places: each leaver's
// exit is heard once, the volume holds just the rest, and the rest neither
// leave, enter again nor touch the ground anew.
TEST_F(Physics, PartiesLeavingOneByOneKeepTheOthersOverlapsAndContacts) {
    constexpr int kBalls = 12;
    load([](host::Scene& s) {
        s.create_object("Ground").add<host::PlaneSurface>();
        gate(s, Vec3(0), Vec3(40, 4, 40));
        for (int i = 0; i < kBalls; ++i) {
            host::GameObject& ball = s.create_object("Ball " + std::to_string(i));
            // Integer division and remainder lay the balls out in rows of four. Ball 6 gets x = 2
            // * 3 - 5 = 1 and z = 1 * 3 - 5 = -2. Neighbours are 3 apart with a diameter of 1, so
            // they never touch, and at y = 0.5 they start in their resting position.
            ball.transform().set_position({float(i % 4) * 3 - 5, 0.5f, float(i / 4) * 3 - 5});
            ball.add<Ears>();
            ball.add<host::SphereVolume>();
            ball.add<host::Body>();
        }
    });
    run_seconds(1);
    host::Collider& volume = *world.scene().find("Gate")->get<host::Collider>();
    std::vector<std::string> left;
    for (int i = 0; i < kBalls; ++i) left.push_back("Ball " + std::to_string(i));
    // Asks the physics anew on each call and returns names rather than pointers, so no collider
    // that has since been destroyed is kept. Sorting makes the answer independent of the order in
    // which overlaps are stored.
    const auto inside = [&] {
        std::vector<std::string> names;
        for (const host::Collider* c : host::physics().inside(volume)) {
            names.push_back(c->object().name());
        }
        return sorted(names);
    };
    ASSERT_EQ(inside(), sorted(left));
    // Takes from the front, the back and the middle of the row by turns. Seven of the twelve
    // leave, so balls 3, 4, 7, 8 and 9 are still inside at the end.
    for (const int i : {0, 11, 5, 1, 10, 6, 2}) {
        const std::string name = "Ball " + std::to_string(i);
        SCOPED_TRACE(name);
        journal.clear();
        world.destroy(*world.scene().find(name));
        std::erase(left, name);
        run_seconds(0.25f);
        // Compared in full: the destroyed ball hears nothing itself, and a stray enter, exit or
        // ground hit from any remaining ball would add a line.
        EXPECT_EQ(journal, (std::vector<std::string>{"Gate exit " + name}));
        EXPECT_EQ(inside(), sorted(left));
        EXPECT_EQ(host::physics().validate(), "");
    }
}

TEST_F(Physics, OnlyEnabledComponentsOnActiveObjectsHearContacts) {
    load([](host::Scene& s) {
        host::GameObject& g = gate(s);
        // This is a second pair of ears, since gate already added an enabled one. The disabled one
        // must stay silent, which is why just one "Gate enter Ball" is expected at the end rather
        // than two.
        g.add<Ears>().set_enabled(false);
        host::GameObject& ball = s.create_object("Ball");
        ball.add<Ears>();
        ball.add<host::SphereVolume>();
        floating_body(ball);
        ball.set_active(false);
    });
    run_seconds(0.5f);
    EXPECT_TRUE(journal.empty());
    // The ball is inactive at this point, so it needs the lookup that includes inactive objects.
    // Activating it must start the overlap just as if it had newly arrived.
    world.scene().find_including_inactive("Ball")->set_active(true);
    world.step_frames(2);
    EXPECT_EQ(sorted(journal), (std::vector<std::string>{"Ball enter Gate", "Gate enter Ball"}));
}

// The rest height is that of the object's position, which is the centre of its shape: 0.5 for a
// default box or sphere and 1 for the taller capsule, each on ground whose surface is at y = 0.
struct FallCase {
    const char* name;
    float start_height;
    float seconds;
    std::function<void(host::GameObject& ground)> ground;
    std::function<void(host::GameObject& animal)> shape;
    float rest_height;
};

// Both objects carry ears, so one landing gives two lines. The body then lies on the ground for
// the rest of the run, and that lasting contact must not be reported again.
TEST_F(Physics, AFallingBodyStopsOnTheGroundAndReportsTheContactOnce) {
    const FallCase cases[] = {
        {"box onto a plane", 5, 3, [](host::GameObject& g) { g.add<host::PlaneSurface>(); },
         [](host::GameObject& a) { a.add<host::BoxVolume>(); }, 0.5f},
        {"sphere onto a plane", 5, 3, [](host::GameObject& g) { g.add<host::PlaneSurface>(); },
         [](host::GameObject& a) { a.add<host::SphereVolume>(); }, 0.5f},
        {"capsule onto a box", 5, 3,
         [](host::GameObject& g) {
             // A box of height 1 centred at -0.5 has its top at y = 0, level with the planes in
             // the other cases.
             g.transform().set_position({0, -0.5f, 0});
             g.add<host::BoxVolume>().size = {20, 1, 20};
         },
         [](host::GameObject& a) { a.add<host::CapsuleVolume>(); }, 1},
        {"box from high above", 200, 8, [](host::GameObject& g) { g.add<host::PlaneSurface>(); },
         [](host::GameObject& a) { a.add<host::BoxVolume>(); }, 0.5f},
        {"box onto a bounded plane", 5, 3,
         [](host::GameObject& g) {
             g.add<host::PlaneSurface>().size = {4, 4};
         },
         [](host::GameObject& a) { a.add<host::BoxVolume>(); }, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        journal.clear();
        load([&](host::Scene& s) {
            host::GameObject& ground = s.create_object("PlaneWaterGround");
            ground.add<Ears>();
            c.ground(ground);
            host::GameObject& animal = s.create_object("Animal");
            animal.transform().set_position({0, c.start_height, 0});
            animal.add<Ears>();
            c.shape(animal);
            animal.add<host::Body>();
        });
        run_seconds(c.seconds);
        host::GameObject& animal = *world.scene().find("Animal");
        EXPECT_NEAR(animal.transform().position().y, c.rest_height, 0.02f);
        EXPECT_LT(glm::length(animal.get<host::Body>()->velocity), 0.2f);
        EXPECT_EQ(sorted(journal), (std::vector<std::string>{"Animal hit PlaneWaterGround",
                                                             "PlaneWaterGround hit Animal"}));
    }
}

// Notes what each side of a blocking contact is told.
class ContactNotes : public host::Component {
public:
    // Holds copies of the names and vectors, so a note can be read after the collision object
    // passed to the callback is gone.
    struct Note {
        std::string self, other;
        Vec3 normal, relative_velocity;
    };
    std::vector<Note> notes;
    void on_collision(const host::Collision& c) override {
        notes.push_back(
            {c.self.object().name(), c.other.object().name(), c.normal, c.relative_velocity});
    }
};

// The sphere's lower edge is 1.5 above the plane and falls at 5 units per second, so they meet
// after about 0.3 seconds. With gravity off, the velocity at that moment is still exactly the one
// it was given.
TEST_F(Physics, EachSideOfAContactHearsTheNormalTowardItAndTheVelocityTheyMetWith) {
    load([](host::Scene& s) {
        host::GameObject& ground = s.create_object("Ground");
        ground.add<host::PlaneSurface>();
        ground.add<ContactNotes>();
        host::GameObject& rock = s.create_object("Rock");
        rock.transform().set_position({0, 2, 0});
        rock.add<host::SphereVolume>();
        rock.add<ContactNotes>();
        floating_body(rock, {1, -5, 0});
    });
    run_seconds(1);
    const auto& rock = world.scene().find("Rock")->get<ContactNotes>()->notes;
    const auto& ground = world.scene().find("Ground")->get<ContactNotes>()->notes;
    // The first elements are read right after this, so a wrong count has to end the test here
    // instead of letting it go on.
    ASSERT_EQ(rock.size(), 1u);
    ASSERT_EQ(ground.size(), 1u);
    EXPECT_EQ(rock[0].self, "Rock");
    EXPECT_EQ(rock[0].other, "Ground");
    EXPECT_EQ(ground[0].self, "Ground");
    EXPECT_EQ(ground[0].other, "Rock");
    struct Expect {
        const ContactNotes::Note& note;
        Vec3 normal, relative_velocity;
    };
    // Each side sees the contact from its own place: the normal points from the other toward
    // itself, and the velocity is its own minus the other's. For the rock that is {1, -5, 0} - 0,
    // and for the ground 0 - {1, -5, 0} = {-1, 5, 0}.
    for (const Expect& e :
         {Expect{rock[0], {0, 1, 0}, {1, -5, 0}}, Expect{ground[0], {0, -1, 0}, {-1, 5, 0}}}) {
        SCOPED_TRACE(e.note.self);
        EXPECT_LT(glm::length(e.note.normal - e.normal), 1e-4f);
        EXPECT_LT(glm::length(e.note.relative_velocity - e.relative_velocity), 1e-3f);
    }
}

TEST_F(Physics, EachNewContactIsReportedARockFirstThenTheGround) {
    load([](host::Scene& s) {
        s.create_object("PlaneWaterGround").add<host::PlaneSurface>();
        host::GameObject& rock = s.create_object("Rock");
        rock.transform().set_position({0, 2, 0});
        // Turned by 45 degrees, the box stands on its edge with its ridge at about 2 + 0.71 =
        // 2.71. The animal comes down at x = 0.3, to one side of the ridge, so it slides off and
        // goes on to the ground.
        rock.transform().set_euler_angles({0, 0, 45});
        rock.add<host::BoxVolume>();
        host::GameObject& animal = s.create_object("Animal");
        animal.transform().set_position({0.3f, 4, 0});
        animal.add<Ears>();
        animal.add<host::BoxVolume>().size = Vec3(0.5f);
        animal.add<host::Body>();
    });
    run_seconds(4);
    // Left unsorted because the order is the point here. Only the animal has ears, so each contact
    // gives a single line.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"Animal hit Rock", "Animal hit PlaneWaterGround"}));
    EXPECT_NEAR(world.scene().find("Animal")->transform().position().y, 0.25f, 0.02f);
}

TEST_F(Physics, ABodyAddedAtRunTimeMakesItsObjectFall) {
    load([](host::Scene& s) {
        host::GameObject& ground = s.create_object("PlaneWaterGround");
        ground.add<host::PlaneSurface>();
        host::GameObject& deer = s.create_object("Deer");
        deer.transform().set_position({0, 3, 0});
        deer.add<Ears>();
        deer.add<host::BoxVolume>();
    });
    run_seconds(0.5f);
    host::GameObject& deer = *world.scene().find("Deer");
    // A collider without a body is not subject to gravity, so after half a second the deer must
    // still be exactly where it was placed.
    EXPECT_FLOAT_EQ(deer.transform().position().y, 3);
    deer.add<host::Body>();  // as a death does
    run_seconds(2);
    EXPECT_NEAR(deer.transform().position().y, 0.5f, 0.02f);
    EXPECT_EQ(journal, std::vector<std::string>{"Deer hit PlaneWaterGround"});
}

// A plane blocks from above only. The shark starts wholly below it and must keep falling, neither
// pushed up to the surface nor reported as touching it.
TEST_F(Physics, ABodyBeneathAPlanePassesFreely) {
    load([](host::Scene& s) {
        s.create_object("Water").add<host::PlaneSurface>();
        host::GameObject& shark = s.create_object("Shark");
        shark.transform().set_position({0, -3, 0});
        shark.add<Ears>();
        shark.add<host::SphereVolume>();
        shark.add<host::Body>();
    });
    run_seconds(1);
    EXPECT_LT(world.scene().find("Shark")->transform().position().y, -6.f);
    EXPECT_TRUE(journal.empty());
}

// Drives a kinematic body the way a vehicle kit does, in physics steps.
class Driver : public host::Component {
protected:
    void on_physics_step() override {
        // Covers 4 units per second in steps of the fixed delta. It moves the transform and leaves
        // the body's velocity alone, so the 4 that the test expects has to be derived from the
        // motion.
        transform().translate_world({4 * host::time().fixed_delta, 0, 0});
    }
};

TEST_F(Physics, AKinematicBodyReportsTheVelocityOfItsMotion) {
    load([](host::Scene& s) {
        host::GameObject& jeep = s.create_object("Jeep");
        jeep.add<host::Body>().is_kinematic = true;
        jeep.add<Driver>();
    });
    run_seconds(0.5f);
    host::GameObject& jeep = *world.scene().find("Jeep");
    EXPECT_NEAR(jeep.get<host::Body>()->velocity.x, 4, 1e-3f);
    EXPECT_FLOAT_EQ(jeep.transform().position().y, 0);  // no gravity on a kinematic body
}

// Distances are in world units along the normalized direction, whatever the length of the
// direction given.
struct RayCase {
    const char* name;
    Vec3 origin, direction;
    float max_distance;
    host::RayOptions options;
    const char* hit;  // "" for a miss
    float distance;
};

// Seen from y = 5, the gate's top is at 3, the tops of rock, ball and pole at 2 and the ground at
// 0, which gives the distances 2, 3 and 5 in the cases below.
TEST_F(Physics, RayCastsFindTheNearestColliderWithinReach) {
    load([](host::Scene& s) {
        s.create_object("Ground").add<host::PlaneSurface>();
        gate(s, {0, 2, 0});
        host::GameObject& rock = s.create_object("Rock");
        rock.transform().set_position({5, 1, 0});
        rock.set_layer(3);
        rock.add<host::BoxVolume>().size = Vec3(2);
        host::GameObject& ball = s.create_object("Ball");
        ball.transform().set_position({10, 1, 0});
        ball.add<host::SphereVolume>().radius = 1;
        host::GameObject& pole = s.create_object("Pole");
        pole.transform().set_position({15, 1, 0});
        pole.add<host::CapsuleVolume>();
    });
    const Vec3 down{0, -1, 0};
    const host::RayOptions plain;
    const host::RayOptions triggers{host::kAllLayers, true};
    // Clears bit 3 and leaves the others set, so the rock on layer 3 is passed over and the ray
    // goes on to the ground.
    const host::RayOptions no_layer_3{~(1u << 3), false};
    // Some rules show only in the rows: a ray that starts inside a box ignores that box, a plane
    // can't be hit from behind, and a zero direction is a miss. The sideways ray has direction
    // {-2, 0, 0} and meets the ball's edge at x = 11 from x = 12, so its distance is 1, not 0.5.
    const RayCase cases[] = {
        {"down onto the ground", {0, 5, 0}, down, 10, plain, "Ground", 5},
        {"ground just out of reach", {0, 5, 0}, down, 4.9f, plain, "", 0},
        {"triggers when asked for", {0, 5, 0}, down, 10, triggers, "Gate", 2},
        {"onto a box", {5, 5, 0}, down, 10, plain, "Rock", 3},
        {"through an excluded layer", {5, 5, 0}, down, 10, no_layer_3, "Ground", 5},
        {"from inside a box", {5, 1, 0}, down, 10, plain, "Ground", 1},
        {"onto a sphere", {10, 5, 0}, down, 10, plain, "Ball", 3},
        {"onto a capsule", {15, 5, 0}, down, 10, plain, "Pole", 3},
        {"sideways into a sphere", {12, 1, 0}, {-2, 0, 0}, 10, plain, "Ball", 1},
        {"up through the ground's back", {0, -1, 0}, {0, 1, 0}, 10, plain, "", 0},
        {"no direction", {0, 5, 0}, Vec3(0), 10, plain, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hit = host::physics().ray_cast(c.origin, c.direction, c.max_distance, c.options);
        // Misses leave the loop body here, before the result is dereferenced and before the
        // direction is normalized, which would not work for the row with a zero direction.
        if (std::string(c.hit).empty()) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->object->name(), c.hit);
        EXPECT_EQ(hit->collider, hit->object->get<host::Collider>());
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
        const Vec3 expected_point = c.origin + glm::normalize(c.direction) * c.distance;
        EXPECT_NEAR(glm::length(hit->point - expected_point), 0, 1e-4f);
    }
}

// The moves are applied one after another, and end is the position of the object, at the mover's
// feet rather than its middle.
struct MoverCase {
    const char* name;
    Vec3 start;
    std::function<void(host::Scene&)> world;
    std::vector<Vec3> moves;
    Vec3 end;
    bool grounded;
};

TEST_F(Physics, ACharacterMoverSlidesAlongWhatBlocksItAndNeverSinksThroughTheGround) {
    auto plane = [](host::Scene& s) { s.create_object("Ground").add<host::PlaneSurface>(); };
    auto floor = [](host::Scene& s) {
        host::GameObject& g = s.create_object("Ground");
        g.transform().set_position({0, -0.5f, 0});
        g.add<host::BoxVolume>().size = {100, 1, 100};
    };
    auto walled = [plane](host::Scene& s) {
        plane(s);
        host::GameObject& w = s.create_object("Wall");
        // The wall is 1 thick around x = 3, so its near face is at 2.5. The mover stops at x = 2,
        // held off by its own radius of 0.5.
        w.transform().set_position({3, 2, 0});
        w.add<host::BoxVolume>().size = {1, 4, 10};
    };
    // Sixty moves of 0.2 add up to 12, but the ground is only 3 below: the first 15 reach it and
    // the other 45 press against it without sinking in.
    const std::vector<Vec3> falling(60, Vec3(0, -0.2f, 0));
    // The small downward part presses the mover onto the floor at each step, and must cost neither
    // height nor any of the 10 units walked.
    const std::vector<Vec3> walking(10, Vec3(1, -0.1f, 0));
    // The single long moves, 100 down and 10 into the wall, must stop at the surface instead of
    // jumping past it. In the air, a sideways move keeps its height, since move adds no fall of
    // its own.
    const MoverCase cases[] = {
        {"falling in steps onto a plane", {0, 3, 0}, plane, falling, {0, 0, 0}, true},
        {"falling in steps onto a box", {0, 3, 0}, floor, falling, {0, 0, 0}, true},
        {"one long fall", {0, 3, 0}, plane, {{0, -100, 0}}, {0, 0, 0}, true},
        {"walking on the ground", {0, 0, 0}, floor, walking, {10, 0, 0}, true},
        {"into a wall", {0, 0, 0}, walled, {{10, 0, 0}}, {2, 0, 0}, true},
        {"in the air", {0, 5, 0}, plane, {{1, 0, 0}}, {1, 5, 0}, false},
        {"beneath a plane", {0, -5, 0}, plane, {{0, -1, 0}}, {0, -6, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        load([&](host::Scene& s) {
            c.world(s);
            host::GameObject& m = s.create_object("Mover");
            m.transform().set_position(c.start);
            // Raises the volume by 1, half its height, so that its lower end is at the object's
            // position and standing on the ground means y = 0.
            m.add<host::CharacterMover>().center = {0, 1, 0};
        });
        auto& mover = *world.scene().find("Mover")->get<host::CharacterMover>();
        // No frames are stepped between the moves, so each call has to settle its own collisions
        // and the grounded state before it returns.
        for (const Vec3& delta : c.moves) mover.move(delta);
        const Vec3 end = mover.transform().position();
        EXPECT_NEAR(end.x, c.end.x, 0.02f);
        EXPECT_NEAR(end.y, c.end.y, 0.02f);
        EXPECT_NEAR(end.z, c.end.z, 0.02f);
        EXPECT_EQ(mover.is_grounded(), c.grounded);
    }
}

// Scale comes first, then rotation: {1, 4, 6} times {2, 1, 1} is {2, 4, 6}, with half sizes {1, 2,
// 3}. A quarter turn about y swaps x and z, giving {3, 2, 1}. The centre offset lies along the
// axis of rotation, so it only lifts {1, 2, 3} to {1, 3, 3}.
TEST_F(Physics, BoundsFollowTheObjectsPlacementRotationAndScale) {
    load([](host::Scene& s) {
        host::GameObject& o = s.create_object("Crate");
        o.transform().set_position({1, 2, 3});
        o.transform().set_euler_angles({0, 90, 0});
        o.transform().set_local_scale({2, 1, 1});
        auto& box = o.add<host::BoxVolume>();
        box.size = {1, 4, 6};
        box.center = {0, 1, 0};
    });
    const host::Bounds b = world.scene().find("Crate")->get<host::Collider>()->bounds();
    EXPECT_NEAR(glm::length(b.center - Vec3(1, 3, 3)), 0, 1e-4f);
    EXPECT_NEAR(glm::length(b.extents - Vec3(3, 2, 1)), 0, 1e-4f);
}

}  // namespace
