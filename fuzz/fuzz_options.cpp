// The command line: the input split at NUL bytes into the arguments.
#include <vector>

#include "app/options.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args{"ringfall"};
  std::string current;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(current);
      current.clear();
    } else {
      current.push_back(static_cast<char>(data[i]));
    }
  }
  if (!current.empty()) args.push_back(current);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::string error;
  const auto o = app::parseOptions(static_cast<int>(args.size()), argv.data(), error);
  if (!o) {
    // A message that says it is ours.
    if (error.rfind("ringfall: ", 0) != 0) __builtin_trap();
    return 0;
  }
  if (o->levels && (*o->levels < 1 || *o->levels > 1000000000)) __builtin_trap();
  if (o->frameRate && (*o->frameRate < 4 || *o->frameRate > 240)) __builtin_trap();
  return 0;
}
