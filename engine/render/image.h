// CPU images (RGBA8) and the texture registry: the UI and the scene refer to pictures by id;
// the GLES3 back-end uploads them on first use, headless runs never do.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom
};

using TextureId = std::uint32_t;  // 0 = none (plain white)

class TextureRegistry {
 public:
  static TextureRegistry& instance();
  TextureId add(Image image, bool smooth = true);
  // A picture made on first use: headless runs, which never draw, never pay for it.
  TextureId addGenerated(std::function<Image()> make, bool smooth = true);
  // Replaces the pixels of an existing texture (re-uploaded on next use).
  void update(TextureId id, Image image);
  const Image* get(TextureId id) const;
  bool smooth(TextureId id) const;
  std::uint32_t revision(TextureId id) const;  // bumps on update
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    Image image;
    bool smooth = true;
    std::uint32_t revision = 1;
    std::function<Image()> make;  // pending generation, dropped once run
  };
  mutable std::vector<Entry> entries_;  // id = index + 1
};

}  // namespace eng
