/*
 * Turns a SceneView's instance lists into one frame. init() links the program and gives each shape
 * number, coarse ones included, its own vertex array, buffers and index count. draw() then uploads
 * the instances once and draws them twice, first with the shadow pass's depth program and then
 * with the lit one, with the Landscape's own passes in between and after. The vertex arrays serve
 * both programs, so the attribute locations have to agree everywhere.
 */
#include "window/render/renderer.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "window/render/landscape.h"
#include "window/render/shader_program.h"

namespace window {
namespace {

const char* kVertexShader = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 i_color;
layout(location = 3) in vec4 i_model0;
layout(location = 4) in vec4 i_model1;
layout(location = 5) in vec4 i_model2;
layout(location = 6) in vec4 i_model3;
layout(location = 7) in vec3 i_normal0;
layout(location = 8) in vec3 i_normal1;
layout(location = 9) in vec3 i_normal2;
uniform mat4 u_view_projection;
out vec3 v_normal;
out vec4 v_color;
out vec3 v_world;
void main() {
    vec4 world = mat4(i_model0, i_model1, i_model2, i_model3) * vec4(a_position, 1.0);
    world.xyz = sway(world.xyz, a_position.y, 1.0 - i_color.a);
    v_world = world.xyz;
    v_normal = mat3(i_normal0, i_normal1, i_normal2) * a_normal;
    v_color = i_color;
    // The fog's distance is worked out per pixel from the world point: across a large ground
    // triangle a distance interpolated from its corners would be far too long.
    gl_Position = u_view_projection * world;
}
)";

// The normal needs normalising because the inverse scale and the interpolation both change its
// length. Alpha is written as 1, since v_color.a holds the sway and not opacity.
const char* kFragmentShader = R"(
in vec3 v_normal;
in vec4 v_color;
in vec3 v_world;
out vec4 colour;
void main() {
    // Normals point out of each shape whichever way its triangles wind.
    colour = vec4(shade(v_color.rgb, normalize(v_normal), v_world), 1.0);
}
)";

}  // namespace

bool Renderer::init(std::string& error) {
    if (!landscape_.init(error)) return false;
    // GLSL wants #version before any other code, and sway() has to be declared before main() calls
    // it, which fixes the order of the pieces.
    const std::string vertex =
        std::string("#version 330 core\n") + landscape_sway_glsl() + kVertexShader;
    const std::string fragment =
        std::string("#version 330 core\n") + kShadingGlsl + kFragmentShader;
    program_ = link_program(vertex, fragment, error);
    if (!program_) return false;
    u_view_projection_ = glGetUniformLocation(program_, "u_view_projection");

    glGenVertexArrays(kShapeCount, vertex_arrays_.data());
    glGenBuffers(kShapeCount, vertex_buffers_.data());
    glGenBuffers(kShapeCount, instance_buffers_.data());
    glGenBuffers(kShapeCount, index_buffers_.data());
    for (int shape = 0; shape < kShapeCount; ++shape) {
        const IndexedMesh mesh = index_mesh(unit_mesh(static_cast<host::Look::Shape>(shape)));
        index_counts_[shape] = static_cast<int>(mesh.indices.size());
        glBindVertexArray(vertex_arrays_[shape]);
        // The index buffer's binding is stored in the bound vertex array, so the array must be
        // bound first; draw_instances() then needs to bind nothing else.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, index_buffers_[shape]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(unsigned short)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, vertex_buffers_[shape]);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)),
                     mesh.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(offsetof(Vertex, normal)));

        // Each attribute pointer keeps the buffer bound when it is set, so 0 and 1 stay on the
        // vertex buffer while 2 to 9 read this one. It has no storage until upload_instances()
        // fills it.
        glBindBuffer(GL_ARRAY_BUFFER, instance_buffers_[shape]);
        struct Attribute {
            GLuint location;
            GLint size;
            std::size_t offset;
        };
        // A location holds at most four floats, so the matrices go in by column: 16 bytes apart
        // for the model, 12 for the normals.
        const Attribute attributes[] = {
            {2, 4, offsetof(Instance, color)},       {3, 4, offsetof(Instance, model)},
            {4, 4, offsetof(Instance, model) + 16},  {5, 4, offsetof(Instance, model) + 32},
            {6, 4, offsetof(Instance, model) + 48},  {7, 3, offsetof(Instance, normal)},
            {8, 3, offsetof(Instance, normal) + 12}, {9, 3, offsetof(Instance, normal) + 24},
        };
        for (const Attribute& a : attributes) {
            glEnableVertexAttribArray(a.location);
            glVertexAttribPointer(a.location, a.size, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<void*>(a.offset));
            glVertexAttribDivisor(a.location, 1);
        }
    }
    glBindVertexArray(0);
    return true;
}

Renderer::~Renderer() {
    // init() creates the arrays and buffers only after the program has linked, so a zero program
    // means there is nothing here to delete.
    if (!program_) return;
    glDeleteBuffers(kShapeCount, instance_buffers_.data());
    glDeleteBuffers(kShapeCount, index_buffers_.data());
    glDeleteBuffers(kShapeCount, vertex_buffers_.data());
    glDeleteVertexArrays(kShapeCount, vertex_arrays_.data());
    glDeleteProgram(program_);
}

// Expects upload_instances() to have run with the same view, as the counts come from the view and
// the data from the buffers.
void Renderer::draw_instances(const SceneView& view) {
    for (int shape = 0; shape < kShapeCount; ++shape) {
        const auto& instances = view.instances(static_cast<host::Look::Shape>(shape));
        if (instances.empty()) continue;
        glBindVertexArray(vertex_arrays_[shape]);
        glDrawElementsInstanced(GL_TRIANGLES, index_counts_[shape], GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(instances.size()));
    }
    glBindVertexArray(0);
}

void Renderer::upload_instances(const SceneView& view) {
    for (int shape = 0; shape < kShapeCount; ++shape) {
        const auto& instances = view.instances(static_cast<host::Look::Shape>(shape));
        if (instances.empty()) continue;
        glBindBuffer(GL_ARRAY_BUFFER, instance_buffers_[shape]);
        const auto bytes = static_cast<GLsizeiptr>(instances.size() * sizeof(Instance));
        // Capacity counts instances and only grows: after 100, a frame of 80 overwrites the front
        // of the buffer and one of 120 reallocates it. Stale instances past the end are not drawn,
        // as the draw count is the list's size.
        if (instances.size() > instance_capacity_[shape]) {
            glBufferData(GL_ARRAY_BUFFER, bytes, instances.data(), GL_STREAM_DRAW);
            instance_capacity_[shape] = instances.size();
        } else {
            glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances.data());
        }
    }
}

void Renderer::draw(const SceneView& view, int width, int height) {
    const ViewSettings& s = view.settings();
    glViewport(0, 0, width, height);
    glClearColor(s.sky.r, s.sky.g, s.sky.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Without a camera the frame is just the cleared sky colour.
    if (!s.has_camera) return;

    // The unit meshes do not wind consistently, so culling would drop faces that should show.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    // Must come before the shadow pass, which already draws from these buffers.
    upload_instances(view);
    // The sun's view first: what casts shadows, into the shadow map.
    landscape_.prepare(view);
    landscape_.begin_shadow(view);
    draw_instances(view);
    landscape_.end_shadow(width, height);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    landscape_.draw_terrain(view);
    // Bound only now because the shadow and terrain passes use programs of their own, and
    // glUniform calls act on the program in use.
    glUseProgram(program_);
    const glm::mat4 view_projection = s.projection * s.view;
    glUniformMatrix4fv(u_view_projection_, 1, GL_FALSE, glm::value_ptr(view_projection));
    landscape_.set_shading(program_, view);
    draw_instances(view);
    // The water blends with what is already in the picture, so the sky has to be there before it.
    landscape_.draw_sky(view);
    landscape_.draw_water(view);
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace window
