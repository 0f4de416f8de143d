// The browser key-value store: the page's localStorage under keys "ringfall:<key>", values
// "i:<int>" or "s:<text>" so the kind survives; every change is written at once.
#pragma once
#ifdef __EMSCRIPTEN__
#include "engine/storage/memory_store.h"
#include "engine/storage/store.h"

namespace eng {

class WebStore final : public KeyValueStore {
 public:
  static constexpr const char* kKeyPrefix = "ringfall:";

  // Reads every "ringfall:" entry of localStorage. Without localStorage (blocked, private
  // mode) the store still works for this page view and says so once in the log.
  WebStore();

  bool hasKey(const std::string& key) const override;
  std::int32_t getInt(const std::string& key, std::int32_t fallback) const override;
  std::string getString(const std::string& key, const std::string& fallback) const override;
  void setInt(const std::string& key, std::int32_t value) override;
  void setString(const std::string& key, const std::string& value) override;
  void deleteKey(const std::string& key) override;
  void deleteAll() override;

  // False when localStorage could not be read or the last write to it failed.
  bool lasting() const { return lasting_; }

 private:
  void write(const std::string& key, const std::string& encoded);
  void noteFailure(const char* what);

  // Reads are served from this copy; localStorage is only read once, at start.
  MemoryStore cache_;
  bool lasting_ = true;
  bool warned_ = false;
};

}  // namespace eng
#endif  // __EMSCRIPTEN__
