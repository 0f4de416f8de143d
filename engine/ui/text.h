// Text elements: a UTF-8 string drawn from a baked font atlas, aligned in the element's
// rectangle, with an optional outline and drop shadow behind it. Glyph geometry is cached
// and rebuilt only when the text, font, size, alignment, wrapping or rectangle size change.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/font.h"
#include "engine/ui/graphic.h"

namespace eng::ui {

enum class TextAlign {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

struct TextOutline {
  bool enabled = false;
  glm::vec4 color{0, 0, 0, 1};
  float thickness = 3;  // canvas units
};

struct TextShadow {
  bool enabled = false;
  glm::vec4 color{0, 0, 0, 0.5f};
  glm::vec2 offset{4, -4};  // canvas units, y up (the default falls to the lower right)
};

class Text : public Graphic {
 public:
  // Texts let pointer events through unless asked otherwise.
  Text() : Graphic(false) {}

  const std::string& text() const { return in_.text; }
  void setText(std::string_view utf8);
  // Room for texts up to `bytes` long, so a label that changes while a level runs does not allocate.
  void reserveText(std::size_t bytes) { in_.text.reserve(bytes); }
  // nullptr: the font library's default font.
  Font* font() const { return in_.font; }
  void setFont(Font* font);
  // Em size in canvas units.
  float fontSize() const { return in_.fontSize; }
  void setFontSize(float size);
  TextAlign alignment() const { return in_.align; }
  void setAlignment(TextAlign align);
  // Breaks lines at spaces to fit the rectangle's width ('\n' always breaks).
  bool wrap() const { return in_.wrap; }
  void setWrap(bool on);
  // Best fit: a text too big for its rectangle at fontSize() is laid out smaller, down to
  // `smallest` (0: never), until its lines fit the rectangle (with wrap, more words a line).
  float smallestFontSize() const { return in_.smallest; }
  void setShrinkToFit(float smallest);
  // The size the text is laid out at (laid out now): fontSize() unless it was shrunk to fit.
  float shownFontSize();
  // Multiplies the font's line height.
  float lineSpacing() const { return in_.lineSpacing; }
  void setLineSpacing(float spacing);

  const TextOutline& outline() const { return in_.outline; }
  void setOutline(const TextOutline& o) { in_.outline = o; }
  const TextShadow& shadow() const { return in_.shadow; }
  void setShadow(const TextShadow& s) { in_.shadow = s; }

  // Canvas units: the widest line without wrapping, and the height of all lines as laid out
  // in its rectangle (laid out now). Zero for an empty text or when no font is loaded.
  float preferredWidth();
  float preferredHeight();
  int lineCount();
  // How many times the glyph geometry was built (caching is observable).
  std::uint32_t layoutBuilds() const { return builds_; }

  void draw(DrawContext& ctx) override;
  void onPooled() override;
  void onReuse() override;

 private:
  struct Quad {
    glm::vec2 min, max;      // relative to the rectangle's bottom-left, canvas units
    glm::vec2 uvMin, uvMax;  // atlas top-left and bottom-right
  };
  struct Line {
    std::size_t begin, end;  // byte range
    float width;             // baked px
  };
  Font* effectiveFont() const;
  void ensureLayout(glm::vec2 rectSize);
  void breakLines(const Font& f, float maxWidthPx);
  float measureRange(const Font& f, std::size_t begin, std::size_t end) const;

  // What a builder or a user sets; a pooled element goes back to what it was built with.
  struct Settings {
    std::string text;
    Font* font = nullptr;
    float fontSize = 48;
    TextAlign align = TextAlign::MiddleCenter;
    bool wrap = false;
    float lineSpacing = 1;
    float smallest = 0;
    TextOutline outline;
    TextShadow shadow;
  };
  Settings in_;
  Settings built_;
  float shownSize_ = 0;

  std::vector<Quad> quads_;
  std::vector<Line> lines_;
  bool dirty_ = true;
  glm::vec2 builtSize_{-1.0f};
  Font* builtFont_ = nullptr;
  float builtHeight_ = 0;
  float measuredWidth_ = -1;
  Font* measuredFont_ = nullptr;
  std::uint32_t builds_ = 0;
};

}  // namespace eng::ui
