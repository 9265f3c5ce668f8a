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

}  // namespace window
