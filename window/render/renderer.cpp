/*
 * Draws the scene with instancing: one draw call for each shape that has instances, with the
 * colour and matrices of each instance read from a buffer. init must succeed first, with an OpenGL
 * context current; it builds the shader program and, for each shape, a fixed indexed mesh and a
 * vertex array tying it to an instance buffer. draw then refills the instance buffers from the
 * SceneView and issues the calls. The shape's enum value is the index into all the arrays, so the
 * enumerators have to run from 0 to kShapeCount - 1.
 */
#include "window/render/renderer.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

namespace window {
namespace {

// Locations 0 and 1 advance per vertex, 2 to 9 per instance, and they must agree with the
// attribute setup in init. An attribute holds at most four floats, so the matrices arrive as
// columns and are put together here. Normals have a matrix of their own because a model matrix
// that stretches unevenly would tilt them off their faces.
const char* kVertexShader = R"(#version 330 core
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
uniform vec3 u_eye;
out vec3 v_normal;
out vec4 v_color;
out vec3 v_from_eye;
void main() {
    vec4 world = mat4(i_model0, i_model1, i_model2, i_model3) * vec4(a_position, 1.0);
    v_normal = mat3(i_normal0, i_normal1, i_normal2) * a_normal;
    v_color = i_color;
    // The distance itself is worked out per pixel: across a large ground triangle a distance
    // interpolated from its corners would be far too long, and the fog would swallow the ground.
    v_from_eye = world.xyz - u_eye;
    gl_Position = u_view_projection * world;
}
)";

// u_light points the way the light travels, hence the minus. With light straight down, a top face
// gets 0.32 + 0.18 + 0.62 = 1.12 of its colour, a side 0.32 + 0.09 = 0.41 and an underside 0.32 +
// 0.12 = 0.44. Fog grows linearly: from 10 to 60, a point 35 away is half sky. The 0.001 keeps the
// division defined when start and end are equal.
const char* kFragmentShader = R"(#version 330 core
in vec3 v_normal;
in vec4 v_color;
in vec3 v_from_eye;
uniform vec3 u_light;
uniform vec3 u_sky;
uniform vec2 u_fog;
out vec4 colour;
void main() {
    vec3 n = normalize(v_normal);
    // The sun on the faces turned to it, a little bounce light on the others and light from
    // the sky from above, so the sides of a box read apart. Normals point out of each shape
    // whichever way its triangles wind.
    float facing = dot(n, -u_light);
    float sun = max(facing, 0.0);
    float bounce = max(-facing, 0.0);
    float sky_light = 0.5 + 0.5 * n.y;
    vec3 lit = v_color.rgb * (0.32 + 0.18 * sky_light + 0.62 * sun + 0.12 * bounce);
    float fog = clamp((length(v_from_eye) - u_fog.x) / max(u_fog.y - u_fog.x, 0.001), 0.0, 1.0);
    colour = vec4(mix(lit, u_sky, fog), 1.0);
}
)";

// Returns the shader, which the caller must delete, or 0 with the reason in `error`. On success
// `error` is left alone; a log longer than the buffer is cut short.
unsigned compile(GLenum kind, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("a shader does not compile: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

bool Renderer::init(std::string& error) {
    const GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader, error);
    // The fragment shader is tried only after the vertex shader compiled, so `error` holds the
    // first failure.
    const GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, kFragmentShader, error) : 0;
    if (!fs) {
        if (vs) glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // A shader attached to a program is only marked by this and goes when the program is deleted,
    // so both are let go here whether or not the link worked.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = "the shaders do not link";
        return false;
    }
    u_view_projection_ = glGetUniformLocation(program_, "u_view_projection");
    u_eye_ = glGetUniformLocation(program_, "u_eye");
    u_light_ = glGetUniformLocation(program_, "u_light");
    u_sky_ = glGetUniformLocation(program_, "u_sky");
    u_fog_ = glGetUniformLocation(program_, "u_fog");

    glGenVertexArrays(kShapeCount, vertex_arrays_.data());
    glGenBuffers(kShapeCount, vertex_buffers_.data());
    glGenBuffers(kShapeCount, instance_buffers_.data());
    glGenBuffers(kShapeCount, index_buffers_.data());
    for (int shape = 0; shape < kShapeCount; ++shape) {
        const IndexedMesh mesh = index_mesh(unit_mesh(static_cast<host::Look::Shape>(shape)));
        index_counts_[shape] = static_cast<int>(mesh.indices.size());
        glBindVertexArray(vertex_arrays_[shape]);
        // The vertex array remembers the index buffer bound while it is bound itself, so it has to
        // be bound first. draw then needs to bind just the vertex array to get the indices too.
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

        // Each glVertexAttribPointer call keeps the buffer bound at that moment, so the attributes
        // set from here on read the instance buffer while 0 and 1 stay with the mesh. The buffer
        // has no storage yet; draw gives it some.
        glBindBuffer(GL_ARRAY_BUFFER, instance_buffers_[shape]);
        struct Attribute {
            GLuint location;
            GLint size;
            std::size_t offset;
        };
        // One entry per column, offsets in bytes: four columns of four floats lie 16 apart in
        // `model`, three columns of three floats 12 apart in `normal`. A change to Instance's
        // layout has to be followed here and in the vertex shader.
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
            // A divisor of 1 moves the attribute on once per instance instead of once per vertex.
            glVertexAttribDivisor(a.location, 1);
        }
    }
    glBindVertexArray(0);
    return true;
}

// Without a program there is nothing to delete and no OpenGL call is made, so a renderer that was
// never initialised can go without a context. Otherwise the context must still be current.
Renderer::~Renderer() {
    if (!program_) return;
    glDeleteBuffers(kShapeCount, instance_buffers_.data());
    glDeleteBuffers(kShapeCount, index_buffers_.data());
    glDeleteBuffers(kShapeCount, vertex_buffers_.data());
    glDeleteVertexArrays(kShapeCount, vertex_arrays_.data());
    glDeleteProgram(program_);
}

// Without a camera the picture is the bare sky colour. The states are set anew on each call, since
// other drawing in the same context, such as ImGui's, may have changed them.
void Renderer::draw(const SceneView& view, int width, int height) {
    const ViewSettings& s = view.settings();
    glViewport(0, 0, width, height);
    glClearColor(s.sky.r, s.sky.g, s.sky.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!s.has_camera) return;

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Both sides of a triangle are drawn because the meshes do not wind one way: box() lists the
    // corners of opposite faces in the same order, so one of each pair faces backwards.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glUseProgram(program_);
    const glm::mat4 view_projection = s.projection * s.view;
    glUniformMatrix4fv(u_view_projection_, 1, GL_FALSE, glm::value_ptr(view_projection));
    glUniform3fv(u_eye_, 1, glm::value_ptr(s.eye));
    // The shader takes the dot product as a cosine, which needs unit length; the direction must
    // not be zero, as that cannot be normalised.
    const host::Vec3 light = glm::normalize(s.light_direction);
    glUniform3fv(u_light_, 1, glm::value_ptr(light));
    glUniform3f(u_sky_, s.sky.r, s.sky.g, s.sky.b);
    glUniform2f(u_fog_, s.fog_start, s.fog_end);

    for (int shape = 0; shape < kShapeCount; ++shape) {
        const auto& instances = view.instances(static_cast<host::Look::Shape>(shape));
        if (instances.empty()) continue;
        glBindVertexArray(vertex_arrays_[shape]);
        glBindBuffer(GL_ARRAY_BUFFER, instance_buffers_[shape]);
        const auto bytes = static_cast<GLsizeiptr>(instances.size() * sizeof(Instance));
        // The capacity counts instances and only grows. After a frame with 100, one with 80
        // overwrites the front of the buffer and draws just those; one with 120 allocates anew and
        // raises the capacity to 120.
        if (instances.size() > instance_capacity_[shape]) {
            glBufferData(GL_ARRAY_BUFFER, bytes, instances.data(), GL_STREAM_DRAW);
            instance_capacity_[shape] = instances.size();
        } else {
            glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances.data());
        }
        // The null pointer is an offset of 0 into the vertex array's index buffer. Its 16-bit
        // indices are ample: the largest mesh, the capsule, has 648 corners even before shared
        // ones are merged.
        glDrawElementsInstanced(GL_TRIANGLES, index_counts_[shape], GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(instances.size()));
    }
    glBindVertexArray(0);
    glUseProgram(0);
    // Depth testing is left off, so flat overlays drawn afterwards are not hidden by the scene's
    // depth.
    glDisable(GL_DEPTH_TEST);
}

}  // namespace window
