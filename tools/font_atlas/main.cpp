// rf_font_atlas FONT.ttf OUT.atlas: bakes the game's font at build time, with its kerning
// pairs, so that no run of the game rasterises glyphs or ships the font file.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/ui/font.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: rf_font_atlas FONT.ttf OUT.atlas\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary | std::ios::ate);
  std::vector<unsigned char> ttf(in ? static_cast<std::size_t>(in.tellg()) : 0);
  in.seekg(0);
  in.read(reinterpret_cast<char*>(ttf.data()), static_cast<std::streamsize>(ttf.size()));
  if (!in || ttf.empty()) {
    std::fprintf(stderr, "rf_font_atlas: cannot read %s\n", argv[1]);
    return 1;
  }
  std::string error;
  const auto atlas = eng::ui::bakeFontAtlas(ttf, {}, true, &error);
  if (!atlas) {
    std::fprintf(stderr, "rf_font_atlas: %s: %s\n", argv[1], error.c_str());
    return 1;
  }
  const std::string bytes = eng::ui::encodeFontAtlas(*atlas);
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "rf_font_atlas: cannot write %s\n", argv[2]);
    return 1;
  }
  std::printf("rf_font_atlas: %zu glyphs, %zu kerning pairs, %dx%d atlas in %s\n", atlas->glyphs.size(),
              atlas->kerning.size(), atlas->size.x, atlas->size.y, argv[2]);
  return 0;
}
