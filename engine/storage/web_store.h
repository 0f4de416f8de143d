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
  // Names the page that saves: each page view writes its own id there as its store opens, and
  // a page whose id is no longer there (the game opened in another tab since) saves nothing,
  // so an older tab cannot write its stale values over the newer one's progress.
  static constexpr const char* kOwnerKey = "ringfall.tab";

  // Reads every "ringfall:" entry of localStorage and takes the saving over from any other tab
  // (the page's Module.ringfallTab is its id). Without localStorage (blocked, private mode)
  // the store still works for this page view; its commits fail and the player is told.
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
