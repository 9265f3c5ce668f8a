#pragma once
// The window's GL calls against WebGL 2: the same functions under OpenGL ES 3.0, and the
// shaders' desktop version line read as GLSL ES 3.00 with its precision lines.
#include <GLES3/gl3.h>

#include <cstring>
#include <string>

inline int epoxy_gl_version() { return 33; }  // WebGL 2 has all the window draws with

inline void hunt_web_shader_source(GLuint shader, GLsizei count, const GLchar* const* sources,
                                   const GLint* lengths) {
    static const char desktop[] = "#version 330 core\n";
    if (count == 1 && !lengths && std::strncmp(sources[0], desktop, sizeof desktop - 1) == 0) {
        const std::string es = std::string(
                                   "#version 300 es\nprecision highp float;\n"
                                   "precision highp int;\n"
                                   "precision highp sampler2DShadow;\n") +
                               (sources[0] + sizeof desktop - 1);
        const GLchar* text = es.c_str();
        glShaderSource(shader, 1, &text, nullptr);
        return;
    }
    glShaderSource(shader, count, sources, lengths);
}
#define glShaderSource hunt_web_shader_source

// OpenGL ES names the one buffer to draw into through the list form only.
inline void glDrawBuffer(GLenum buffer) { glDrawBuffers(1, &buffer); }
