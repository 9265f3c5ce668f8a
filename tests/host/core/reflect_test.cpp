// The registry as scene files, buttons and scripts use it.
#include "host/core/reflect.h"

#include <gtest/gtest.h>

#include "host/core/log.h"
#include "host/core/world.h"

namespace {

// The values leave gaps on purpose: 7 lies between deer and croco but names nothing, so the range
// alone cannot decide whether a number is valid.
enum class Kind { none = 0, deer = 1, croco = 15 };

}  // namespace

// The specialization has to stand outside the unnamed namespace and ahead of the registration
// below, which needs the names when it binds a field of type Kind.
template <>
struct host::EnumNames<Kind> {
    static constexpr std::string_view type_name = "Kind";
    static constexpr std::pair<int, std::string_view> entries[] = {
        {0, "none"}, {1, "deer"}, {15, "croco"}};
};

namespace {

class Sample : public host::Component {
public:
    int count = 0;
    float speed = 1.5f;
    std::string message;
    Kind kind = Kind::none;
    host::Ref<host::GameObject> target;
    std::vector<host::Ref<host::GameObject>> list;
    // Every operation below appends here, so the vector shows which calls arrived, in what order
    // and with which argument.
    std::vector<std::string> heard;

    void Ping() { heard.push_back("Ping"); }
    void Flag(bool on) { heard.push_back(host::text(on)); }
    void Level(int n) { heard.push_back(host::text(n)); }
    void Speed(float f) { heard.push_back(host::text(f)); }
    void Say(const std::string& s) { heard.push_back(s); }
};

// Rules chain onto the latest field: required() belongs to target and min_size(2) to list. Moving
// a field between a declaration and its rule would hand the rule to another field.
const host::Reflect<Sample> reflect_sample = host::Reflect<Sample>("ReflectSample")
                                                 .field("count", &Sample::count)
                                                 .field("speed", &Sample::speed)
                                                 .field("message", &Sample::message)
                                                 .field("kind", &Sample::kind)
                                                 .field("target", &Sample::target)
                                                 .required()
                                                 .field("list", &Sample::list)
                                                 .min_size(2)
                                                 .op("Ping", &Sample::Ping)
                                                 .op("Flag", &Sample::Flag)
                                                 .op("Level", &Sample::Level)
                                                 .op("Speed", &Sample::Speed)
                                                 .op("Say", &Sample::Say);

TEST(Registry, FieldsAreReadAndWrittenByNameWithTheirTypesChecked) {
    host::World world;
    auto& object = world.scene().create_object("Holder");
    auto& sample = object.add<Sample>();
    const host::ComponentType* type = host::Registry::instance().find("ReflectSample");
    ASSERT_NE(type, nullptr);
    // Looking up by name and by instance must give the same description object, since the pointers
    // themselves are compared.
    EXPECT_EQ(type, host::Registry::instance().type_of(sample));
    EXPECT_EQ(sample.type_name(), "ReflectSample");

    EXPECT_TRUE(type->field("count")->set(sample, {7}));
    EXPECT_EQ(sample.count, 7);
    // The refused string is tested after 7 was stored, and a mismatch is reported through the
    // return value alone.
    EXPECT_FALSE(type->field("count")->set(sample, {std::string("seven")}));
    EXPECT_TRUE(type->field("speed")->set(sample, {3}));  // an integer fits a float
    EXPECT_FLOAT_EQ(sample.speed, 3);
    // An enumeration is written as its integer. 15 becomes croco, whereas 7 is turned down because
    // no entry lists it.
    EXPECT_TRUE(type->field("kind")->set(sample, {15}));
    EXPECT_EQ(sample.kind, Kind::croco);
    EXPECT_FALSE(type->field("kind")->set(sample, {7}));  // not a value of the enumeration
    EXPECT_EQ(type->field("kind")->type.enum_info->name_of(1) != nullptr, true);
    // The optional result is dereferenced directly, so "deer" has to be present in the entries; it
    // maps back to 1.
    EXPECT_EQ(*type->field("kind")->type.enum_info->value_of("deer"), 1);

    EXPECT_TRUE(type->field("target")->set(sample, {&object}));
    EXPECT_EQ(sample.target.get(), &object);
    EXPECT_TRUE(type->field("target")->rules.required);
    EXPECT_EQ(type->field("list")->rules.min_size, 2u);
    EXPECT_EQ(type->field("list")->type.describe(), "list of object");
}

TEST(Registry, OperationsAreCalledWithTheirArgumentAndAWrongArgumentIsRefused) {
    host::World world;
    auto& object = world.scene().create_object("Holder");
    auto& sample = object.add<Sample>();
    const host::ComponentType* type = host::Registry::instance().find("ReflectSample");
    // The pointer from op() is dereferenced without a check, so the name must be one registered
    // above. An operation without a parameter takes an empty value.
    EXPECT_TRUE(host::invoke(sample, *type->op("Ping"), {}));
    EXPECT_TRUE(host::invoke(sample, *type->op("Flag"), {true}));
    EXPECT_TRUE(host::invoke(sample, *type->op("Level"), {3}));
    EXPECT_TRUE(host::invoke(sample, *type->op("Speed"), {0.5f}));
    EXPECT_TRUE(host::invoke(sample, *type->op("Say"), {std::string("fps")}));
    // The capture starts after the accepted calls, so the message found in it comes from the
    // refused one.
    host::LogCapture log;
    // C++ would turn true into 1 by itself, but the registry keeps bool and int apart and does not
    // run Level.
    EXPECT_FALSE(host::invoke(sample, *type->op("Level"), {true}));
    EXPECT_TRUE(log.contains("Level takes an int"));
    // Five entries for six calls show that the refused one never reached the component. The flag
    // is recorded as "True" and 0.5f as "0.5", the forms host::text gives.
    EXPECT_EQ(sample.heard, (std::vector<std::string>{"Ping", "True", "3", "0.5", "fps"}));
}

TEST(Registry, SendMessageReachesEveryComponentWithTheOperation) {
    host::World world;
    auto& object = world.scene().create_object("Player");
    auto& a = object.add<Sample>();
    auto& b = object.add<Sample>();
    // The result counts the components reached, here two of the same type on one object. A name
    // that none of them registered gives 0 and is no error.
    EXPECT_EQ(host::send_message(object, "Ping"), 2);
    EXPECT_EQ(host::send_message(object, "Die"), 0);
    EXPECT_EQ(a.heard.size(), 1u);
    EXPECT_EQ(b.heard.size(), 1u);
}

TEST(Registry, ABindingToADestroyedTargetDoesNothing) {
    host::World world;
    auto& object = world.scene().create_object("Gone");
    auto& sample = object.add<Sample>();
    const host::ComponentType* type = host::Registry::instance().find("ReflectSample");
    // The binding refers to its target through a Ref and not a bare pointer, which is how run()
    // can find out that the component is gone.
    host::Binding binding{host::Ref<host::Component>(&sample), type->op("Ping"), {}};
    EXPECT_TRUE(binding.run());
    world.destroy(object);
    // The step comes between the destruction and the second run, so the test promises a refusal
    // once that frame is over and says nothing about the moment before.
    world.step();
    EXPECT_FALSE(binding.run());
}

}  // namespace
