// The instance pools (assets/pool.json).
#include "fuzz/fuzz_support.h"
#include "game/fx/object_pool_list.h"

// Parses the input as a pool list and traps if an accepted one holds a pool with an empty name or
// a MaxCount outside 1 to 1000.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto doc = fuzz::Json(data, size, "pool.json");
  if (!doc) return 0;
  std::string error;
  auto list = rf::ObjectPoolList::Parse(*doc, "pool.json", &error);
  fuzz::CheckRefusal(list.has_value(), error, "pool.json");
  if (list)
    for (const auto& pool : list->PoolList)
      if (pool.MaxCount < 1 || pool.MaxCount > 1000 || pool.Name.empty()) __builtin_trap();
  return 0;
}
