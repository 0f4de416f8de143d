// Text layout (line breaking, alignment, glyph quads) and drawing with outline and shadow.
#include "engine/ui/text.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/draw_helpers.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/utf8.h"

namespace eng::ui {

// Setting an equal string returns early, so a label may be set every frame without a new layout.
void Text::setText(std::string_view utf8) {
  if (in_.text == utf8) return;
  in_.text.assign(utf8.data(), utf8.size());
  dirty_ = true;
  measuredWidth_ = -1;
}

void Text::setFont(Font* font) {
  if (in_.font == font) return;
  in_.font = font;
  dirty_ = true;
  measuredWidth_ = -1;
}

void Text::setFontSize(float size) {
  if (in_.fontSize == size) return;
  in_.fontSize = size;
  dirty_ = true;
  measuredWidth_ = -1;
}

// Alignment, wrapping, shrinking and line spacing leave measuredWidth_ alone, because
// preferredWidth() measures the unwrapped text at the full fontSize().
void Text::setAlignment(TextAlign align) {
  if (in_.align == align) return;
  in_.align = align;
  dirty_ = true;
}

void Text::setWrap(bool on) {
  if (in_.wrap == on) return;
  in_.wrap = on;
  dirty_ = true;
}

void Text::setShrinkToFit(float smallest) {
  if (in_.smallest == smallest) return;
  in_.smallest = smallest;
  dirty_ = true;
}

void Text::onPooled() {
  Graphic::onPooled();
  built_ = in_;
}

void Text::onReuse() {
  Graphic::onReuse();
  in_ = built_;  // into the room the text has, which a reserved label keeps
  dirty_ = true;
  measuredWidth_ = -1;
}

// The rectangle is refreshed first, since ensureLayout() fits the text to the size it is given.
float Text::shownFontSize() {
  rect().refreshLayout();
  ensureLayout(rect().localRect().size());
  return shownSize_;
}

void Text::setLineSpacing(float spacing) {
  if (in_.lineSpacing == spacing) return;
  in_.lineSpacing = spacing;
  dirty_ = true;
}

Font* Text::effectiveFont() const { return in_.font ? in_.font : FontLibrary::instance().defaultFont(); }

float Text::preferredWidth() {
  Font* f = effectiveFont();
  if (!f) return 0;
  // A negative width means not measured. The font is compared as well because the library's
  // default can change without a call to setFont().
  if (measuredWidth_ < 0 || measuredFont_ != f) {
    measuredWidth_ = f->measureWidth(in_.text, in_.fontSize);
    measuredFont_ = f;
  }
  return measuredWidth_;
}

float Text::preferredHeight() {
  rect().refreshLayout();  // the width it wraps at may not be laid out yet
  ensureLayout(rect().localRect().size());
  return builtHeight_;
}

int Text::lineCount() {
  rect().refreshLayout();
  ensureLayout(rect().localRect().size());
  return static_cast<int>(lines_.size());
}

// The result is in baked pixels. Kerning starts afresh at `begin`, as it does at the start of a
// drawn line.
float Text::measureRange(const Font& f, std::size_t begin, std::size_t end) const {
  float w = 0;
  const Glyph* prev = nullptr;
  const std::string_view s(in_.text);
  for (std::size_t i = begin; i < end;) {
    const Glyph& g = f.glyph(nextCodepoint(s, i));
    if (prev) w += f.kerning(*prev, g);
    w += g.advance;
    prev = &g;
  }
  return w;
}

// Greedy breaking in one pass, with widths in baked pixels. It leaves at least one line, and a
// word wider than the limit stays whole and overflows.
void Text::breakLines(const Font& f, float maxWidthPx) {
  lines_.clear();
  const std::string_view s(in_.text);
  std::size_t begin = 0, lastSpace = std::string::npos;
  float width = 0, widthAtSpace = 0;
  const Glyph* prev = nullptr;
  for (std::size_t i = 0; i < s.size();) {
    const std::size_t at = i;
    const std::uint32_t cp = nextCodepoint(s, i);
    if (cp == '\n') {
      lines_.push_back({begin, at, width});
      begin = i;
      width = 0;
      prev = nullptr;
      lastSpace = std::string::npos;
      continue;
    }
    const Glyph& g = f.glyph(cp);
    float advance = g.advance + (prev ? f.kerning(*prev, g) : 0.0f);
    // A space never causes a break itself. With advances of 10, no kerning and a limit of 40, "ab
    // cd" overflows at 'd' (40 + 10): the first line is bytes 0 to 2 with width 20, and the next
    // begins at byte 3 with 'c' already measured as 10.
    if (in_.wrap && cp != ' ' && lastSpace != std::string::npos && width + advance > maxWidthPx) {
      // Break at the last space; the word so far moves to the next line.
      lines_.push_back({begin, lastSpace, widthAtSpace});
      begin = lastSpace + 1;
      lastSpace = std::string::npos;
      width = measureRange(f, begin, at);
      // The glyph before this one stays its neighbour only when it came after the space.
      advance = g.advance + (begin < at && prev ? f.kerning(*prev, g) : 0.0f);
    }
    if (cp == ' ') {
      lastSpace = at;
      widthAtSpace = width;
    }
    width += advance;
    prev = &g;
  }
  // The last line has no break after it to add it; a text that ends in '\n' gets an empty line
  // here.
  lines_.push_back({begin, s.size(), width});
}

void Text::ensureLayout(glm::vec2 rectSize) {
  Font* f = effectiveFont();
  // The font is part of the cache check, so a text using the default font is rebuilt when that
  // default changes.
  if (!dirty_ && builtSize_ == rectSize && builtFont_ == f) return;
  dirty_ = false;
  builtSize_ = rectSize;
  builtFont_ = f;
  ++builds_;
  quads_.clear();
  lines_.clear();
  builtHeight_ = 0;
  shownSize_ = in_.fontSize;
  // The cached results were cleared above, so an empty text or a missing font reports zero height
  // and no lines.
  if (!f || in_.text.empty()) return;

  float s = in_.fontSize / f->pixelSize();
  // Dividing by s turns canvas units into baked pixels: size 24 from a font baked at 48 gives s =
  // 0.5, so a 300 wide rectangle holds 600 baked pixels.
  breakLines(*f, s > 0 ? rectSize.x / s : 0.0f);
  auto blockAt = [&](float scale) {
    return (f->ascent() - f->descent()) * scale +
           static_cast<float>(lines_.size() - 1) * f->lineHeight() * in_.lineSpacing * scale;
  };
  // s and lines_ are captured by reference, so each turn of the loop below tests the latest size
  // and line breaks.
  auto overflows = [&] {
    float widest = 0;
    for (const Line& l : lines_) widest = std::max(widest, l.width);
    return widest * s > rectSize.x || blockAt(s) > rectSize.y;
  };
  // Sizes fall by a tenth a step and stop at `smallest`, even if the text still overflows: from 40
  // with a smallest of 35 they go 36, then 35. Lines are broken again each time because a smaller
  // scale fits more baked pixels across.
  while (in_.smallest > 0 && shownSize_ > in_.smallest && overflows()) {
    shownSize_ = std::max(in_.smallest, shownSize_ * 0.9f);
    s = shownSize_ / f->pixelSize();
    breakLines(*f, rectSize.x / s);
  }

  const float lineStep = f->lineHeight() * in_.lineSpacing * s;
  const float block = blockAt(s);
  builtHeight_ = block;
  // Relies on the order of TextAlign, three columns to a row: MiddleRight is 5, so row 1 and
  // column 2.
  const int row = static_cast<int>(in_.align) / 3;  // 0 upper, 1 middle, 2 lower
  const int col = static_cast<int>(in_.align) % 3;  // 0 left, 1 centre, 2 right
  // y runs up from the rectangle's bottom. For a height of 100 and a block of 40, the top is at
  // 100, 70 or 40.
  const float top = row == 0 ? rectSize.y : row == 1 ? (rectSize.y + block) * 0.5f : block;

  const std::string_view str(in_.text);
  for (std::size_t li = 0; li < lines_.size(); ++li) {
    const Line& line = lines_[li];
    const float baseline = top - f->ascent() * s - static_cast<float>(li) * lineStep;
    const float w = line.width * s;
    float pen = col == 0 ? 0.0f : col == 1 ? (rectSize.x - w) * 0.5f : rectSize.x - w;
    const Glyph* prev = nullptr;
    for (std::size_t i = line.begin; i < line.end;) {
      const Glyph& g = f->glyph(nextCodepoint(str, i));
      if (prev) pen += f->kerning(*prev, g) * s;
      // Glyphs with an empty box add no quad but still move the pen.
      if (g.boxMax.x > g.boxMin.x && g.boxMax.y > g.boxMin.y)
        quads_.push_back({{pen + g.boxMin.x * s, baseline + g.boxMin.y * s},
                          {pen + g.boxMax.x * s, baseline + g.boxMax.y * s},
                          g.uvMin,
                          g.uvMax});
      pen += g.advance * s;
      prev = &g;
    }
  }
}

void Text::draw(DrawContext& ctx) {
  ensureLayout(ctx.local.size());
  // Past this check builtFont_ is not null, since quads are only made with a font.
  if (quads_.empty()) return;
  const TextureId atlas = builtFont_->texture();
  const glm::vec4 main = drawColor();
  auto pass = [&](glm::vec2 offset, const glm::vec4& color) {
    // Quads are relative to the rectangle's corner, so moving the element needs no new layout.
    const glm::vec2 o = ctx.local.min + offset;
    for (const Quad& q : quads_)
      addLocalQuad(ctx.list, ctx.toWindow, o + q.min, o + q.max, q.uvMin, q.uvMax, color, atlas, true);
  };
  // Outline and shadow fade with the text.
  if (in_.shadow.enabled) pass(in_.shadow.offset, in_.shadow.color * glm::vec4(glm::vec3(tint()), main.a));
  if (in_.outline.enabled && in_.outline.thickness > 0) {
    // Diagonal copies are scaled by 1/sqrt(2) to lie as far out as the straight ones: a thickness
    // of 3 moves them about 2.12 on each axis.
    const float t = in_.outline.thickness, d = t * 0.70710678f;
    const glm::vec2 offsets[8] = {{t, 0}, {-t, 0}, {0, t}, {0, -t}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
    const glm::vec4 c = in_.outline.color * glm::vec4(glm::vec3(tint()), main.a);
    for (const glm::vec2& off : offsets) pass(off, c);
  }
  // The text itself goes last, so it covers the shadow and outline copies.
  pass({0, 0}, main);
}

}  // namespace eng::ui
