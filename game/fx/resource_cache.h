// Resources loaded once by path and shared afterwards: audio clips (.wav), JSON documents
// (.json) and pictures (.png). A path that finds nothing is remembered as missing and never
// looked up again.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

namespace rf {

// One remembered path and what it loaded (nothing when missing or unreadable).
struct CachedResource {
  std::string path;
  std::shared_ptr<void> object;         // null when nothing was found
  std::type_index kind = typeid(void);  // the loaded object's type

  // The object when it is a T, else nullptr.
  template <class T>
  std::shared_ptr<T> as() const {
    if (!object || kind != std::type_index(typeid(T))) return nullptr;
    return std::static_pointer_cast<T>(object);
  }
};

class ResourceCache {
 public:
  static ResourceCache& Instance();
  static void ResetForTests();

  // The entry for `path`, loading it on the first request; nullptr for an empty path. The kind
  // follows the file found (eng::AudioClip, nlohmann::json or eng::Image).
  const CachedResource* Entry(std::string_view path);
  // The object at `path`, or nullptr (missing, or not loadable).
  std::shared_ptr<void> Load(std::string_view path);
  // The object at `path` when it is a T, else nullptr.
  template <class T>
  std::shared_ptr<T> Load(std::string_view path) {
    const CachedResource* e = Entry(path);
    return e ? e->as<T>() : nullptr;
  }

  // Holds `object` under `path` as if it had been loaded from there (a clip made in the process).
  // False when the path was looked up already: what it found stays.
  template <class T>
  bool Put(std::string_view path, std::shared_ptr<T> object) {
    if (path.empty() || !object || entries_.find(path) != entries_.end()) return false;
    CachedResource& e = entries_[std::string(path)];
    e.path = std::string(path);
    e.kind = typeid(T);
    e.object = std::move(object);
    return true;
  }

  // Loads every resource file (.wav, .json, .png) of the asset folder `folder` ("Audio/") under
  // the path its users ask for (the folder and the file's name without extension), so the first
  // use of each while a level runs finds it loaded. Returns how many entries the folder gave.
  // A folder is read once: every level asks again, and the assets do not change under a run.
  std::size_t PreloadFolder(std::string_view folder);

  // How many paths were looked up in the asset folder (each path at most once).
  std::size_t loadsAttempted() const { return loads_; }
  std::size_t size() const { return entries_.size(); }

 private:
  ResourceCache() = default;
  static std::unique_ptr<ResourceCache>& instance();

  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, CachedResource, Hash, std::equal_to<>> entries_;
  std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> preloaded_;  // folder: entries
  std::size_t loads_ = 0;
};

}  // namespace rf
