#pragma once
// The fonts the screens draw with; the window that owns the GL context builds them.

struct ImFont;

namespace window {

// The fonts the screens draw with, at sizes for a 720-pixel-high layout times the window's scale.
struct Fonts {
    ImFont* body = nullptr;   // labels, captions
    ImFont* large = nullptr;  // buttons
    ImFont* title = nullptr;  // screen titles
    float scale = 1;          // the layout scale the fonts were built for
};

}  // namespace window
