#pragma once
// Unit geometry of each look shape (see host/looks/look.h for their sizes), as plain triangle
// lists with normals, built once on the CPU and uploaded by the renderer.

#include <array>
#include <vector>

#include "host/looks/look.h"

namespace window {

struct Vertex {
    float position[3];
    float normal[3];
};

constexpr int kLookShapeCount = 6;
// After the look shapes, coarser rounds of the curved ones for figures far away: a software
// rasteriser pays for every triangle, and a leg a few pixels long needs few.
enum CoarseShape : int {
    kSphereLow = kLookShapeCount,
    kCapsuleLow,
    kConeLow,
    kSphereTiny,
    kCapsuleTiny,
    kConeTiny,
};
constexpr int kShapeCount = kConeTiny + 1;

// `shape` with fewer triangles: `level` 1 a few dozen, 2 a handful; shapes without coarser
// rounds come back as they are.
host::Look::Shape coarser(host::Look::Shape shape, int level);

// Triangles (three vertices each) of one shape at unit size.
std::vector<Vertex> unit_mesh(host::Look::Shape shape);

// The same triangles with each distinct vertex kept once, so the GPU shades a shared corner
// once per instance instead of once per triangle.
struct IndexedMesh {
    std::vector<Vertex> vertices;
    std::vector<unsigned short> indices;  // three per triangle
};
IndexedMesh index_mesh(const std::vector<Vertex>& triangles);

}  // namespace window
