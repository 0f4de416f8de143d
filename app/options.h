// Command-line options of the ringfall executable.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace app {

struct Options {
  bool headless = false;
  bool autoplay = false;
  bool help = false;
  bool version = false;
  std::optional<std::uint64_t> levels;  // stop after N normal levels won
  std::optional<std::uint64_t> frames;  // stop after N frames
  std::optional<std::uint64_t> seed;
  std::optional<std::uint64_t> frameRate;   // headless frames per simulated second
  std::optional<std::uint64_t> fixedSteps;  // window: fixed 1/60 s steps per drawn frame
  std::string dataDir;
  std::string screenshot;
  std::optional<std::pair<int, int>> window;  // width x height in screen coordinates
  std::string shotsDir;                       // the screenshot tour writes here
  // A notch or system bars to simulate: top, right, bottom, left in window pixels.
  std::optional<std::array<int, 4>> safeArea;
  std::string assetsDir;
};

// Parses argv; on a bad flag returns nullopt and sets `error` to one clear line.
std::optional<Options> parseOptions(int argc, char** argv, std::string& error);
const char* usageText();

}  // namespace app
