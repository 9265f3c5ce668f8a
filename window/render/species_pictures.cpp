/*
 * Keeps one off-screen portrait per icon name, so figures that share an icon share a picture. A
 * call to prepare collects the icons of a new scene that have no entry yet, gives each a colour
 * texture, a depth buffer and a framebuffer, and has the renderer draw the figure there. Entries
 * stay in the map across scenes until the destructor frees them, and a file-wide pointer gives the
 * screens access to the set on show.
 */
#include "window/render/species_pictures.h"

#include <epoxy/gl.h>

#include "host/core/object.h"
#include "host/core/scene.h"
#include "host/core/world.h"
#include "host/looks/figure.h"
#include "window/render/renderer.h"
#include "window/render/scene_view.h"

namespace window {
namespace {

const SpeciesPictures* shown = nullptr;

}  // namespace

const SpeciesPictures* shown_species_pictures() { return shown; }
void show_species_pictures(const SpeciesPictures* pictures) { shown = pictures; }

SpeciesPictures::~SpeciesPictures() {
    // Cleared only when it points here, so destroying one set does not hide another.
    if (shown == this) shown = nullptr;
    for (auto& [icon, t] : pictures_) {
        glDeleteFramebuffers(1, &t.framebuffer);
        glDeleteTextures(1, &t.colour);
        glDeleteRenderbuffers(1, &t.depth);
    }
}

unsigned SpeciesPictures::texture(const std::string& icon) const {
    const auto it = pictures_.find(icon);
    return it == pictures_.end() ? 0 : it->second.colour;
}

void SpeciesPictures::prepare(host::World& world, Renderer& renderer) {
    host::Scene& scene = world.scene();
    if (scene_ == &scene) return;
    scene_ = &scene;
    std::vector<const host::Figure*> todo;
    for (const host::Figure* figure : scene.find_all<host::Figure>(true)) {
        if (!figure->icon.empty() && !pictures_.count(figure->icon)) {
            // The empty entry goes in at once: a second figure with the same icon is then passed
            // over, not queued twice.
            pictures_.emplace(figure->icon, Target{});
            todo.push_back(figure);
        }
    }
    if (todo.empty()) return;
    GLint framebuffer = 0, viewport[4] = {};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_VIEWPORT, viewport);
    SceneView portrait;
    for (const host::Figure* figure : todo) {
        Target& t = pictures_[figure->icon];
        glGenTextures(1, &t.colour);
        glBindTexture(GL_TEXTURE_2D, t.colour);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        // The texture has only level 0, and GL's default minifying filter expects mipmaps; without
        // this it would not sample.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glGenRenderbuffers(1, &t.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kWidth, kHeight);
        glGenFramebuffers(1, &t.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.colour, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) continue;
        // The cast keeps the division in floats: 160 / 112 is about 1.43, where integers would
        // give 1.
        portrait.build_portrait(*figure, static_cast<float>(kWidth) / kHeight);
        renderer.draw(portrait, kWidth, kHeight);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

}  // namespace window
