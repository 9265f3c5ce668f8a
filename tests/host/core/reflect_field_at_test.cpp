// Registry fields held in array elements.
#include <gtest/gtest.h>

#include <array>

#include "host/core/reflect.h"

namespace {

class Herd : public host::Component {
public:
    std::array<int, 3> counts{};
    std::array<host::Ref<host::GameObject>, 2> rows;
};

// The modifier acts on the field declared just before it, so required() marks second_row alone.
// The three fields are listed in order of declaration, which the indexes in the test rely on.
const host::Reflect<Herd> reflect_herd = host::Reflect<Herd>("FieldAtTestHerd")
                                             .field_at("first_count", &Herd::counts, 0)
                                             .field_at("third_count", &Herd::counts, 2)
                                             .field_at("second_row", &Herd::rows, 1)
                                             .required();

TEST(RegistryArrays, EachElementIsItsOwnNamedField) {
    const host::ComponentType& type = reflect_herd.type();
    ASSERT_EQ(type.fields.size(), 3u);
    EXPECT_EQ(type.fields[0].name, "first_count");
    EXPECT_EQ(type.fields[2].type.kind, host::FieldKind::Object);
    EXPECT_TRUE(type.fields[2].rules.required);

    Herd herd;
    // Writing by name touches just the bound element: index 2 becomes 7 while elements 0 and 1
    // keep their zeros.
    EXPECT_TRUE(type.field("third_count")->set(herd, {7}));
    EXPECT_EQ(herd.counts, (std::array<int, 3>{0, 0, 7}));
    herd.counts[0] = 4;
    EXPECT_EQ(std::get<int>(type.field("first_count")->get(herd).value), 4);
    // A value of the wrong type is refused with false instead of being converted.
    EXPECT_FALSE(type.field("first_count")->set(herd, {std::string("four")}));
}

}  // namespace
