#pragma once
// How an object looks: one simple shape, placed relative to the object, in one colour. An object
// that needs several shapes (an animal's body, legs and head) carries several looks, or children
// with looks of their own. Nothing is drawn here; a window's renderer reads these.
//
// Shapes are unit-sized before `size` scales them: a box of 1x1x1, a sphere, cylinder and cone
// of diameter 1 and height 1 standing on their centre, a capsule whose height includes its
// caps, a plane of 1x1 lying in x and z (its size's y is ignored).

#include "host/core/component.h"
#include "host/core/math.h"
#include "host/core/reflect.h"

namespace host {

class Look : public Component {
public:
    // A renderer may number coarser versions of the curved shapes after these (see
    // window/render/meshes.h), hence the stated type.
    enum Shape : int { box, sphere, capsule, cylinder, cone, plane };
    // What a look does while its object moves, so animals read as walking without clips.
    enum Motion {
        still,      // never moves on its own
        leg,        // swings about its top while the owner moves (front legs: phase 0)
        leg_other,  // swings opposite to `leg`
        bob,        // bobs up and down while the owner moves
    };

    Shape shape = box;
    Vec3 size{1, 1, 1};      // world units before the object's scale, each >= 0
    Vec3 offset{0, 0, 0};    // the shape's centre in the object's own space, world units
    Vec3 rotation{0, 0, 0};  // Euler degrees in the object's own space
    Color color{0.8f, 0.8f, 0.8f, 1};
    Motion motion = still;
};

template <>
struct EnumNames<Look::Shape> {
    static constexpr std::string_view type_name = "Shape";
    static constexpr std::pair<int, std::string_view> entries[] = {
        {Look::box, "box"},           {Look::sphere, "sphere"}, {Look::capsule, "capsule"},
        {Look::cylinder, "cylinder"}, {Look::cone, "cone"},     {Look::plane, "plane"}};
};

template <>
struct EnumNames<Look::Motion> {
    static constexpr std::string_view type_name = "Motion";
    static constexpr std::pair<int, std::string_view> entries[] = {{Look::still, "still"},
                                                                   {Look::leg, "leg"},
                                                                   {Look::leg_other, "leg_other"},
                                                                   {Look::bob, "bob"}};
};

// "size has a negative x (-1); a size is at least 0 on every axis", or empty when fine.
std::string negative_size_problem(std::string_view field, Vec3 size);

}  // namespace host
