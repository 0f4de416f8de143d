// The browser key-value store: the page's localStorage under keys "ringfall:<key>", values
// "i:<int>" or "s:<text>" so the kind survives. As on desktop, values live in memory and the
// changed keys are written together at the store's commit points.
#pragma once
#ifdef __EMSCRIPTEN__
#include <string>

#include "engine/storage/write_behind_store.h"

namespace eng {

class WebStore final : public WriteBehindStore {
 public:
  static constexpr const char* kKeyPrefix = "ringfall:";

  // Reads every "ringfall:" entry of localStorage. Without localStorage (blocked, private
  // mode) the store still works for this page view; its commits fail and the player is told.
  WebStore();

 protected:
  Outcome persist(const std::vector<Entry>& entries, bool everything, bool wipe) override;
  std::string where() const override { return "localStorage"; }

 private:
  // Kept between commits so a commit inside a running level builds no string.
  std::string key_, value_;
};

}  // namespace eng
#endif  // __EMSCRIPTEN__
