// Atlas files: the build's atlas is the font exactly as a run baking the .ttf would have it
// (metrics, glyphs, kerning, coverage), encoding round-trips, and a damaged file is refused with
// the part at fault named.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/ui/font.h"

namespace {

using namespace eng::ui;

// Checks the font atlas format by taking one font along two routes, baked from the .ttf and loaded
// from the .atlas the build made, and requiring exactly equal results. The other tests encode a
// small atlas and decode it again, or change single bytes of it and look for the matching words in
// the decoder's error. The font library, texture registry and log capture are shared by the whole
// process, so the order of load, first texture use and capture matters. The .ttf must be installed
// at this path, and RF_TEST_ASSETS must hold the built atlas.
const char* const kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const std::filesystem::path kBuiltAtlas = std::filesystem::path(RF_TEST_ASSETS) / "fonts" / "DejaVuSans-Bold.atlas";

std::vector<unsigned char> readBytes(const std::filesystem::path& p) {
  // Opened at the end so that tellg gives the size; without the seek back to 0 the read would find
  // nothing.
  std::ifstream in(p, std::ios::binary | std::ios::ate);
  std::vector<unsigned char> bytes(static_cast<std::size_t>(in.tellg()));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// Floats are compared exactly, since storing a glyph must not change a bit of it. The code point
// in the messages tells which glyph differs.
void expectSameGlyph(const Glyph& a, const Glyph& b) {
  EXPECT_EQ(a.codepoint, b.codepoint);
  EXPECT_EQ(a.boxMin, b.boxMin) << a.codepoint;
  EXPECT_EQ(a.boxMax, b.boxMax) << a.codepoint;
  EXPECT_EQ(a.advance, b.advance) << a.codepoint;
  EXPECT_EQ(a.uvMin, b.uvMin) << a.codepoint;
  EXPECT_EQ(a.uvMax, b.uvMax) << a.codepoint;
}

TEST(FontAtlasFile, TheBuildsAtlasIsTheFontAsARunWouldBakeIt) {
  // The same load call takes both kinds of file: it bakes the .ttf and decodes the .atlas.
  Font* baked = FontLibrary::instance().load(kSystemFont);
  Font* loaded = FontLibrary::instance().load(kBuiltAtlas);
  ASSERT_TRUE(baked);
  ASSERT_TRUE(loaded) << kBuiltAtlas;
  EXPECT_EQ(loaded->pixelSize(), baked->pixelSize());
  EXPECT_EQ(loaded->ascent(), baked->ascent());
  EXPECT_EQ(loaded->descent(), baked->descent());
  EXPECT_EQ(loaded->lineGap(), baked->lineGap());
  EXPECT_EQ(loaded->atlasSize(), baked->atlasSize());
  EXPECT_EQ(loaded->glyphCount(), baked->glyphCount());
  for (std::uint32_t cp = 32; cp < 0x2800; ++cp) {
    // Compared in both directions, so a glyph missing from the atlas fails just as an extra one
    // does.
    EXPECT_EQ(loaded->hasGlyph(cp), baked->hasGlyph(cp)) << cp;
    if (baked->hasGlyph(cp)) expectSameGlyph(loaded->glyph(cp), baked->glyph(cp));
  }

  // Kerning from the atlas's pairs is the font's own, pair by pair.
  const std::u32string letters = U"AVTWYLPFoaey.,-'\"1r\u00C4\u2019";
  // Counts the pairs with real kerning. Without it the loop would also pass if both fonts gave 0
  // for each pair.
  int kerned = 0;
  for (char32_t l : letters)
    for (char32_t r : letters) {
      const float want = baked->kerning(baked->glyph(l), baked->glyph(r));
      EXPECT_EQ(loaded->kerning(loaded->glyph(l), loaded->glyph(r)), want)
          << std::uint32_t(l) << " " << std::uint32_t(r);
      kerned += want != 0;
    }
  EXPECT_GT(kerned, 10) << "the font kerns these pairs";
  for (const char* text : {"AVATAR", "Best Score: 12", "LEVEL 7\nTap to play", "Tŕy Wäve"})
    EXPECT_EQ(loaded->measureWidth(text, 40), baked->measureWidth(text, 40)) << text;

  // The coverage, in every channel as the UI expects it.
  const eng::Image* a = eng::TextureRegistry::instance().get(loaded->texture());
  const eng::Image* b = eng::TextureRegistry::instance().get(baked->texture());
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->width, b->width);
  EXPECT_EQ(a->height, b->height);
  EXPECT_TRUE(a->rgba == b->rgba);
  // ... and the file's own coverage, read from where its tables end.
  const auto bytes = readBytes(kBuiltAtlas);
  const auto file = decodeFontAtlas(bytes.data(), bytes.size());
  ASSERT_TRUE(file);
  // Coverage holds one byte per pixel and the image four, so byte i of the image belongs to
  // coverage[i / 4]: bytes 4 to 7 must all equal coverage[1].
  ASSERT_EQ(a->rgba.size(), file->coverage.size() * 4);
  // Mismatches are summed so that a bad atlas gives one failure and not one for each byte.
  std::size_t wrong = 0;
  for (std::size_t i = 0; i < a->rgba.size(); ++i) wrong += a->rgba[i] != file->coverage[i / 4];
  EXPECT_EQ(wrong, 0u);
}

TEST(FontAtlasFile, PixelsGoneBeforeTheFirstDrawLeaveBlankTextAndALogLine) {
  // The library reads an atlas's pixels only when its texture is first used.
  const auto copy = std::filesystem::temp_directory_path() / "ringfall_ui_gone.atlas";
  // Overwriting matters when an earlier run left its copy behind, as copy_file would otherwise
  // fail. Using a copy also leaves the build's atlas in place when the file is removed.
  std::filesystem::copy_file(kBuiltAtlas, copy, std::filesystem::copy_options::overwrite_existing);
  Font* font = FontLibrary::instance().load(copy);
  ASSERT_TRUE(font);
  // Must come after the load, which needs the metrics, and before the first get, which needs the
  // pixels.
  std::filesystem::remove(copy);
  // Drops lines captured earlier, so that a match below comes from this texture read.
  eng::log::clearCapture();
  eng::log::startCapture();
  const eng::Image* image = eng::TextureRegistry::instance().get(font->texture());
  eng::log::stopCapture();
  ASSERT_TRUE(image);
  // The blank image keeps the atlas's size, so the glyphs' texture coordinates still fit it.
  EXPECT_EQ(glm::ivec2(image->width, image->height), font->atlasSize());
  EXPECT_EQ(image->rgba.size(), static_cast<std::size_t>(image->width) * image->height * 4);
  EXPECT_TRUE(std::all_of(image->rgba.begin(), image->rgba.end(), [](std::uint8_t b) { return b == 0; }));
  EXPECT_TRUE(eng::log::capturedContains("ui: font " + copy.string() + ": its pixels cannot be read"));
  EXPECT_GT(font->measureWidth("LEVEL 3", 40), 0) << "the metrics stay";
  eng::log::clearCapture();
}

// A small bake (16 px, few pairs) to take apart.
const FontAtlas& smallAtlas() {
  // Baked on first use and shared by the tests that follow, which get it const and patch encoded
  // copies instead.
  static const FontAtlas atlas = [] {
    FontBakeOptions o;
    o.pixelSize = 16;
    std::string error;
    auto a = bakeFontAtlas(readBytes(kSystemFont), o, true, &error);
    EXPECT_TRUE(a) << error;
    return *a;
  }();
  return atlas;
}

TEST(FontAtlasFile, EncodingRoundTrips) {
  const FontAtlas& a = smallAtlas();
  // With no pairs the kerning loop below would check nothing.
  ASSERT_FALSE(a.kerning.empty());
  const std::string bytes = encodeFontAtlas(a);
  std::string error;
  auto back = decodeFontAtlas(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(back->pixelSize, a.pixelSize);
  EXPECT_EQ(back->ascent, a.ascent);
  EXPECT_EQ(back->size, a.size);
  EXPECT_EQ(back->coverage, a.coverage);
  // Sizes are asserted before the loop, which indexes the decoded glyphs by the original's count.
  ASSERT_EQ(back->glyphs.size(), a.glyphs.size());
  for (std::size_t i = 0; i < a.glyphs.size(); ++i) expectSameGlyph(back->glyphs[i], a.glyphs[i]);
  ASSERT_EQ(back->kerning.size(), a.kerning.size());
  for (std::size_t i = 0; i < a.kerning.size(); ++i) {
    EXPECT_EQ(back->kerning[i].left, a.kerning[i].left);
    EXPECT_EQ(back->kerning[i].right, a.kerning[i].right);
    EXPECT_EQ(back->kerning[i].advance, a.kerning[i].advance);
  }
}

TEST(FontAtlasFile, ADamagedFileIsRefusedWithThePartAtFault) {
  const FontAtlas& good = smallAtlas();
  const std::string bytes = encodeFontAtlas(good);
  // Forty bytes in three blocks. The first 8 end with the version byte at 7, the next 16 begin
  // with the pixel size at 8, and the last 16 hold the atlas width at 24 and the glyph count at
  // 32. A change to the header layout must be followed here and in the offsets below.
  constexpr std::size_t kGlyphs = 8 + 16 + 16;  // where the glyph records start
  // memcpy can write at any offset in the string, with no regard to alignment.
  auto poke32 = [](std::string& b, std::size_t at, std::uint32_t v) { std::memcpy(&b[at], &v, 4); };
  auto pokeF = [](std::string& b, std::size_t at, float v) { std::memcpy(&b[at], &v, 4); };
  struct Case {
    const char* what;
    std::function<std::string()> make;
    // A part of the expected message, searched for as a substring, so the wording around it may
    // change.
    const char* fault;
  };
  const Case cases[] = {
      {"text", [] { return std::string("this is not an atlas, only some words in a file"); }, "not a font atlas file"},
      {"newer version",
       [&] {
         std::string b = bytes;
         b[7] = 2;
         return b;
       },
       "version 2"},
      {"cut short", [&] { return bytes.substr(0, bytes.size() - 10); }, "counts say"},
      {"a byte too many", [&] { return bytes + "x"; }, "counts say"},
      {"zero pixel size",
       [&] {
         std::string b = bytes;
         pokeF(b, 8, 0);
         return b;
       },
       "pixel size"},
      {"huge atlas",
       [&] {
         std::string b = bytes;
         // The width would also make the file's length wrong, so this message shows that the size
         // is checked before the length.
         poke32(b, 24, 70000);
         return b;
       },
       "atlas size 70000x"},
      {"no glyphs",
       [&] {
         std::string b = bytes;
         // The rest of the file stays as it was, so the zero count has to be reported ahead of the
         // length mismatch it causes.
         poke32(b, 32, 0);
         return b;
       },
       "glyph count 0"},
      {"code points out of order",
       [&] {
         std::string b = bytes;
         // Moves the first glyph's code point to U+007F. The fault is reported at glyph 1, the
         // first one that no longer ascends, and not at the glyph that was changed.
         poke32(b, kGlyphs, 0x7F);
         return b;
       },
       "glyph 1 (U+0021): code points must ascend"},
      {"uv beyond the atlas",
       [&] {
         std::string b = bytes;
         // Lands 36 bytes into the first glyph's record. Texture coordinates run from 0 to 1
         // across the atlas, so 1.5 lies outside.
         pokeF(b, kGlyphs + 8 + 7 * 4, 1.5f);
         return b;
       },
       "outside the atlas"},
      {"kerning beyond the glyphs",
       [&] {
         std::string b = bytes;
         // Glyph records take 44 bytes each and the kerning pairs follow them. Setting the first
         // two bytes to 0xFF makes the first pair's left index 65535, far beyond the glyph count.
         const std::size_t pairs = kGlyphs + good.glyphs.size() * 44;
         b[pairs] = static_cast<char>(0xFF);
         b[pairs + 1] = static_cast<char>(0xFF);
         return b;
       },
       "kerning pair 0: glyphs 65535"},
  };
  for (const Case& c : cases) {
    const std::string b = c.make();
    std::string error;
    EXPECT_FALSE(decodeFontAtlas(reinterpret_cast<const std::uint8_t*>(b.data()), b.size(), &error)) << c.what;
    EXPECT_NE(error.find(c.fault), std::string::npos) << c.what << ": " << error;
  }

  // Through the library: one log line with the file.
  const auto junk = std::filesystem::temp_directory_path() / "ringfall_ui_damaged.atlas";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // load. A hundred bytes hold the header and one whole record (40 + 44 = 84), so the header reads
  // well and the length is what fails.
  std::ofstream(junk, std::ios::binary) << bytes.substr(0, 100);
  eng::log::startCapture();
  EXPECT_EQ(FontLibrary::instance().load(junk), nullptr);
  EXPECT_TRUE(eng::log::capturedContains("ui: font " + junk.string() + ": the file holds"));
  eng::log::stopCapture();
  std::filesystem::remove(junk);
}

}  // namespace
