// Texture registry storage.
#include "engine/render/image.h"

namespace eng {

// Stores pictures in one process-wide list and hands out ids that are index + 1, leaving 0 for
// none. Generated entries stay empty until get() first asks for them, and update() raises a
// revision by which a change can be noticed.
TextureRegistry& TextureRegistry::instance() {
  static TextureRegistry r;
  return r;
}
TextureId TextureRegistry::add(Image image, bool smooth) {
  entries_.push_back({std::move(image), smooth, 1, {}});
  return static_cast<TextureId>(entries_.size());
}
TextureId TextureRegistry::addGenerated(std::function<Image()> make, bool smooth) {
  entries_.push_back({Image{}, smooth, 1, std::move(make)});
  return static_cast<TextureId>(entries_.size());
}
void TextureRegistry::update(TextureId id, Image image) {
  if (id == 0 || id > entries_.size()) return;
  entries_[id - 1].image = std::move(image);
  // A generator still pending would otherwise overwrite the new pixels on the next get().
  entries_[id - 1].make = nullptr;
  entries_[id - 1].revision++;
}
const Image* TextureRegistry::get(TextureId id) const {
  if (id == 0 || id > entries_.size()) return nullptr;
  Entry& e = entries_[id - 1];
  if (e.make) {
    // Taken out before it runs, because entries added by the generator can reallocate the vector
    // and invalidate e.
    auto make = std::move(e.make);
    e.make = nullptr;
    Image made = make();
    entries_[id - 1].image = std::move(made);  // the generator may have added entries
  }
  return &entries_[id - 1].image;
}
bool TextureRegistry::smooth(TextureId id) const { return id != 0 && id <= entries_.size() && entries_[id - 1].smooth; }
std::uint32_t TextureRegistry::revision(TextureId id) const {
  return (id == 0 || id > entries_.size()) ? 0 : entries_[id - 1].revision;
}

}  // namespace eng
