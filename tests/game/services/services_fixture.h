// A headless world for the game's services: UI, the simulated back-ends with quick timings,
// a memory store, and every static of the service classes cleared before and after.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/storage/memory_store.h"
#include "engine/storage/store.h"
#include "game/scenes/game_reset.h"
#include "game/services/ad_object.h"
#include "game/services/admob_ads.h"
#include "game/services/ads_control.h"
#include "game/services/consent_admob.h"
#include "game/services/consent_ui.h"
#include "game/services/event_record.h"
#include "game/services/logw.h"
#include "game/services/service_setup.h"
#include "tests/engine/sdk/sdk_fixture.h"

namespace svctest {

using namespace sdktest;

// One launch of the game: a fresh world over the given store. What a test sets before it
// stays; when it ends, the process-wide state goes as the process would.
struct Launch : SimWorld {
  explicit Launch(ServiceSettings s = quickSettings(), bool headless = true, std::filesystem::path events = {})
      : SimWorld(s, headless, std::move(events)) {
    rf::ApplyServiceSettings(s);
    rf::RegisterServiceTemplates(world);
    log::clearCapture();
  }
  ~Launch() {
    world.destroyAll();
    rf::ResetGameState();
  }
};

// A memory store installed for the test, the previous one restored afterwards.
struct StoreScope {
  eng::MemoryStore* store;
  std::unique_ptr<eng::KeyValueStore> previous;
  StoreScope() {
    auto s = std::make_unique<eng::MemoryStore>();
    store = s.get();
    previous = eng::installStore(std::move(s));
  }
  ~StoreScope() { eng::installStore(std::move(previous)); }
};

inline int countLines(const char* fragment) {
  int n = 0;
  for (const auto& l : eng::log::captured())
    if (l.find(fragment) != std::string::npos) ++n;
  return n;
}

}  // namespace svctest
