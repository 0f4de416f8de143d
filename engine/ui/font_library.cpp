// The process-wide font library: each font file read (and a .ttf baked) once.
#include <algorithm>
#include <fstream>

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
  std::string error;
  if (path.extension() == ".atlas") {
    // Only the metrics now; the pixels when something is drawn.
    std::uint64_t coverageAt = 0;
    if (auto head = readFontAtlasHead(path, &coverageAt, &error))
      font = Font::fromAtlasFile(std::move(*head), path, coverageAt);
  } else if (std::ifstream in(path, std::ios::binary); !in) {
    error = "cannot be opened";
  } else {
    in.seekg(0, std::ios::end);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(std::max<std::streamoff>(0, in.tellg())));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in)
      error = "cannot be read";
    else
      font = Font::bake(std::move(bytes), options, &error);
  }
  if (!font) log::error("ui: font " + key + ": " + error);
  // A failure is remembered too, so a missing file is reported once.
  Font* raw = font.get();
  fonts_[key] = std::move(font);
  if (raw && !default_) default_ = raw;
  return raw;
}

}  // namespace eng::ui
