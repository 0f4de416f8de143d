// ResourceCache: the loaders by file kind.
#include "game/fx/resource_cache.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace rf {
namespace {

// A shared_ptr<void> forgets its type, so `kind` is recorded beside the object for
// CachedResource::as to compare. A null object leaves the entry as it was, which reads as missing.
template <class T>
void hold(CachedResource& e, std::shared_ptr<T> object) {
  if (!object) return;
  e.kind = typeid(T);
  e.object = std::move(object);
}

void loadInto(CachedResource& e) {
  auto file = eng::resources::resolve(e.path);
  // A path that resolves to no file is not logged; the entry just stays without an object.
  if (!file) return;
  // The extension comes from the file found, not from the path asked for. The comparison is
  // case-sensitive, so ".PNG" ends in the last branch.
  const std::string ext = file->extension().string();
  std::string error;
  if (ext == ".wav") {
    hold(e, eng::AudioClip::load(*file));  // logs its own faults
  } else if (ext == ".json") {
    if (auto doc = eng::resources::loadJson(e.path, &error))
      hold(e, std::make_shared<nlohmann::json>(std::move(*doc)));
    else
      eng::log::error("resources: " + error);
  } else if (ext == ".png") {
    if (auto img = eng::resources::loadImage(e.path, &error))
      hold(e, std::make_shared<eng::Image>(std::move(*img)));
    else
      eng::log::error("resources: " + error);
  } else {
    eng::log::error("resources: " + file->string() + ": no loader for \"" + ext + "\" files");
  }
}

}  // namespace

std::unique_ptr<ResourceCache>& ResourceCache::instance() {
  static std::unique_ptr<ResourceCache> s;
  return s;
}

ResourceCache& ResourceCache::Instance() {
  auto& s = instance();
  if (!s) s.reset(new ResourceCache());
  return *s;
}

void ResourceCache::ResetForTests() { instance().reset(); }

const CachedResource* ResourceCache::Entry(std::string_view path) {
  if (path.empty()) return nullptr;
  if (auto it = entries_.find(path); it != entries_.end()) return &it->second;
  ++loads_;
  // The entry is stored before loading, so a failed load is remembered too. References into an
  // unordered_map survive rehashing, so the pointer returned stays good as more paths are added.
  CachedResource& e = entries_[std::string(path)];
  e.path = std::string(path);
  loadInto(e);
  return &e;
}

std::size_t ResourceCache::PreloadFolder(std::string_view folder) {
  if (auto it = preloaded_.find(folder); it != preloaded_.end()) return it->second;
  std::error_code ec;
  const std::filesystem::path dir = eng::resources::assetRoot() / std::filesystem::path(folder);
  std::size_t n = 0;
  // With `ec`, a folder that cannot be opened gives an empty loop instead of an exception, and its
  // count of 0 is remembered below.
  for (const auto& f : std::filesystem::directory_iterator(dir, ec)) {
    if (!f.is_regular_file(ec)) continue;
    const std::string ext = f.path().extension().string();
    if (ext != ".wav" && ext != ".json" && ext != ".png") continue;  // build stamps and the like
    // "Audio/" and Win.wav make "Audio/Win". Nothing is put between the two, so `folder` has to
    // bring its own slash.
    std::string path(folder);
    path += f.path().stem().string();
    Entry(path);
    // Counts matching files, whether or not they loaded or were cached before.
    ++n;
  }
  preloaded_.emplace(std::string(folder), n);
  return n;
}

std::shared_ptr<void> ResourceCache::Load(std::string_view path) {
  const CachedResource* e = Entry(path);
  return e ? e->object : nullptr;
}

}  // namespace rf
