// Process-wide values by name: read live, found by the member name alone
// only when no other class shares it.
#include "host/scene/shared_values.h"

#include <gtest/gtest.h>

namespace {

struct Probe {
    static float speed;
    static int count;
};
float Probe::speed = 0;
int Probe::count = 0;
int other_count = 0;

// Constructed during static initialisation, before main, so both tests find these names without
// registering anything. The registered class name need not match the C++ one: "SharedProbe.speed"
// is bound to Probe::speed.
const host::SharedValue<float> shared_speed("SharedProbe.speed", &Probe::speed);
const host::SharedValue<int> shared_count("SharedProbe.count", &Probe::count);
// Has the same member part as the value above, so the bare name "count" has two candidates and
// must find neither.
const host::SharedValue<int> shared_other_count("OtherSharedProbe.count", &other_count);

TEST(SharedValues, AValueIsReadAsItIsNowAndByItsMemberNameWhenThatIsUnique) {
    const host::SharedValues& values = host::SharedValues::instance();
    const host::SharedValueInfo* speed = values.find("SharedProbe.speed");
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->type.kind, host::FieldKind::Float);
    // Written after find(), so the same info pointer has to yield 2.5 and then 4, not the 0 it
    // started from.
    Probe::speed = 2.5f;
    EXPECT_EQ(std::get<float>(speed->get().value), 2.5f);
    Probe::speed = 4;
    EXPECT_EQ(std::get<float>(speed->get().value), 4.f);
    EXPECT_EQ(values.find("speed"), speed);
}

TEST(SharedValues, AMemberNameTwoClassesShareOrAnUnknownNameFindsNothing) {
    const host::SharedValues& values = host::SharedValues::instance();
    EXPECT_EQ(values.find("count"), nullptr);
    EXPECT_NE(values.find("OtherSharedProbe.count"), nullptr);
    EXPECT_EQ(values.find("SharedProbe.nothing"), nullptr);
    EXPECT_EQ(values.find("SharedProbe"), nullptr);
    EXPECT_EQ(values.find(""), nullptr);
}

}  // namespace
