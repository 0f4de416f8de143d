// The decoration templates (assets/templates/decorations.json), registered and each built.
#include "engine/core/core.h"
#include "engine/render/mesh_cache.h"
#include "fuzz/fuzz_support.h"
#include "game/scenes/template_library.h"

// Registers decoration templates from the input in a new world and, when they are accepted, traps
// if one of the names listed below cannot be instantiated.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto doc = fuzz::Json(data, size, "decorations.json");
  if (!doc) return 0;
  eng::World world;
  std::string error;
  const bool ok = rf::RegisterDecorationTemplates(world, *doc, "decorations.json", &error);
  fuzz::CheckRefusal(ok, error, "decorations.json");
  if (ok)
    for (const char* name : {"ZhangAiWu", "RotateZhangAi", "Wall", "RotateWall", "CoinObj", "AnNui", "LockedObj"})
      if (!world.instantiate(name)) __builtin_trap();
  world.destroyAll();
  // The mesh cache is shared by the whole process and outlives this world, so it is emptied for
  // each registered input.
  eng::MeshCache::instance().clear();
  return 0;
}
