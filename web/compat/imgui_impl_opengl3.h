#pragma once
// ImGui's GL backend is built for OpenGL ES 3.0; its shaders take the ES version line.
#include_next <imgui_impl_opengl3.h>

#define ImGui_ImplOpenGL3_Init(glsl_version) ImGui_ImplOpenGL3_Init("#version 300 es")
