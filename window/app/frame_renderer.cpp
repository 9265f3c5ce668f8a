/*
 * Draws the 3D view of the world first, then lays the ImGui screens and the optional overlay on
 * top in a single ImGui frame. The scene view built here feeds both the renderer and the screens.
 * The CPU time kept adds the two building stretches and leaves out the two draw submissions.
 */
#include "window/app/frame_renderer.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <chrono>

namespace window {

void FrameRenderer::render(host::World& world, GlWindow& window, int width, int height,
                           const ScreenPointer& pointer) {
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    pictures_.prepare(world, renderer_);
    view_.build(world, h > 0 ? w / h : 1);
    auto cpu = Clock::now() - started;
    renderer_.draw(view_, width, height);

    const auto screens_started = Clock::now();
    // Fetched before NewFrame, since a rebuild replaces the font atlas; 1920x1080 gives scale 1.5.
    const Fonts& fonts = window.fonts_for(std::min(w / 1280.f, h / 720.f));
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(w, h);
    io.DisplayFramebufferScale = ImVec2(1, 1);
    io.DeltaTime = 1.f / 60.f;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    draw_screens(world, view_, fonts, w, h, pointer);
    if (overlay_) overlay_(world, w, h);
    ImGui::Render();
    cpu += Clock::now() - screens_started;
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    cpu_seconds_ = std::chrono::duration<double>(cpu).count();
}

}  // namespace window
