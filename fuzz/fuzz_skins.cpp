// The ball skins (assets/skins.json).
#include <cmath>

#include "fuzz/fuzz_support.h"
#include "game/data/skin_catalog.h"

// Parses the input as a skin catalogue and traps unless an accepted one has a definition for each
// id below kSkinCount, with a squash curve that is finite at the sampled times.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto doc = fuzz::Json(data, size, "skins.json");
  if (!doc) return 0;
  std::string error;
  auto cat = rf::SkinCatalog::Parse(*doc, "skins.json", &error);
  fuzz::CheckRefusal(cat.has_value(), error, "skins.json");
  if (cat)
    for (int id = 0; id < rf::SkinCatalog::kSkinCount; ++id) {
      const rf::SkinDef* s = cat->find(id);
      // Stops here on a missing id, before the loop below dereferences s.
      if (!s) __builtin_trap();
      // The squash is sampled every bounce.
      for (float t = 0; t <= rf::SkinCatalog::kSquashSeconds; t += 0.05f)
        if (!std::isfinite(s->donghuaAnimation.evaluate(t))) __builtin_trap();
    }
  return 0;
}
