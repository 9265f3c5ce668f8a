/*
 * Gives a picture its own framebuffer with colour and depth storage, reads the drawn pixels back
 * and saves them as a PNG. The order is init, bind, draw, then read_pixels, whose tightly packed
 * bytes go straight to write_png. The GL context must stay current from init until the target is
 * destroyed.
 */
#include "window/app/offscreen.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <cstring>

namespace window {

bool OffscreenTarget::init(int width, int height, std::string& error) {
    width_ = width;
    height_ = height;
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &colour_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    // Completeness can only be judged once both attachments are in place. On failure the GL names
    // stay in the members, so the destructor still frees them.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "cannot make a " + std::to_string(width) + "x" + std::to_string(height) +
                " framebuffer";
        return false;
    }
    return true;
}

OffscreenTarget::~OffscreenTarget() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (colour_) glDeleteRenderbuffers(1, &colour_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
}

void OffscreenTarget::bind() const { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_); }

std::vector<unsigned char> OffscreenTarget::read_pixels() const {
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    std::vector<unsigned char> bottom_first(row * static_cast<std::size_t>(height_));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    // Rows must land without padding. At an alignment of 8, a picture 17 pixels wide would pad its
    // 68-byte rows to 72 and overrun the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottom_first.data());
    // GL reads bottom row first; pictures are stored top row first.
    std::vector<unsigned char> out(bottom_first.size());
    // With a height of 180, output row 0 comes from GL row 179.
    for (int y = 0; y < height_; ++y) {
        std::memcpy(&out[static_cast<std::size_t>(y) * row],
                    &bottom_first[static_cast<std::size_t>(height_ - 1 - y) * row], row);
    }
    // Blending can leave alpha below 255, which would make parts of the saved picture see-through.
    for (std::size_t i = 3; i < out.size(); i += 4) out[i] = 255;
    return out;
}

bool write_png(const std::filesystem::path& file, int width, int height,
               const std::vector<unsigned char>& rgba, std::string& error) {
    if (!stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4)) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace window
