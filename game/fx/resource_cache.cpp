// ResourceCache: the loaders by file kind.
#include "game/fx/resource_cache.h"

#include <nlohmann/json.hpp>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace rf {
namespace {

template <class T>
void hold(CachedResource& e, std::shared_ptr<T> object) {
  if (!object) return;
  e.kind = typeid(T);
  e.object = std::move(object);
}

void loadInto(CachedResource& e) {
  auto file = eng::resources::resolve(e.path);
  if (!file) return;
  const std::string ext = file->extension().string();
  std::string error;
  if (ext == ".wav") {
    hold(e, eng::AudioClip::load(*file));  // logs its own faults
  } else if (ext == ".json") {
    if (auto doc = eng::resources::loadJson(e.path, &error)) hold(e, std::make_shared<nlohmann::json>(std::move(*doc)));
    else eng::log::error("resources: " + error);
  } else if (ext == ".png") {
    if (auto img = eng::resources::loadImage(e.path, &error)) hold(e, std::make_shared<eng::Image>(std::move(*img)));
    else eng::log::error("resources: " + error);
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
  CachedResource& e = entries_[std::string(path)];
  e.path = std::string(path);
  loadInto(e);
  return &e;
}

std::shared_ptr<void> ResourceCache::Load(std::string_view path) {
  const CachedResource* e = Entry(path);
  return e ? e->object : nullptr;
}

}  // namespace rf
