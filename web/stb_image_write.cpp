// The PNG writer the screenshots use: the desktop links the packaged library, the page compiles
// the header's implementation here.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
