// The atlas file: a baked font as the build writes it and the game reads it. Little-endian:
//   "RFATLAS" and a version byte; f32 pixel size, ascent, descent, line gap; u32 width, height,
//   glyph count, kerning pair count; per glyph u32 code point, u32 glyph index in its font,
//   f32 box min x, y, max x, y, advance, uv min x, y, max x, y; per pair u16 left, u16 right,
//   f32 advance; then width x height coverage bytes, top row first.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/ui/font.h"

namespace eng::ui {
namespace {

// Seven letters and the version as a raw byte, with no terminating zero. A change to the layout
// needs a new version number, or old files would be read by the new rules.
constexpr char kMagic[8] = {'R', 'F', 'A', 'T', 'L', 'A', 'S', 1};
// 40 bytes. These three sizes describe the file, not the structs in memory, and must follow the
// fields encodeFontAtlas writes.
constexpr std::size_t kHeaderBytes = 8 + 4 * 4 + 4 * 4;
constexpr std::size_t kGlyphBytes = 4 + 4 + 9 * 4;
constexpr std::size_t kPairBytes = 2 + 2 + 4;
// Equals the largest side in the baker's kAtlasSizes; the two have to grow together.
constexpr std::uint32_t kMaxSide = 4096;

// Shifts give the same bytes on any machine: 0x01020304 is written as 04 03 02 01.
void put32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void put16(std::string& out, std::uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}
void putF(std::string& out, float f) {
  std::uint32_t v;
  // Copies the float's bits unchanged, so the value read back is exactly the one baked.
  std::memcpy(&v, &f, 4);
  put32(out, v);
}

// A cursor over bytes it does not own. The reading calls do no checking, so has() must cover a
// stretch before it is read.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : p_(data), end_(data + size) {}
  bool has(std::size_t n) const { return static_cast<std::size_t>(end_ - p_) >= n; }
  std::uint32_t u32() {
    std::uint32_t v = 0;
    // Widened before the shift: a byte of 0x80 or more moved up by 24 would not fit a signed int.
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(p_[i]) << (8 * i);
    p_ += 4;
    return v;
  }
  std::uint16_t u16() {
    const auto v = static_cast<std::uint16_t>(p_[0] | (p_[1] << 8));
    p_ += 2;
    return v;
  }
  float f32() {
    const std::uint32_t v = u32();
    float f;
    std::memcpy(&f, &v, 4);
    return f;
  }
  const std::uint8_t* take(std::size_t n) {
    const std::uint8_t* at = p_;
    p_ += n;
    return at;
  }
  std::size_t left() const { return static_cast<std::size_t>(end_ - p_); }

 private:
  const std::uint8_t* p_;
  const std::uint8_t* end_;
};

bool finite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

// Writes fields in the order decodeHead reads them, so the two change together. Nothing is
// validated here; an atlas that breaks the rules is refused when it is read.
std::string encodeFontAtlas(const FontAtlas& a) {
  std::string out(kMagic, sizeof kMagic);
  for (float f : {a.pixelSize, a.ascent, a.descent, a.lineGap}) putF(out, f);
  for (std::size_t v :
       {static_cast<std::size_t>(a.size.x), static_cast<std::size_t>(a.size.y), a.glyphs.size(), a.kerning.size()})
    put32(out, static_cast<std::uint32_t>(v));
  for (const Glyph& g : a.glyphs) {
    put32(out, g.codepoint);
    put32(out, static_cast<std::uint32_t>(g.fontIndex));
    for (float f :
         {g.boxMin.x, g.boxMin.y, g.boxMax.x, g.boxMax.y, g.advance, g.uvMin.x, g.uvMin.y, g.uvMax.x, g.uvMax.y})
      putF(out, f);
  }
  for (const KernPair& k : a.kerning) {
    put16(out, k.left);
    put16(out, k.right);
    putF(out, k.advance);
  }
  // The pixels go last, which lets readFontAtlasHead stop before them and report where they start.
  out.append(reinterpret_cast<const char*>(a.coverage.data()), a.coverage.size());
  return out;
}

namespace {

// Everything before the coverage; `fileBytes` is the whole file's length, which its counts must
// account for exactly. Leaves `in` at the coverage.
std::optional<FontAtlas> decodeHead(Reader& in, std::size_t fileBytes, std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<FontAtlas> {
    if (error) *error = why;
    return std::nullopt;
  };
  // This one check covers the reads down to the four counts, 40 bytes. The version is compared
  // apart from the letters so that a file of another version gets its own message.
  if (!in.has(kHeaderBytes) || std::memcmp(in.take(7), kMagic, 7) != 0) return fail("not a font atlas file");
  if (const std::uint8_t version = *in.take(1); version != kMagic[7])
    return fail("atlas file version " + std::to_string(version) + ", this game reads version " +
                std::to_string(static_cast<int>(kMagic[7])));
  FontAtlas a;
  a.pixelSize = in.f32();
  a.ascent = in.f32();
  a.descent = in.f32();
  a.lineGap = in.f32();
  // Written as !(x > 1) so that NaN is refused as well. Font divides by the pixel size when it
  // measures text.
  if (!(a.pixelSize > 1) || !std::isfinite(a.pixelSize) || !std::isfinite(a.ascent) || !std::isfinite(a.descent) ||
      !std::isfinite(a.lineGap))
    return fail("metrics: a pixel size above 1 and finite ascent, descent and line gap wanted");
  // The declarations run from left to right, which matches the order in the file.
  const std::uint32_t w = in.u32(), h = in.u32(), glyphs = in.u32(), pairs = in.u32();
  if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide)
    return fail("atlas size " + std::to_string(w) + "x" + std::to_string(h) + ": 1 to 4096 a side wanted");
  // Kerning pairs name glyphs by 16-bit places, which bounds the count.
  if (glyphs == 0 || glyphs > 0xFFFF) return fail("glyph count " + std::to_string(glyphs) + ": 1 to 65535 wanted");
  const std::size_t coverage = static_cast<std::size_t>(w) * h;
  // For 215 glyphs, 100 pairs and a 512x512 atlas: 9460 + 800 + 262144 = 272404 bytes after the
  // header.
  const std::size_t need =
      static_cast<std::size_t>(glyphs) * kGlyphBytes + static_cast<std::size_t>(pairs) * kPairBytes + coverage;
  // Comes before the tables are resized, so a wrong count ends here instead of asking for memory
  // the file could not fill. The subtraction cannot wrap, since a full header was present.
  if (fileBytes - kHeaderBytes != need)
    return fail("the file holds " + std::to_string(fileBytes - kHeaderBytes) +
                " bytes after its header, its counts say " + std::to_string(need));
  // `in` may hold just the head of the file, so the tables are checked against the reader and not
  // against fileBytes.
  if (!in.has(need - coverage)) return fail("the file ends inside its glyphs");
  a.size = {static_cast<int>(w), static_cast<int>(h)};
  a.glyphs.resize(glyphs);
  bool hasFallback = false;
  for (std::uint32_t i = 0; i < glyphs; ++i) {
    Glyph& g = a.glyphs[i];
    g.codepoint = in.u32();
    g.fontIndex = static_cast<int>(in.u32());
    g.boxMin.x = in.f32();
    g.boxMin.y = in.f32();
    g.boxMax.x = in.f32();
    g.boxMax.y = in.f32();
    g.advance = in.f32();
    g.uvMin.x = in.f32();
    g.uvMin.y = in.f32();
    g.uvMax.x = in.f32();
    g.uvMax.y = in.f32();
    // Made after the code point is read, because the message quotes it: '?' shows as U+003F. The
    // longest form, U+FFFFFFFF, fits the buffer with its terminator.
    auto glyphFault = [&](const char* why) {
      char cp[16];
      std::snprintf(cp, sizeof cp, "U+%04X", g.codepoint);
      return fail("glyph " + std::to_string(i) + " (" + cp + "): " + why);
    };
    // Strictly ascending, so duplicates are refused too; two glyphs for one code point would
    // compete for one place in Font's lookup.
    if (i > 0 && g.codepoint <= a.glyphs[i - 1].codepoint) return glyphFault("code points must ascend");
    if (!finite(g.boxMin) || !finite(g.boxMax) || !std::isfinite(g.advance))
      return glyphFault("box or advance not finite");
    // NaN fails these comparisons, so the texture coordinates need no separate finite test.
    const bool inAtlas = g.uvMin.x >= 0 && g.uvMin.y >= 0 && g.uvMax.x <= 1 && g.uvMax.y <= 1 &&
                         g.uvMin.x <= g.uvMax.x && g.uvMin.y <= g.uvMax.y;
    if (!inAtlas) return glyphFault("its corners lie outside the atlas");
    hasFallback = hasFallback || g.codepoint == '?';
  }
  if (!hasFallback) return fail("no '?' glyph, which stands in for characters not baked");
  a.kerning.resize(pairs);
  for (std::uint32_t i = 0; i < pairs; ++i) {
    KernPair& k = a.kerning[i];
    k.left = in.u16();
    k.right = in.u16();
    k.advance = in.f32();
    // Checks the range but not the order of the pairs; Font::fromMetrics sorts them if they are
    // out of order.
    if (k.left >= glyphs || k.right >= glyphs || !std::isfinite(k.advance))
      return fail("kerning pair " + std::to_string(i) + ": glyphs " + std::to_string(k.left) + " and " +
                  std::to_string(k.right) + " of " + std::to_string(glyphs));
  }
  return a;
}

}  // namespace

std::optional<FontAtlas> decodeFontAtlas(const std::uint8_t* data, std::size_t size, std::string* error) {
  Reader in(data, size);
  std::optional<FontAtlas> a = decodeHead(in, size, error);
  if (!a) return std::nullopt;
  // decodeHead has matched the file's length to its counts, so what is left is exactly width *
  // height bytes.
  const std::uint8_t* cov = in.take(in.left());
  a->coverage.assign(cov, cov + static_cast<std::size_t>(a->size.x) * static_cast<std::size_t>(a->size.y));
  return a;
}

std::optional<FontAtlas> readFontAtlasHead(const std::filesystem::path& path, std::uint64_t* coverageAt,
                                           std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<FontAtlas> {
    if (error) *error = why;
    return std::nullopt;
  };
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return fail(std::string("cannot be opened: ") + std::strerror(errno));
  // Two reads: the fixed header first, then as much more as its counts call for.
  std::vector<std::uint8_t> head(kHeaderBytes);
  long fileBytes = -1;
  // Finds the length by seeking to the end, then returns to the start for the header. The steps
  // stop at the first failure, and fileBytes stays -1 if the length was not found.
  const bool framed = std::fseek(f, 0, SEEK_END) == 0 && (fileBytes = std::ftell(f)) >= 0 &&
                      std::fseek(f, 0, SEEK_SET) == 0 && std::fread(head.data(), 1, head.size(), f) == head.size();
  std::optional<FontAtlas> a;
  if (!framed) {
    a = fail(fileBytes >= 0 && static_cast<std::size_t>(fileBytes) < kHeaderBytes ? "not a font atlas file"
                                                                                  : "cannot be read");
  } else {
    // The glyph and pair counts say how much more of the file is metrics; the rest is pixels.
    std::uint32_t glyphs = 0, pairs = 0;
    // The counts are the last two header fields, at bytes 32 and 36.
    std::memcpy(&glyphs, &head[kHeaderBytes - 8], 4);
    std::memcpy(&pairs, &head[kHeaderBytes - 4], 4);
    const std::uint64_t tables =
        static_cast<std::uint64_t>(glyphs) * kGlyphBytes + static_cast<std::uint64_t>(pairs) * kPairBytes;
    // The counts are unchecked at this point, so the read is capped at what the file holds. A
    // count too large is then reported by decodeHead.
    const std::size_t rest =
        static_cast<std::size_t>(std::min<std::uint64_t>(tables, static_cast<std::uint64_t>(fileBytes) - kHeaderBytes));
    head.resize(kHeaderBytes + rest);
    if (std::fread(head.data() + kHeaderBytes, 1, rest, f) != rest) {
      a = fail("cannot be read");
    } else {
      Reader in(head.data(), head.size());
      // Gets the length of the whole file, not of `head`, so the missing pixels still count in the
      // size check.
      a = decodeHead(in, static_cast<std::size_t>(fileBytes), error);
      // Once the counts are accepted, `head` ends where the coverage begins: 40 + 9460 + 800 =
      // 10300 for 215 glyphs and 100 pairs. Font::fromAtlasFile seeks to this offset.
      if (a && coverageAt) *coverageAt = head.size();
    }
  }
  // Failures after the file is opened set `a` instead of returning, so they pass through here and
  // the file is closed.
  std::fclose(f);
  return a;
}

}  // namespace eng::ui
