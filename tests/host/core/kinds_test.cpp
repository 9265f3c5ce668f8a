// Finding components by type: GameObject::get and get_all answer from the kind table as a
// dynamic_cast would, for the class itself, for its bases and for classes it is not.
#include <gtest/gtest.h>

#include "host/core/object.h"
#include "host/core/scene.h"
#include "host/core/world.h"
#include "host/test_world.h"

namespace {

class Animal : public host::Component {};
class Antelope : public Animal {};
class Gazelle final : public Antelope {};
class Rock : public host::Component {};
// An interface beside Component, reached only by a cross cast.
class Heard {
public:
    virtual ~Heard() = default;
};
class Caller : public host::Component, public Heard {};

class Kinds : public WorldTest {};

TEST_F(Kinds, AComponentIsFoundAsItsClassAndAsEachOfItsBasesButNotAsAnother) {
    host::GameObject* herd = nullptr;
    host::GameObject* field = nullptr;
    load([&](host::Scene& scene) {
        herd = &scene.create_object("Herd");
        herd->add<Rock>();
        herd->add<Gazelle>();
        herd->add<Antelope>();
        herd->add<Caller>();
        field = &scene.create_object("Field");
        field->add<Rock>();
    });
    // Asked in both orders, so the table's first answer for a kind is no accident of order.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(herd->get<Animal>(), herd->get<Gazelle>()) << round;
        EXPECT_NE(herd->get<Antelope>(), nullptr);
        EXPECT_EQ(herd->get_all<Antelope>().size(), 2u);
        EXPECT_EQ(herd->get_all<Animal>().size(), 2u);
        EXPECT_EQ(herd->get_all<Gazelle>().size(), 1u);
        EXPECT_EQ(field->get<Animal>(), nullptr);
        EXPECT_EQ(field->get<Gazelle>(), nullptr);
        EXPECT_NE(field->get<Rock>(), nullptr);
        EXPECT_EQ(herd->get<Heard>(), dynamic_cast<Heard*>(herd->get<Caller>()));
        EXPECT_EQ(field->get<Heard>(), nullptr);
    }
}

TEST_F(Kinds, AComponentBeingDestroyedIsNotFound) {
    host::GameObject* herd = nullptr;
    load([&](host::Scene& scene) {
        herd = &scene.create_object("Herd");
        herd->add<Gazelle>();
        herd->add<Antelope>();
    });
    Gazelle* first = herd->get<Gazelle>();
    ASSERT_NE(first, nullptr);
    world.destroy(*first);
    EXPECT_EQ(herd->get<Gazelle>(), nullptr);
    EXPECT_NE(herd->get<Animal>(), nullptr) << "the other antelope is still there";
    EXPECT_EQ(herd->get_all<Animal>().size(), 1u);
}

}  // namespace
