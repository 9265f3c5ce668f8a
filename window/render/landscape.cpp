/*
 * Draws the surroundings of the 3D view with OpenGL: sky, ground, water and the shadow map they
 * are lit by, plus the GLSL lighting text pasted into several shaders. After one init with a
 * context current, each frame needs prepare first, because it computes light_matrix_, which both
 * the shadow pass and set_shading read. The caller draws the shadow casters between begin_shadow
 * and end_shadow. The ground then goes in, the sky behind everything opaque, and the water last,
 * since it blends over what is already there. Ground meshes are built on first use and kept in
 * terrains_ until their terrain changes.
 */
#include "window/render/landscape.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "host/core/object.h"
#include "host/looks/water.h"
#include "host/terrain/terrain.h"
#include "window/render/shader_program.h"

namespace window {

// Has neither a #version line nor a main, so it only compiles after with_shading has put the
// version and a stage's own declarations around it. set_shading fills its uniforms. In sunlit the
// point is first pushed 0.12 units along its normal, and the depth bias of 0.002 is about one
// world unit over the 499 units prepare's projection spans; both keep a surface from shadowing
// itself. The fade covers the outer twelfth of the map, 12.5 of its 150 units.
const char* const kShadingGlsl = R"(
uniform vec3 u_eye;
uniform vec3 u_light;
uniform vec3 u_sun_color;
uniform vec3 u_ambient;
uniform vec3 u_sky;
uniform vec2 u_fog;
uniform float u_haze;
uniform float u_under_water;
uniform float u_time;
uniform mat4 u_light_matrix;
uniform sampler2DShadow u_shadow;

float sunlit(vec3 world, vec3 n) {
    vec4 p = u_light_matrix * vec4(world + n * 0.12, 1.0);
    vec3 q = p.xyz * 0.5 + 0.5;
    if (q.x <= 0.0 || q.x >= 1.0 || q.y <= 0.0 || q.y >= 1.0 || q.z >= 1.0) return 1.0;
    // One look-up: the map's linear filter compares four texels, which softens the edge.
    float lit = texture(u_shadow, vec3(q.xy, q.z - 0.002));
    // Fades out toward the edge of the shadowed square, so its border never shows.
    vec2 edge = min(q.xy, 1.0 - q.xy);
    return mix(1.0, lit, clamp(min(edge.x, edge.y) * 12.0, 0.0, 1.0));
}

// Bright ripples of light on the sea floor, moving with the waves above.
float caustics(vec3 world) {
    vec2 p = world.xz * 0.45;
    float a = sin(p.x + u_time * 0.9 + sin(p.y * 1.3 + u_time * 0.6));
    float b = sin(p.y * 1.1 - u_time * 0.7 + sin(p.x * 0.8 - u_time * 0.5));
    return pow(max(0.0, 1.0 - abs(a + b) * 0.7), 4.0);
}

// Under water, bands of light slanting down from the surface and swaying slowly with the waves,
// seen in the water between the eye and what it looks at.
vec3 shafts(vec3 dir) {
    if (u_under_water < 0.5) return vec3(0.0);
    vec2 a = dir.xz / max(dir.y + 1.4, 0.2);
    float s = sin(a.x * 19.0 + sin(a.y * 3.0 + u_time * 0.2) * 2.0 + u_time * 0.25) *
              sin(a.x * 7.0 - a.y * 11.0 - u_time * 0.17);
    return vec3(0.55, 0.8, 0.75) * pow(max(s, 0.0), 3.0) * smoothstep(-0.35, 0.55, dir.y) * 0.16;
}

// The light a surface of `base` takes from the sky and the bounce (`shaded`, all of it even in
// shadow) and from the sun (`sunny`, where the sun reaches it): the sky's light from above keeps
// the shadow side from black, a little bounce light reaches the faces turned away.
void light_parts(vec3 base, vec3 n, out vec3 shaded, out vec3 sunny) {
    float facing = dot(n, -u_light);
    shaded = base * (u_ambient * (0.5 + 0.3 * (0.5 + 0.5 * n.y)) +
                     u_sun_color * 0.1 * max(-facing, 0.0));
    sunny = base * u_sun_color * 0.72 * max(facing, 0.0);
}

// Distance fog, and a mist that lies in the hollows: thick near the base height, thin over the
// crests.
float fog_at(vec3 world) {
    float d = length(world - u_eye);
    float fog = clamp((d - u_fog.x) / max(u_fog.y - u_fog.x, 0.001), 0.0, 1.0);
    float mist = u_haze * exp(-max(world.y + 1.0, 0.0) / 7.0) * (1.0 - exp(-d / 160.0));
    return max(fog, clamp(mist, 0.0, 0.85));
}

vec3 fog_colour(vec3 world) { return u_sky + shafts(normalize(world - u_eye)); }

vec3 shade(vec3 base, vec3 n, vec3 world) {
    vec3 shaded, sunny;
    light_parts(base, n, shaded, sunny);
    vec3 lit = shaded + (dot(n, -u_light) > 0.0 ? sunny * sunlit(world, n) : vec3(0.0));
    if (u_under_water > 0.5) lit += base * u_sun_color * caustics(world) * 0.15;
    return mix(lit, fog_colour(world), fog_at(world));
}
)";

namespace {

// The lean grows with height in the unit shape: a vertex at -0.5 gets a factor of 0 and stays
// planted, one at 0.5 gets the full amount. It fades from 45 to 80 units from the eye, so there is
// no visible line where the movement stops.
const char* const kSwayGlsl = R"(
uniform vec3 u_eye;
uniform float u_time;
// Tops of grass and reef plants lean with the wind (or the current) near the eye; far away
// nobody could see it.
vec3 sway(vec3 world, float local_height, float amount) {
    if (amount <= 0.001) return world;
    float k = amount * clamp(local_height + 0.5, 0.0, 1.0);
    k *= 1.0 - smoothstep(45.0, 80.0, length(world - u_eye));
    float gust = sin(u_time * 0.7 + world.x * 0.05) * 0.5 + 0.5;
    world.x += k * (0.25 + 0.2 * gust) * sin(u_time * 1.9 + world.x * 0.37 + world.z * 0.21);
    world.z += k * 0.18 * sin(u_time * 1.4 + world.z * 0.31 - world.x * 0.12);
    return world;
}
)";

}  // namespace

// Hands the text out for shaders built elsewhere. Such a shader has to be given u_eye and u_time,
// which the text declares for itself.
const char* landscape_sway_glsl() { return kSwayGlsl; }

namespace {

// GLSL wants #version before any other statement, which is why the heads and bodies passed here
// carry none. The head comes before the shared text and the body after it, so the body's main can
// call the shading functions.
std::string with_shading(const char* head, const char* body) {
    return std::string("#version 330 core\n") + head + kShadingGlsl + body;
}

// One triangle with corners (-1,-1), (3,-1) and (-1,3) covers the whole screen without any vertex
// buffer, the corners coming from gl_VertexID. Its depth is 1.0, the far plane, which draw_sky's
// depth test relies on.
const char* kSkyVertex = R"(#version 330 core
out vec2 v_clip;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    v_clip = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Each pixel is taken back through u_inverse to a point on the far plane, and the direction from
// the eye to it picks the colour. The sun's disc is full within about 1.5 degrees of the sun and
// gone by 2. Clouds stop at dir.y 0.02 because the division by dir.y would blow up at the horizon.
// With u_clouds at 1 the noise starts to show as cloud at 0.05; at 0 it must pass 0.8.
const char* kSkyFragment = R"(#version 330 core
in vec2 v_clip;
uniform mat4 u_inverse;
uniform vec3 u_eye;
uniform vec3 u_light;
uniform vec3 u_sky;
uniform vec3 u_zenith;
uniform vec3 u_sun_color;
uniform float u_clouds;
uniform float u_time;
uniform float u_under_water;
uniform sampler2D u_cloud_noise;
out vec4 colour;
void main() {
    vec4 far = u_inverse * vec4(v_clip, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - u_eye);
    vec3 to_sun = -u_light;
    if (u_under_water > 0.5) {
        // Looking up, the bright surface; looking down, the deep.
        float up = clamp(dir.y * 0.5 + 0.5, 0.0, 1.0);
        vec3 c = mix(u_sky * 0.55, u_zenith, smoothstep(0.35, 1.0, up));
        float window_light = pow(max(dir.y, 0.0), 6.0);
        c += vec3(0.35, 0.45, 0.42) * window_light;
        colour = vec4(c, 1.0);
        return;
    }
    float h = max(dir.y, 0.0);
    vec3 c = mix(u_sky, u_zenith, pow(h, 0.55));
    if (dir.y < 0.0) c = u_sky * (1.0 + dir.y * 0.15);
    float along = max(dot(dir, to_sun), 0.0);
    // The sun's glow, then its disc.
    c += u_sun_color * (pow(along, 12.0) * 0.22 + pow(along, 200.0) * 0.4);
    float disc = smoothstep(0.9994, 0.99965, along);
    // Clouds on a high flat layer, drifting, thinning toward the horizon.
    if (dir.y > 0.02) {
        vec2 p = dir.xz / dir.y * 1.6 + vec2(u_time * 0.004, u_time * 0.0015);
        float n = texture(u_cloud_noise, p * 0.25).r * 0.7 + texture(u_cloud_noise, p * 0.9).r * 0.3;
        float cover = smoothstep(1.0 - u_clouds * 0.75 - 0.2, 1.0 - u_clouds * 0.75 + 0.15, n);
        cover *= smoothstep(0.02, 0.25, dir.y);
        vec3 cloud = mix(u_sky * 0.92, vec3(0.97, 0.96, 0.94) * (0.55 + 0.45 * u_sun_color), n);
        c = mix(c, cloud, cover * 0.85);
        disc *= 1.0 - cover;
    }
    c = mix(c, vec3(1.0, 0.97, 0.88) * max(u_sun_color, vec3(0.8)), disc);
    colour = vec4(min(c, vec3(0.98)), 1.0);
}
)";

// The three locations match the attribute pointers set at the end of mesh_for: position, normal,
// colour. Change one side and the other has to follow.
const char* kTerrainVertexHead = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec3 a_color;
uniform mat4 u_view_projection;
out vec3 v_world;
out vec3 v_normal;
out vec3 v_color;
out vec3 v_shaded;
out vec3 v_sunny;
out vec3 v_fog_colour;
out float v_fog;
)";
// The ground's cells are small against their distance from the eye, so its light and fog are
// worked out at its corners; only the shadow is looked up for every pixel.
const char* kTerrainVertexBody = R"(
void main() {
    v_world = a_position;
    v_normal = a_normal;
    v_color = a_color;
    light_parts(a_color, a_normal, v_shaded, v_sunny);
    v_fog = fog_at(a_position);
    v_fog_colour = fog_colour(a_position);
    gl_Position = u_view_projection * vec4(a_position, 1.0);
}
)";

// These inputs must keep the names and types of the vertex head's outputs, or the program will not
// link.
const char* kTerrainFragmentHead = R"(
in vec3 v_world;
in vec3 v_normal;
in vec3 v_color;
in vec3 v_shaded;
in vec3 v_sunny;
in vec3 v_fog_colour;
in float v_fog;
out vec4 colour;
)";
// v_sunny is already zero on faces turned from the sun, so the shadow look-up can simply be
// multiplied in. The normal is normalized again because interpolating between corners shortens it.
const char* kTerrainFragmentBody = R"(
void main() {
    vec3 lit = v_shaded + v_sunny * sunlit(v_world, normalize(v_normal));
    if (u_under_water > 0.5) lit += v_color * u_sun_color * caustics(v_world) * 0.15;
    colour = vec4(mix(lit, v_fog_colour, v_fog), 1.0);
}
)";

// The corners run from -0.5 to 0.5, so u_size is the full width and depth of the sheet, not half
// of it. The sheet always lies level: only the place and size reach the shader, no rotation.
const char* kWaterVertex = R"(#version 330 core
layout(location = 0) in vec2 a_corner;
uniform mat4 u_view_projection;
uniform vec4 u_place;  // centre x, y, z and nothing
uniform vec2 u_size;
out vec3 v_world;
out vec2 v_local;
void main() {
    v_local = a_corner;
    v_world = vec3(u_place.x + a_corner.x * u_size.x, u_place.y, u_place.z + a_corner.y * u_size.y);
    gl_Position = u_view_projection * vec4(v_world, 1.0);
}
)";

const char* kWaterFragmentHead = R"(
in vec3 v_world;
in vec2 v_local;
uniform vec3 u_deep;
uniform vec3 u_shallow;
uniform vec3 u_zenith;
uniform float u_ripples;
uniform float u_round;
out vec4 colour;
)";
// With u_round set, corners beyond a radius of 0.5 in local units are dropped (0.5 squared is the
// 0.25 tested), leaving a disc, or an ellipse if the two sizes differ. Seen from straight above
// still water, fresnel is 0.04 and the alpha about 0.79, so the bottom shows through; at a grazing
// angle the alpha nears 0.97 and the sky's reflection takes over.
const char* kWaterFragmentBody = R"(
void main() {
    if (u_round > 0.5 && dot(v_local, v_local) > 0.25) discard;
    vec2 p = v_world.xz;
    float t = u_time;
    // A few wave trains crossing, their slopes bending the normal.
    vec2 slope = vec2(0.0);
    slope += 0.55 * cos(dot(p, vec2(0.61, 0.23)) + t * 1.3) * vec2(0.61, 0.23);
    slope += 0.45 * cos(dot(p, vec2(-0.32, 0.71)) + t * 1.7) * vec2(-0.32, 0.71);
    slope += 0.3 * cos(dot(p, vec2(1.7, -1.1)) + t * 2.6) * vec2(1.7, -1.1);
    slope += 0.2 * cos(dot(p, vec2(-2.3, -2.9)) + t * 3.3) * vec2(-2.3, -2.9);
    vec3 n = normalize(vec3(-slope.x * 0.12 * u_ripples, 1.0, -slope.y * 0.12 * u_ripples));
    vec3 to_eye = normalize(u_eye - v_world);
    if (to_eye.y < 0.0) {
        // From below: the bright, rippled underside of the surface.
        float shimmer = 0.5 + 0.5 * sin(dot(p, vec2(0.9, 0.4)) + t * 1.5) * n.x * 8.0;
        vec3 c = mix(u_shallow, u_zenith + 0.12, 0.55 + 0.25 * shimmer);
        float d = length(u_eye - v_world);
        c = mix(c, u_sky, clamp((d - u_fog.x) / max(u_fog.y - u_fog.x, 0.001), 0.0, 1.0));
        colour = vec4(c, 0.9);
        return;
    }
    float fresnel = 0.04 + 0.96 * pow(1.0 - max(dot(n, to_eye), 0.0), 5.0);
    vec3 reflected = reflect(-to_eye, n);
    vec3 sky = mix(u_sky, u_zenith, pow(max(reflected.y, 0.0), 0.6));
    float glint = pow(max(dot(reflected, -u_light), 0.0), 180.0) * 2.5;
    vec3 body = mix(u_deep, u_shallow, 0.35 + 0.3 * n.x * 6.0) * (u_ambient * 0.55 + u_sun_color * 0.45);
    vec3 c = mix(body, sky, fresnel) + u_sun_color * glint * sunlit(v_world, vec3(0.0, 1.0, 0.0));
    float d = length(u_eye - v_world);
    float fog = clamp((d - u_fog.x) / max(u_fog.y - u_fog.x, 0.001), 0.0, 1.0);
    colour = vec4(mix(c, u_sky, fog), mix(0.78, 0.97, fresnel));
}
)";

// Compiled after the version line and the sway text that init puts in front. Colour and matrix
// come per instance, so every vertex of a swaying plant sees the same alpha below 0.999 and lands
// on the same point outside the clip volume, which removes its triangles before any pixel is
// touched.
const char* kDepthVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 2) in vec4 i_color;
layout(location = 3) in vec4 i_model0;
layout(location = 4) in vec4 i_model1;
layout(location = 5) in vec4 i_model2;
layout(location = 6) in vec4 i_model3;
uniform mat4 u_view_projection;
void main() {
    // Swaying plants cast no shadow: thousands of tufts would cost the map more than they show.
    if (i_color.a < 0.999) {
        gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
        return;
    }
    vec4 world = mat4(i_model0, i_model1, i_model2, i_model3) * vec4(a_position, 1.0);
    gl_Position = u_view_projection * world;
}
)";

// The shadow framebuffer has no colour attachment; the depth written by the fixed pipeline is all
// that is wanted.
const char* kEmptyFragment = R"(#version 330 core
void main() {}
)";

// A name the linked program does not use gives -1, and OpenGL silently ignores a uniform set at
// -1. That lets set_shading serve programs that use only some of its values, but a misspelt name
// goes unnoticed too.
int at(unsigned program, const char* name) { return glGetUniformLocation(program, name); }

// Like the setters below, this writes to the program in use, while the location comes from the one
// passed in. The two must be the same, so glUseProgram has to come first.
void set_matrix(unsigned program, const char* name, const glm::mat4& m) {
    glUniformMatrix4fv(at(program, name), 1, GL_FALSE, glm::value_ptr(m));
}
void set_vec3(unsigned program, const char* name, glm::vec3 v) {
    glUniform3f(at(program, name), v.x, v.y, v.z);
}
void set_color(unsigned program, const char* name, host::Color c) {
    glUniform3f(at(program, name), c.r, c.g, c.b);
}

// Whether a box lies at least partly inside every plane of a view.
bool box_in_view(const glm::mat4& view_projection, glm::vec3 low, glm::vec3 high) {
    // glm stores columns, so the transpose makes m[0] to m[3] the rows of the matrix. A point is
    // inside when -w <= x <= w, and likewise for y and z, so row 3 plus or minus another row gives
    // each plane with its positive side facing inward.
    const glm::mat4 m = glm::transpose(view_projection);
    const glm::vec4 planes[] = {m[3] + m[0], m[3] - m[0], m[3] + m[1],
                                m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    for (const glm::vec4& p : planes) {
        // Only the corner lying farthest along the plane's normal is tested: if even that one is
        // outside, the whole box is. A box near an edge of the view can pass without being
        // visible, which costs a draw but never loses ground.
        const glm::vec3 corner{p.x >= 0 ? high.x : low.x, p.y >= 0 ? high.y : low.y,
                               p.z >= 0 ? high.z : low.z};
        if (glm::dot(glm::vec3(p), corner) + p.w < 0) return false;
    }
    return true;
}

// Value noise in [0, 1] over a grid of `cells` that wraps round, so a texture of it tiles.
float tiled_noise(float x, float y, int cells) {
    // Wrapping the grid indices is what makes the noise tile: with 8 cells, column 8 reads column
    // 0 and column -1 reads column 7. The cell count is mixed into the hash too, so the octaves do
    // not repeat one another's pattern.
    const auto hash = [cells](int i, int j) {
        i = ((i % cells) + cells) % cells;
        j = ((j % cells) + cells) % cells;
        std::uint32_t h = static_cast<std::uint32_t>(i) * 0x9e3779b1U ^
                          static_cast<std::uint32_t>(j + 7919 * cells) * 0x85ebca77U;
        h ^= h >> 15;
        h *= 0x2c1b3c6dU;
        h ^= h >> 12;
        return static_cast<float>(h & 0xffffU) / 65535.f;
    };
    const int i = static_cast<int>(std::floor(x)), j = static_cast<int>(std::floor(y));
    const float u = x - float(i), v = y - float(j);
    // These weights have zero slope at 0 and 1, so neighbouring cells meet without a visible
    // crease.
    const float su = u * u * (3 - 2 * u), sv = v * v * (3 - 2 * v);
    const float a = hash(i, j), b = hash(i + 1, j), c = hash(i, j + 1), d = hash(i + 1, j + 1);
    // Bilinear blending of the four corners, multiplied out. At su = sv = 1 the terms cancel down
    // to d, the far corner.
    return a + (b - a) * su + (c - a) * sv + (a - b - c + d) * su * sv;
}

// 0 to 1, smooth over about 16 world units, the same for every run.
float broad_patch(float x, float z) {
    // Unlike tiled_noise this one does not wrap, since it is read at world positions. With no seed
    // but the grid indices, rebuilding a mesh gives the same patches in the same places.
    const auto hash = [](int i, int j) {
        std::uint32_t h = static_cast<std::uint32_t>(i) * 0x8da6b343U ^
                          static_cast<std::uint32_t>(j) * 0xd8163841U;
        h ^= h >> 13;
        h *= 0x5bd1e995U;
        h ^= h >> 15;
        return static_cast<float>(h & 0xffffU) / 65535.f;
    };
    const float gx = x / 16, gz = z / 16;
    // Floor rather than a plain cast, because world positions can be negative: x = -8 gives gx =
    // -0.5, cell -1 and u = 0.5. A cast would give cell 0 and u = -0.5, outside the range the
    // blend is meant for.
    const int i = static_cast<int>(std::floor(gx)), j = static_cast<int>(std::floor(gz));
    const float u = gx - float(i), v = gz - float(j);
    const float su = u * u * (3 - 2 * u), sv = v * v * (3 - 2 * v);
    const float a = hash(i, j), b = hash(i + 1, j), c = hash(i, j + 1), d = hash(i + 1, j + 1);
    return a + (b - a) * su + (c - a) * sv + (a - b - c + d) * su * sv;
}

// Side of a ground chunk in cells, the unit draw_chunks keeps or skips: at most 2048 triangles
// each. Smaller chunks cull more tightly but need more draw calls.
constexpr int kChunkCells = 32;
constexpr float kShadowReach = 75;  // half the side of the shadowed square, world units

}  // namespace

// Needs a current OpenGL context. On false, error says why, and whatever was made so far is left
// for the destructor to release.
bool Landscape::init(std::string& error) {
    const std::string shaded_depth = std::string("#version 330 core\n") + kSwayGlsl + kDepthVertex;
    sky_program_ = link_program(kSkyVertex, kSkyFragment, error);
    if (sky_program_) {
        terrain_program_ =
            link_program(with_shading(kTerrainVertexHead, kTerrainVertexBody),
                         with_shading(kTerrainFragmentHead, kTerrainFragmentBody), error);
    }
    if (terrain_program_) {
        water_program_ =
            link_program(kWaterVertex, with_shading(kWaterFragmentHead, kWaterFragmentBody), error);
    }
    // Each program is linked only if the one before succeeded, so error keeps the first failure
    // and a non-zero depth_program_ stands for all four. That relies on the handles starting at
    // zero.
    if (water_program_) depth_program_ = link_program(shaded_depth, kEmptyFragment, error);
    if (!depth_program_) return false;

    // The core profile draws nothing without a vertex array bound, even for the sky, which reads
    // no attributes.
    glGenVertexArrays(1, &empty_array_);
    glGenVertexArrays(1, &water_array_);
    glGenBuffers(1, &water_buffer_);
    glBindVertexArray(water_array_);
    glBindBuffer(GL_ARRAY_BUFFER, water_buffer_);
    // In order round the square, as draw_water's triangle fan needs.
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);

    // Swells of a few sizes that tile, the clouds' shapes; made once, as the sky's shader would
    // pay for them at every pixel.
    constexpr int kCloudSize = 256;
    std::vector<unsigned char> cloud(kCloudSize * kCloudSize);
    for (int y = 0; y < kCloudSize; ++y) {
        for (int x = 0; x < kCloudSize; ++x) {
            float sum = 0, amplitude = 0.5f;
            // Each octave doubles the cells and halves the weight: 8, 16, 32, 64 and 128 cells
            // over 256 texels, so the finest still has two texels a cell. All the counts are
            // whole, so every octave tiles and the sum does too.
            for (int octave = 0, cells = 8; octave < 5; ++octave, cells *= 2, amplitude *= 0.5f) {
                sum += amplitude * tiled_noise(float(x) / kCloudSize * cells,
                                               float(y) / kCloudSize * cells, cells);
            }
            // The five weights add up to 0.96875, so dividing by 0.97 stretches the sum over
            // nearly the whole range of a byte.
            cloud[static_cast<std::size_t>(y * kCloudSize + x)] =
                static_cast<unsigned char>(std::clamp(sum / 0.97f, 0.f, 1.f) * 255);
        }
    }
    glGenTextures(1, &cloud_texture_);
    glBindTexture(GL_TEXTURE_2D, cloud_texture_);
    // Rows are sent tightly packed, one byte a texel. That suits OpenGL's default row alignment of
    // 4 because 256 is a multiple of it; another size might need GL_UNPACK_ALIGNMENT changed.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kCloudSize, kCloudSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 cloud.data());
    // The minifying filter below reads mipmaps, without which the texture would be incomplete.
    // Toward the horizon the cloud coordinates race by from pixel to pixel, and the smaller levels
    // keep that from shimmering.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);

    glGenTextures(1, &shadow_texture_);
    glBindTexture(GL_TEXTURE_2D, shadow_texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0,
                 GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Required by the sampler2DShadow in the shading text: a look-up returns the result of a
    // comparison, not a depth. With GL_LEQUAL a point no farther from the light than the stored
    // depth counts as lit, and the linear filter blends the neighbouring results.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &shadow_fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_texture_, 0);
    // With only a depth attachment, drawing and reading of colour are switched off so that the
    // framebuffer can count as complete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Leaves framebuffer 0 bound, not whichever was bound on entry, so a caller with its own
    // target must bind it after init.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        error = "the shadow map's framebuffer is incomplete";
        return false;
    }
    return true;
}

// The context that init used must still be current here. Zero handles are skipped, so an object
// whose init stopped halfway can be destroyed as well.
Landscape::~Landscape() {
    for (auto& [terrain, mesh] : terrains_) {
        glDeleteBuffers(1, &mesh.vertex_buffer);
        glDeleteBuffers(1, &mesh.index_buffer);
        glDeleteVertexArrays(1, &mesh.vertex_array);
    }
    if (shadow_fbo_) glDeleteFramebuffers(1, &shadow_fbo_);
    if (shadow_texture_) glDeleteTextures(1, &shadow_texture_);
    if (cloud_texture_) glDeleteTextures(1, &cloud_texture_);
    if (water_buffer_) glDeleteBuffers(1, &water_buffer_);
    if (water_array_) glDeleteVertexArrays(1, &water_array_);
    if (empty_array_) glDeleteVertexArrays(1, &empty_array_);
    for (unsigned p : {sky_program_, terrain_program_, water_program_, depth_program_}) {
        if (p) glDeleteProgram(p);
    }
}

Landscape::TerrainMesh& Landscape::mesh_for(const host::Terrain& terrain) {
    const host::HeightField& f = terrain.field();
    // Everything that triggers a rebuild. Heights and colours are baked into the vertices but not
    // compared here, so a change to either is only picked up if the terrain's revision changes
    // with it.
    const std::vector<float> signature{float(terrain.revision()), f.origin.x,   f.origin.y, f.cell,
                                       float(f.columns),          float(f.rows)};
    // A terrain seen for the first time gets a new entry with an empty signature, which cannot
    // equal the six values above, so it falls through to the build. Later rebuilds reuse the same
    // buffers.
    TerrainMesh& mesh = terrains_[&terrain];
    if (mesh.signature == signature) return mesh;
    mesh.signature = signature;
    if (!mesh.vertex_array) {
        glGenVertexArrays(1, &mesh.vertex_array);
        glGenBuffers(1, &mesh.vertex_buffer);
        glGenBuffers(1, &mesh.index_buffer);
    }
    struct Point {
        float position[3], normal[3], color[3];
    };
    std::vector<Point> points(static_cast<std::size_t>(f.columns) * f.rows);
    for (int r = 0; r < f.rows; ++r) {
        for (int c = 0; c < f.columns; ++c) {
            const float x = f.origin.x + f.cell * float(c), z = f.origin.y + f.cell * float(r);
            // The normal of the grid's slopes on both sides, so the shading is smooth.
            const float hx = f.at(std::min(c + 1, f.columns - 1), r) - f.at(std::max(c - 1, 0), r);
            // Neighbour indices are clamped, so the outermost rows and columns never read past the
            // grid.
            const float hz = f.at(c, std::min(r + 1, f.rows - 1)) - f.at(c, std::max(r - 1, 0));
            // The height differences span two cells, hence 2 * cell as the upward part. With a
            // cell of 1 and ground rising 1 per column, hx is 2 and the normal (-2, 2, 0), leaning
            // 45 degrees; level ground gives straight up.
            const glm::vec3 n = glm::normalize(glm::vec3(-hx, 2 * f.cell, -hz));
            host::Color colour = terrain.color_at(x, z);
            // Broad patches of lighter and darker ground, so it reads as ground, not plastic.
            const float patch = 0.93f + 0.14f * broad_patch(x, z);
            // The factor runs from 0.93 to 1.07, so the patches vary the terrain's colour without
            // shifting it on average.
            colour = {colour.r * patch, colour.g * patch, colour.b * patch, 1};
            points[static_cast<std::size_t>(r) * f.columns + c] = {
                {x, f.at(c, r), z}, {n.x, n.y, n.z}, {colour.r, colour.g, colour.b}};
        }
    }
    std::vector<unsigned> indices;
    indices.reserve(static_cast<std::size_t>(f.columns - 1) * (f.rows - 1) * 6);
    mesh.chunks.clear();
    // Steps over cells, one fewer than the grid points each way. A grid 100 points wide has 99
    // cells, giving chunks 32, 32, 32 and 3 cells wide. Chunks share the vertices along their
    // borders, so no gaps open between them.
    for (int r0 = 0; r0 + 1 < f.rows; r0 += kChunkCells) {
        for (int c0 = 0; c0 + 1 < f.columns; c0 += kChunkCells) {
            Chunk chunk;
            chunk.first = static_cast<unsigned>(indices.size());
            // Starts inside out, so the first point sets both ends of the box.
            chunk.low = glm::vec3(1e30f);
            chunk.high = glm::vec3(-1e30f);
            for (int r = r0; r < std::min(r0 + kChunkCells, f.rows - 1); ++r) {
                for (int c = c0; c < std::min(c0 + kChunkCells, f.columns - 1); ++c) {
                    const unsigned a = static_cast<unsigned>(r * f.columns + c);
                    const unsigned b = a + 1, d = a + static_cast<unsigned>(f.columns), e = d + 1;
                    // The same split as the height field's: a to e.
                    for (unsigned i : {a, b, e, a, e, d}) indices.push_back(i);
                    for (unsigned i : {a, b, d, e}) {
                        const glm::vec3 p = glm::make_vec3(points[i].position);
                        chunk.low = glm::min(chunk.low, p);
                        chunk.high = glm::max(chunk.high, p);
                    }
                }
            }
            chunk.count = static_cast<unsigned>(indices.size()) - chunk.first;
            mesh.chunks.push_back(chunk);
        }
    }
    // The vertex array must be bound first: it records the index buffer binding and the attribute
    // pointers, which is why draw_chunks needs to bind nothing else.
    glBindVertexArray(mesh.vertex_array);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertex_buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(points.size() * sizeof(Point)),
                 points.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.index_buffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned)), indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Point),
                          reinterpret_cast<void*>(offsetof(Point, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Point),
                          reinterpret_cast<void*>(offsetof(Point, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, sizeof(Point),
                          reinterpret_cast<void*>(offsetof(Point, color)));
    glBindVertexArray(0);
    return mesh;
}

// Computes light_matrix_ for the frame. Run it before begin_shadow and the draws, so the map is
// drawn and looked up with the same matrix.
void Landscape::prepare(const SceneView& view) {
    const ViewSettings& s = view.settings();
    // The shadowed square lies mostly ahead of the eye, on the ground it looks at; its centre
    // moves in whole texels of the map so the shadows' edges do not crawl as the eye moves.
    const glm::vec3 forward{-s.view[0][2], 0, -s.view[2][2]};
    // Looking straight up or down leaves no level direction to normalize, so the square is then
    // centred on the eye. Otherwise its centre lies 41.25 units ahead.
    const glm::vec3 ahead = glm::length(forward) > 1e-3f ? glm::normalize(forward) : glm::vec3(0);
    glm::vec3 centre = s.eye + ahead * (kShadowReach * 0.55f);
    const glm::vec3 light = glm::normalize(s.light_direction);
    // lookAt breaks down when up is parallel to the view direction, so a light from nearly
    // overhead takes the z axis instead.
    const glm::vec3 up = std::fabs(light.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::mat4 look = glm::lookAt(glm::vec3(0), light, up);
    const float texel = 2 * kShadowReach / kShadowSize;
    // The rounding is done along the light's own axes, where the texels lie, and then taken back
    // to the world. look starts at the origin and depends only on the light, so the grid being
    // rounded to stays put while the eye moves.
    glm::vec3 in_light = glm::vec3(look * glm::vec4(centre, 1));
    in_light.x = std::floor(in_light.x / texel) * texel;
    in_light.y = std::floor(in_light.y / texel) * texel;
    centre = glm::vec3(glm::inverse(look) * glm::vec4(in_light, 1));
    // Backing off 250 units toward the light with a depth range of 1 to 500 puts the centre in the
    // middle, so casters up to about 249 units nearer the light still reach the map.
    const glm::mat4 view_matrix = glm::lookAt(centre - light * 250.f, centre, up);
    const glm::mat4 projection =
        glm::ortho(-kShadowReach, kShadowReach, -kShadowReach, kShadowReach, 1.f, 500.f);
    light_matrix_ = projection * view_matrix;
}

void Landscape::draw_chunks(const TerrainMesh& mesh, const glm::mat4& view_projection,
                            glm::vec3 eye, float reach) {
    glBindVertexArray(mesh.vertex_array);
    for (const Chunk& c : mesh.chunks) {
        // The point of the box closest to the eye, which is the eye itself when it is inside, so
        // the chunk underfoot is never dropped for distance.
        const glm::vec3 nearest = glm::clamp(eye, c.low, c.high);
        if (glm::length(nearest - eye) > reach) continue;
        if (!box_in_view(view_projection, c.low, c.high)) continue;
        ++chunks_drawn_;
        // With an index buffer bound, the last argument is an offset in bytes, while first counts
        // indices.
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(c.count), GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<std::size_t>(c.first) * sizeof(unsigned)));
    }
    glBindVertexArray(0);
}

// Sets up the shadow pass and leaves depth_program_ in use for the caster draws that follow. It
// has to be paired with end_shadow, which reads drawn_into_.
void Landscape::begin_shadow(const SceneView& view) {
    // The frame is drawn into whatever framebuffer was bound (a screenshot's own); it is bound
    // again afterwards.
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    drawn_into_ = static_cast<unsigned>(target);
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
    glViewport(0, 0, kShadowSize, kShadowSize);
    // glClear obeys the depth mask, so draw_sky and draw_water must turn depth writes back on when
    // they finish, or the previous frame's shadows would remain.
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    // The ground takes shadows but casts none: its own relief's shadows would cost a map of
    // the whole ground for the few low-sun hours they show.
    chunks_drawn_ = 0;
    glUseProgram(depth_program_);
    set_matrix(depth_program_, "u_view_projection", light_matrix_);
    set_vec3(depth_program_, "u_eye", view.settings().eye);
    glUniform1f(at(depth_program_, "u_time"), view.settings().time);
}

// Takes the size of the frame's target, because begin_shadow replaced the viewport with the map's
// and did not store the old one.
void Landscape::end_shadow(int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, drawn_into_);
    glViewport(0, 0, width, height);
}

// The program must already be in use. Texture unit 0 is left holding the shadow map and must keep
// it until the draw; other textures belong on other units, as in draw_sky.
void Landscape::set_shading(unsigned program, const SceneView& view) const {
    const ViewSettings& s = view.settings();
    set_vec3(program, "u_eye", s.eye);
    // The shaders take dot products with this as a unit vector pointing from the sun toward the
    // scene, so they negate it to find the sun.
    set_vec3(program, "u_light", glm::normalize(s.light_direction));
    set_vec3(program, "u_sun_color", s.sun_color);
    set_vec3(program, "u_ambient", s.ambient);
    set_color(program, "u_sky", s.sky);
    glUniform2f(at(program, "u_fog"), s.fog_start, s.fog_end);
    glUniform1f(at(program, "u_haze"), s.under_water ? 0.f : s.haze);
    glUniform1f(at(program, "u_under_water"), s.under_water ? 1.f : 0.f);
    glUniform1f(at(program, "u_time"), s.time);
    set_matrix(program, "u_light_matrix", light_matrix_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadow_texture_);
    glUniform1i(at(program, "u_shadow"), 0);
}

void Landscape::draw_sky(const SceneView& view) {
    const ViewSettings& s = view.settings();
    if (s.plain_sky) return;
    // Drawn after everything opaque, at the far plane, so only the pixels nothing covers pay
    // for its clouds.
    glEnable(GL_DEPTH_TEST);
    // The sky's depth equals the cleared value of 1.0, so GL_LESS would reject it everywhere.
    // GL_LEQUAL passes just where nothing nearer was drawn, and the default is put back at the
    // end.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glUseProgram(sky_program_);
    set_matrix(sky_program_, "u_inverse", glm::inverse(s.projection * s.view));
    set_vec3(sky_program_, "u_eye", s.eye);
    set_vec3(sky_program_, "u_light", glm::normalize(s.light_direction));
    set_color(sky_program_, "u_sky", s.sky);
    set_color(sky_program_, "u_zenith", s.zenith);
    set_vec3(sky_program_, "u_sun_color", s.sun_color);
    glUniform1f(at(sky_program_, "u_clouds"), s.clouds);
    glUniform1f(at(sky_program_, "u_time"), s.time);
    glUniform1f(at(sky_program_, "u_under_water"), s.under_water ? 1.f : 0.f);
    // Unit 1 leaves the shadow map on unit 0 undisturbed. Unit 0 is then made active again, so
    // later binds do not land on the clouds' unit.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, cloud_texture_);
    glUniform1i(at(sky_program_, "u_cloud_noise"), 1);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(empty_array_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

void Landscape::draw_terrain(const SceneView& view) {
    if (view.terrains().empty()) return;
    const ViewSettings& s = view.settings();
    const glm::mat4 view_projection = s.projection * s.view;
    glUseProgram(terrain_program_);
    set_matrix(terrain_program_, "u_view_projection", view_projection);
    set_shading(terrain_program_, view);
    for (const host::Terrain* t : view.terrains()) {
        // The fog is complete at fog_end, so chunks wholly beyond it would show nothing but fog
        // colour and are skipped. mesh_for may upload a new mesh here, so the first frame after a
        // terrain changes costs more.
        draw_chunks(mesh_for(*t), view_projection, s.eye, s.fog_end);
    }
}

void Landscape::draw_water(const SceneView& view) {
    if (view.waters().empty()) return;
    const ViewSettings& s = view.settings();
    glUseProgram(water_program_);
    set_matrix(water_program_, "u_view_projection", s.projection * s.view);
    set_shading(water_program_, view);
    set_color(water_program_, "u_zenith", s.zenith);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Water is tested against the depth buffer but does not write to it, so one sheet cannot hide
    // another drawn after it. Sheets blend in the order of the view's list, with no sorting by
    // distance.
    glDepthMask(GL_FALSE);
    glBindVertexArray(water_array_);
    for (const host::Water* w : view.waters()) {
        const glm::vec3 p = w->object().transform().position();
        glUniform4f(at(water_program_, "u_place"), p.x, p.y, p.z, 0);
        glUniform2f(at(water_program_, "u_size"), w->size.x, w->size.y);
        set_color(water_program_, "u_deep", w->deep);
        set_color(water_program_, "u_shallow", w->shallow);
        glUniform1f(at(water_program_, "u_ripples"), std::clamp(w->ripples, 0.f, 1.f));
        glUniform1f(at(water_program_, "u_round"), w->round ? 1.f : 0.f);
        glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    }
    glBindVertexArray(0);
    // Both states are restored for whatever is drawn next, and for the next frame's depth clear.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

}  // namespace window
