#pragma once
// A framebuffer of its own size to draw a screenshot into, whatever the window's size, and its
// pixels written out as a PNG file.

#include <filesystem>
#include <string>
#include <vector>

namespace window {

class OffscreenTarget {
public:
    // Needs a current GL context; false with a reason when the framebuffer cannot be made.
    bool init(int width, int height, std::string& error);
    ~OffscreenTarget();
    void bind() const;
    // Rows top first, RGBA bytes.
    std::vector<unsigned char> read_pixels() const;
    int width() const { return width_; }
    int height() const { return height_; }

private:
    unsigned framebuffer_ = 0, colour_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

// False with a reason when the file cannot be written.
bool write_png(const std::filesystem::path& file, int width, int height,
               const std::vector<unsigned char>& rgba, std::string& error);

}  // namespace window
