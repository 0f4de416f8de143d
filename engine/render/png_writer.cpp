// PNG output through stb_image_write (its implementation lives in this file only).
#include "engine/render/png_writer.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace eng {

// Checks the image's sides and buffer size, then writes it as four-channel rows with no padding
// between them. On failure the reason goes to error unless that is null; success leaves error
// untouched.
bool writePng(const std::string& path, const Image& image, std::string* error) {
  // Widened before multiplying, so large sides do not overflow int; the sign tests run before this
  // value is used.
  const std::size_t need = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
  if (image.width <= 0 || image.height <= 0 || image.rgba.size() < need) {
    if (error) *error = path + ": nothing to write (empty image)";
    return false;
  }
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    if (error) *error = path + ": cannot write the PNG file";
    return false;
  }
  return true;
}

}  // namespace eng
