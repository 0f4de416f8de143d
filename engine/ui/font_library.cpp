// The process-wide font library: each font file read and baked once.
#include <fstream>
#include <iterator>

#include "engine/core/log.h"
#include "engine/ui/font.h"

namespace eng::ui {

FontLibrary& FontLibrary::instance() {
  static FontLibrary library;
  return library;
}

Font* FontLibrary::load(const std::filesystem::path& path, const FontBakeOptions& options) {
  const std::string key = path.lexically_normal().string();
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();

  std::unique_ptr<Font> font;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    log::error("ui: font " + key + ": cannot be opened");
  } else {
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    font = Font::bake(std::move(bytes), options, &error);
    if (!font) log::error("ui: font " + key + ": " + error);
  }
  // A failure is remembered too, so a missing file is reported once.
  Font* raw = font.get();
  fonts_[key] = std::move(font);
  if (raw && !default_) default_ = raw;
  return raw;
}

}  // namespace eng::ui
