// The ring templates (assets/templates/rings.json), registered and each ring built.
#include "engine/core/core.h"
#include "engine/render/mesh_cache.h"
#include "fuzz/fuzz_support.h"
#include "game/scenes/template_library.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto doc = fuzz::Json(data, size, "rings.json");
  if (!doc) return 0;
  eng::World world;
  std::string error;
  const bool ok = rf::RegisterRingTemplates(world, *doc, "rings.json", &error);
  fuzz::CheckRefusal(ok, error, "rings.json");
  if (ok) {
    // Building is where a bad angle turned into a bad piece count.
    std::vector<std::string> names = rf::RingVariantNames();
    names.push_back((*doc)["reward"]["name"].get<std::string>());
    names.push_back("GoalRing");
    for (const std::string& name : names)
      if (!world.instantiate(name)) __builtin_trap();
  }
  world.destroyAll();
  eng::MeshCache::instance().clear();  // each input's meshes differ: keep memory flat
  return 0;
}
