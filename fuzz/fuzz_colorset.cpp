// The colour themes (assets/colorset.json).
#include "fuzz/fuzz_support.h"
#include "game/tower/ambient_color_set.h"

// Puts the input through the shared JSON reading and the colour theme parser, and traps when the
// message for refused themes does not begin with the file name.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto doc = fuzz::Json(data, size, "colorset.json");
  if (!doc) return 0;
  std::string error;
  auto list = rf::AmbientColorSetList::Parse(*doc, "colorset.json", &error);
  fuzz::CheckRefusal(list.has_value(), error, "colorset.json");
  return 0;
}
