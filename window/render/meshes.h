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

constexpr int kShapeCount = 6;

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
