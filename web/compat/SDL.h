#pragma once
// The window's SDL calls as a browser page needs them: a WebGL 2 context (OpenGL ES 3.0) where
// the desktop asks for OpenGL 3.3 core, and each shown frame handed back to the browser, whose
// next animation frame starts the next one (web/main.cpp).
#include_next <SDL.h>

int hunt_web_gl_set_attribute(SDL_GLattr attribute, int value);
void hunt_web_swap_window(SDL_Window* window);

#define SDL_GL_SetAttribute hunt_web_gl_set_attribute
#define SDL_GL_SwapWindow hunt_web_swap_window
