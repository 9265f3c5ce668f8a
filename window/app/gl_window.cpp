#include "window/app/gl_window.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <cmath>
#include <cstdlib>
#include <string_view>

namespace window {
namespace {

// SDL is initialised once per process and left up: tests open many windows in a row.
bool init_video(std::string& error) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    // With no display of either kind SDL would end on drawing nowhere anyway, after a Wayland
    // probe that prints a line about the missing session on the terminal.
    auto set = [](const char* name) {
        const char* value = SDL_getenv(name);
        return value && *value;
    };
    if (!set("SDL_VIDEODRIVER") && !set("DISPLAY") && !set("WAYLAND_DISPLAY"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return false;
    }
    // Drawing nowhere, Mesa's EGL would look for a Wayland session first and print a line about
    // it on the terminal; there is none to find.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::string_view(driver) == "offscreen") setenv("EGL_PLATFORM", "surfaceless", 0);
    return true;
}

// The panels ImGui draws itself (settings, help) in the menus' palette: warm buttons on dark
// glass with a gold edge, rounded like the game's own.
void use_menu_style() {
    ImGuiStyle& style = ImGui::GetStyle();
    ImGui::StyleColorsDark(&style);
    style.WindowRounding = 12;
    style.FrameRounding = 8;
    style.GrabRounding = 6;
    style.WindowBorderSize = 2;
    style.WindowPadding = ImVec2(14, 12);
    style.FramePadding = ImVec2(10, 5);
    style.ItemSpacing = ImVec2(10, 8);
    ImVec4* c = style.Colors;
    const ImVec4 orange(0.96f, 0.58f, 0.13f, 1), deep(0.72f, 0.38f, 0.05f, 1),
        light(1.0f, 0.68f, 0.25f, 1), glass(0.08f, 0.12f, 0.10f, 0.92f),
        gold(0.95f, 0.75f, 0.35f, 1), field(0.16f, 0.22f, 0.18f, 1);
    c[ImGuiCol_WindowBg] = glass;
    c[ImGuiCol_Border] = gold;
    c[ImGuiCol_TitleBg] = c[ImGuiCol_TitleBgActive] = c[ImGuiCol_TitleBgCollapsed] = deep;
    c[ImGuiCol_Button] = orange;
    c[ImGuiCol_ButtonHovered] = light;
    c[ImGuiCol_ButtonActive] = deep;
    c[ImGuiCol_FrameBg] = field;
    c[ImGuiCol_FrameBgHovered] = c[ImGuiCol_FrameBgActive] = ImVec4(0.24f, 0.32f, 0.26f, 1);
    c[ImGuiCol_SliderGrab] = orange;
    c[ImGuiCol_SliderGrabActive] = light;
    c[ImGuiCol_CheckMark] = light;
}

}  // namespace

std::unique_ptr<GlWindow> GlWindow::open(const Options& options, std::string& error) {
    if (!init_video(error)) return nullptr;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.visible ? SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;

    std::unique_ptr<GlWindow> w(new GlWindow);
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!w->window_) {
        error = std::string("no window: ") + SDL_GetError();
        return nullptr;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        error = std::string("no OpenGL 3.3 context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    if (epoxy_gl_version() < 33) {
        error = "the OpenGL context is older than 3.3";
        return nullptr;
    }
    SDL_GL_SetSwapInterval(0);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    w->imgui_ = true;
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini beside the program
    io.LogFilename = nullptr;
    use_menu_style();
    if (options.visible) {
        ImGui_ImplSDL2_InitForOpenGL(w->window_, w->context_);
        w->imgui_sdl_ = true;
    }
    ImGui_ImplOpenGL3_Init("#version 330 core");
    return w;
}

GlWindow::~GlWindow() {
    if (imgui_) {
        ImGui_ImplOpenGL3_Shutdown();
        if (imgui_sdl_) ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
    }
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
}

void GlWindow::drawable_size(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

const Fonts& GlWindow::fonts_for(float scale) {
    if (fonts_.body && std::abs(fonts_.scale - scale) < 0.05f) return fonts_;
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    ImFontConfig config;
    config.OversampleH = 2;
    auto load = [&](float pixels) {
        ImFont* font = io.Fonts->AddFontFromFileTTF(HUNT_FONT_FILE, pixels * scale, &config);
        return font ? font : io.Fonts->AddFontDefault();
    };
    fonts_.body = load(24);
    fonts_.large = load(34);
    fonts_.title = load(64);
    fonts_.scale = scale;
    io.Fonts->Build();
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
    return fonts_;
}

void GlWindow::swap() { SDL_GL_SwapWindow(window_); }

}  // namespace window
