/*
 * Draws a world into a fresh target for each picture, so sizes may differ from call to call while
 * the window and renderer are reused.
 */
#include "window/app/shooter.h"

#include "window/app/offscreen.h"

namespace window {

std::unique_ptr<Shooter> Shooter::open(std::string& error) {
    std::unique_ptr<Shooter> shooter(new Shooter);
    GlWindow::Options options;
    options.width = 320;  // the window only carries the context; pictures have their own size
    options.height = 180;
    shooter->window_ = GlWindow::open(options, error);
    // The renderer is set up second because it needs the window's GL context.
    if (!shooter->window_ || !shooter->frame_.init(error)) return nullptr;
    return shooter;
}

Picture Shooter::shoot(host::World& world, int width, int height, std::string& error) {
    OffscreenTarget target;
    if (!target.init(width, height, error)) return {};
    // render takes no target, so this must be bound first.
    target.bind();
    frame_.render(world, *window_, width, height);
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.rgba = target.read_pixels();
    return picture;
}

}  // namespace window
