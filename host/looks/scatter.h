#pragma once
// Scenery spread over an area from a seed: trees, rocks, grass tufts. The same seed gives the
// same layout on every run and every machine, so screenshots stay comparable. Scattered pieces
// have no colliders: shots, bodies and the player pass through them. A scatter that
// blocks_walking is an obstacle for navigation only: the navigation mesh is cut round each of its
// pieces' footprints (footprints()), so animals walk round trees and rocks; anything else
// ignores them.
//
// A piece's footprint, as the navigation mesh takes it, with its scale and the object's:
// - a box: the box itself, turned with the piece;
// - any other shape (sphere, cylinder, cone, capsule): a standing capsule round its vertical
//   axis whose radius is the larger of its half width and half depth, so its footprint on the
//   ground is that circle, from the shape's bottom to its top (a piece lower than it is wide
//   reaches a little higher and lower than it does);
// - a plane: none.
// The object's turn and scale are taken as if it stood upright; a tilted scatter's footprints
// stay upright.
//
// Two scatters with the same seed, count, area and clearing place their pieces at the same
// spots with the same turn and scale: a tree is a trunk scatter and a crown scatter with the
// crown's offset raised. Only the trunk scatter blocks_walking: a crown's footprint would be far
// wider than what stands on the ground.

#include <vector>

#include "host/core/component.h"
#include "host/core/math.h"
#include "host/looks/look.h"
#include "host/physics/shapes.h"

namespace host {

class Scatter : public Component {
public:
    static constexpr int kMaxCount = 20000;

    int seed = 1;
    int count = 0;           // pieces, 0 to kMaxCount
    Vec2 area{10, 10};       // half width (x) and half depth (z) around the object, >= 0
    float clear_radius = 0;  // no piece closer than this to the object, world units >= 0
    std::vector<Vec3>
        clearings;  // more spots in the object's space kept as clear (a level's start)
    Look::Shape shape = Look::sphere;
    Vec3 size{1, 1, 1};       // one piece at scale 1, world units >= 0
    Vec3 offset{0, 0.5f, 0};  // the piece's centre above its spot, scaled with the piece
    Color color{0.3f, 0.5f, 0.2f, 1};
    float scale_jitter = 0.3f;    // scale spreads over 1 +- this, 0 to 0.9
    float color_jitter = 0.1f;    // brightness spreads over 1 +- this, 0 to 0.9
    bool blocks_walking = false;  // its pieces are obstacles for navigation (nothing else)
    float sway = 0;               // how far its tops sway in the wind (grass, reef plants), 0 to 1
    // Each piece stands on the terrain under it (host/terrain/terrain.h), raised by its relief.

    struct Piece {
        Vec3 spot;      // on the ground, in the object's own space
        float yaw = 0;  // degrees about y
        float scale = 1;
        float shade = 1;  // brightness factor
    };
    // The layout the fields give, in the same order every time.
    std::vector<Piece> pieces() const;
    // The world shapes whose footprints navigation cuts out, one per piece in the order of
    // pieces() (none for a plane), whether or not the scatter blocks_walking.
    std::vector<WorldShape> footprints() const;
};

}  // namespace host
