// Writing an Image as a PNG file (screenshots, generated pictures).
#pragma once
#include <string>

#include "engine/render/image.h"

namespace eng {

// False with "path: reason" in *error when the image is empty or the file cannot be written.
bool writePng(const std::string& path, const Image& image, std::string* error = nullptr);

}  // namespace eng
