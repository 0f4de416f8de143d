// Fonts and text: the atlas baked from the real DejaVu font, measurement, alignment, wrapping,
// outline and shadow passes, and geometry that is rebuilt only when something changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/ui/utf8.h"
#include "tests/engine/ui/draw_list_util.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using namespace uitest;

// Checks the text code from the bottom up: first the loaded font and its baked atlas, then width
// measurement and UTF-8 decoding, then the Text element through the draw list that UiSystem
// builds. Element tests each make their own TextWorld, so labels and layout counters start fresh,
// while FontLibrary is one shared instance whose fonts and default font carry over from test to
// test. Many expected sizes are asked of the same Font the element uses. Draw-list checks count
// four vertices per glyph quad and need buildDrawList() to run after a change.
const char* const kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Repeated calls give the same object, because the library keeps one Font per path. The font must
// be installed at that path.
Font& dejavu() {
  Font* f = FontLibrary::instance().load(kSystemFont);
  EXPECT_NE(f, nullptr);
  return *f;
}

TEST(FontAtlas, BakesTheDejaVuFont) {
  Font& f = dejavu();
  EXPECT_EQ(FontLibrary::instance().load(kSystemFont), &f) << "loaded once per path";
  EXPECT_FLOAT_EQ(f.pixelSize(), 64);
  EXPECT_GT(f.ascent(), 40);
  EXPECT_LT(f.descent(), -5);

  // ASCII, Latin-1 and the extras the game's texts use.
  for (std::uint32_t cp : {std::uint32_t('A'), std::uint32_t('z'), std::uint32_t('0'), std::uint32_t('+'), 0xE9u, 0xFCu,
                           0xDFu, 0x20ACu, 0x2605u, 0x2713u, 0x2026u})
    EXPECT_TRUE(f.hasGlyph(cp)) << std::hex << cp;
  // 95 printable ASCII characters (0x20 to 0x7E) plus 96 from Latin-1 (0xA0 to 0xFF), so at least
  // 191 glyphs.
  EXPECT_GE(f.glyphCount(), 95u + 96u);
  EXPECT_EQ(f.glyph(0x4E00).codepoint, std::uint32_t('?')) << "a character not baked falls back to '?'";

  // The atlas is a registered texture with the glyph's coverage where its box says.
  const eng::Image* atlas = TextureRegistry::instance().get(f.texture());
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(glm::ivec2(atlas->width, atlas->height), f.atlasSize());
  const Glyph& a = f.glyph('A');
  // Glyph boxes are stored as fractions of the atlas, so multiplying by its size gives pixel
  // corners; the cast drops any fraction.
  const glm::ivec2 p0 = glm::ivec2(a.uvMin * glm::vec2(f.atlasSize()));
  const glm::ivec2 p1 = glm::ivec2(a.uvMax * glm::vec2(f.atlasSize()));
  EXPECT_GT(p1.x - p0.x, 30);
  EXPECT_GT(p1.y - p0.y, 40);
  int solid = 0;
  for (int y = p0.y; y < p1.y; ++y)
    for (int x = p0.x; x < p1.x; ++x) {
      // Rows are stored one after another with four bytes per pixel. In an atlas 512 wide, pixel
      // (3, 2) would start at byte (2 * 512 + 3) * 4 = 4108.
      const std::uint8_t* px = &atlas->rgba[static_cast<std::size_t>((y * atlas->width + x) * 4)];
      if (px[0] > 200) ++solid;
      // Coverage is written alike to the first and the alpha channel.
      EXPECT_EQ(px[0], px[3]);
    }
  // A loose lower bound that an empty or misplaced box fails: a 35 by 50 box has 1750 pixels, so
  // more than 350 must be nearly full.
  EXPECT_GT(solid, (p1.x - p0.x) * (p1.y - p0.y) / 5) << "'A' is drawn in its box";
}

TEST(FontAtlas, BadFilesAreReportedWithTheirPath) {
  // Loaded before the failures, so the last check can compare the cached pointer with it.
  Font& good = dejavu();
  log::startCapture();
  EXPECT_EQ(FontLibrary::instance().load("/nonexistent/Missing.ttf"), nullptr);
  EXPECT_TRUE(log::capturedContains("/nonexistent/Missing.ttf: cannot be opened"));
  const auto junk = std::filesystem::temp_directory_path() / "ringfall_ui_not_a_font.ttf";
  // The temporary stream closes at the end of this statement, so the bytes are on disk before
  // load() reads the file.
  std::ofstream(junk) << "this is not a font file at all, just some text";
  EXPECT_EQ(FontLibrary::instance().load(junk), nullptr);
  EXPECT_TRUE(log::capturedContains(junk.string() + ": not a TrueType font"));
  log::stopCapture();
  std::filesystem::remove(junk);
  EXPECT_NE(FontLibrary::instance().defaultFont(), nullptr) << "failures do not replace the default font";
  EXPECT_EQ(FontLibrary::instance().load(kSystemFont), &good);
}

TEST(FontMeasure, WidthFollowsTheText) {
  Font& f = dejavu();
  EXPECT_EQ(f.measureWidth("", 64), 0);
  EXPECT_GT(f.measureWidth("W", 64), 0);
  // 2.5 rather than 3 leaves slack for spacing adjustments between neighbouring letters.
  EXPECT_GT(f.measureWidth("WWW", 64), f.measureWidth("W", 64) * 2.5f);
  EXPECT_GT(f.measureWidth("PERFECT", 64), f.measureWidth("+1", 64));
  EXPECT_NEAR(f.measureWidth("Level", 32), f.measureWidth("Level", 64) / 2, 1e-3f);
  EXPECT_FLOAT_EQ(f.measureWidth("ab\ncdefg", 64), f.measureWidth("cdefg", 64)) << "the widest line counts";
  EXPECT_LT(f.measureWidth("AV", 64), f.measureWidth("A", 64) + f.measureWidth("V", 64)) << "kerning";
}

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
  struct Case {
    std::string bytes;
    std::vector<std::uint32_t> codepoints;
  };
  // The two bytes C3 A9 give (0x03 << 6) | 0x29 = 0xE9. A malformed sequence yields one
  // replacement for the whole of it, not one per byte, and a stray FF leaves the next character
  // intact. The FF literal is split because a hex escape would otherwise swallow the 'a'.
  const Case cases[] = {
      {"A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", {'A', 0xE9, 0x20AC, 0x1F600}},
      {"\xC3", {kReplacementChar}},          // cut short
      {"\xC0\xAF", {kReplacementChar}},      // overlong '/'
      {"\xED\xA0\x80", {kReplacementChar}},  // surrogate
      {"\xFF"
       "a",
       {kReplacementChar, 'a'}},
  };
  for (const Case& c : cases) {
    std::vector<std::uint32_t> got;
    // nextCodepoint() moves i itself, so the loop has no increment; it must advance even on bad
    // bytes or the loop would not end.
    for (std::size_t i = 0; i < c.bytes.size();) got.push_back(nextCodepoint(c.bytes, i));
    EXPECT_EQ(got, c.codepoints) << c.bytes;
  }
}

// A world with one 800 by 200 label at the canvas centre. The UiWorld base is built first, so
// element() is usable in the initialiser, and label must stay declared before text, which is added
// to it. Font size 64 equals the baked pixel size.
struct TextWorld : UiWorld {
  GameObject& label = element("Label", nullptr, {0.5f, 0.5f}, {0, 0}, {800, 200});
  Text* text = label.addComponent<Text>();
  TextWorld() {
    text->setFont(&dejavu());
    text->setFontSize(64);
    text->setColor({1, 1, 1, 1});
  }
};

TEST(TextElement, MeasuresInCanvasUnits) {
  TextWorld w;
  EXPECT_EQ(w.text->preferredWidth(), 0) << "empty";
  w.text->setText("Best Score: 12");
  const float width = w.text->preferredWidth();
  EXPECT_FLOAT_EQ(width, dejavu().measureWidth("Best Score: 12", 64));
  w.text->setText("Best Score: 1234");
  EXPECT_GT(w.text->preferredWidth(), width);
  w.text->setFontSize(32);
  EXPECT_NEAR(w.text->preferredWidth(), dejavu().measureWidth("Best Score: 1234", 32), 1e-3f);
  // Canvas units do not depend on the window.
  w.world.input().setWindowSize({540, 960});
  EXPECT_NEAR(w.text->preferredWidth(), dejavu().measureWidth("Best Score: 1234", 32), 1e-3f);
}

TEST(TextElement, AlignsInsideItsRectangle) {
  // Label rect in pixels: 140..940 across, 860..1060 down.
  struct Case {
    TextAlign align;
    int column;  // -1 left, 0 centre, 1 right
    int row;     // -1 top, 0 middle, 1 bottom
  };
  const Case cases[] = {{TextAlign::UpperLeft, -1, -1},
                        {TextAlign::MiddleCenter, 0, 0},
                        {TextAlign::LowerRight, 1, 1},
                        {TextAlign::UpperRight, 1, -1},
                        {TextAlign::LowerLeft, -1, 1}};
  for (const Case& c : cases) {
    // A new world per case keeps one alignment from affecting the next.
    TextWorld w;
    w.text->setText("Hello");
    w.text->setAlignment(c.align);
    w.ui.buildDrawList();
    const Rect b = vertexBounds(w.ui.drawList());
    const float width = w.text->preferredWidth();
    const std::string what = "alignment " + std::to_string(int(c.align));
    // Compares the edge that the alignment pins: the left or right side of the glyph bounds, or
    // their midpoint when centred.
    const float x = c.column < 0 ? b.min.x : c.column > 0 ? b.max.x : (b.min.x + b.max.x) / 2;
    const float wantX = c.column < 0 ? 140.0f : c.column > 0 ? 940.0f : 540.0f;
    EXPECT_NEAR(x, wantX, 8) << what;
    EXPECT_NEAR(b.max.x - b.min.x, width, 10) << what;
    // Top: the ascent minus the cap height below the edge; bottom: the baseline a descent above it.
    const float y = c.row < 0 ? b.min.y : c.row > 0 ? b.max.y : (b.min.y + b.max.y) / 2;
    // Pixel y grows downwards and descent() is negative, so adding it moves up from the bottom
    // edge. With an ascent of 60 the top would be 860 + 14 = 874. "Hello" has no letters below the
    // baseline, so its lowest vertex marks the baseline.
    const float wantY = c.row < 0 ? 860 + (dejavu().ascent() - 46) : c.row > 0 ? 1060 + dejavu().descent() : 960.0f;
    // The middle row gets more tolerance, since the centre of the line need not be the centre of
    // the drawn letters.
    EXPECT_NEAR(y, wantY, c.row == 0 ? 12 : 6) << what;
  }
}

TEST(TextElement, GeometryIsRebuiltOnlyWhenItChanges) {
  TextWorld w;
  w.text->setText("12");
  for (int i = 0; i < 5; ++i) w.ui.buildDrawList();
  EXPECT_EQ(w.text->layoutBuilds(), 1u);
  const std::size_t quads = w.ui.drawList().vertices.size() / 4;
  EXPECT_EQ(quads, 2u);

  struct Step {
    const char* what;
    std::function<void()> change;
    bool rebuilds;
  };
  // Steps run in order on the same label and their effects add up: the black colour set here is
  // still in force at the final check, and "same text again" must come before the text becomes
  // "13".
  const Step steps[] = {
      {"same text again", [&] { w.text->setText("12"); }, false},
      {"colour",
       [&] {
         w.text->setColor({0, 0, 0, 1});
       },
       false},
      {"position",
       [&] {
         w.label.getComponent<UiRect>()->setAnchoredPosition({0, -389});
       },
       false},
      {"scale",
       [&] {
         w.label.transform().setLocalScale({1.2f, 1.2f, 1});
       },
       false},
      {"outline",
       [&] {
         w.text->setOutline({true, {0, 0, 0, 1}, 3});
       },
       false},
      {"window size",
       [&] {
         w.world.input().setWindowSize({540, 960});
       },
       false},
      {"text", [&] { w.text->setText("13"); }, true},
      {"font size", [&] { w.text->setFontSize(40); }, true},
      {"alignment", [&] { w.text->setAlignment(TextAlign::UpperLeft); }, true},
      {"rectangle size",
       [&] {
         w.label.getComponent<UiRect>()->setSizeDelta({900, 200});
       },
       true},
  };
  for (const Step& s : steps) {
    const std::uint32_t before = w.text->layoutBuilds();
    s.change();
    w.ui.buildDrawList();
    // The second build shows that a change costs one rebuild, after which the layout is reused.
    w.ui.buildDrawList();
    EXPECT_EQ(w.text->layoutBuilds(), before + (s.rebuilds ? 1u : 0u)) << s.what;
  }
  // The colour change shows without a rebuild.
  EXPECT_EQ(w.ui.drawList().vertices.back().color, glm::vec4(0, 0, 0, 1));
}

TEST(TextElement, OutlineAndShadowDrawBehindTheText) {
  TextWorld w;
  w.text->setText("+2");
  w.ui.buildDrawList();
  const std::size_t glyphs = w.ui.drawList().vertices.size() / 4;
  ASSERT_EQ(glyphs, 2u);
  EXPECT_TRUE(w.ui.drawList().commands[0].alphaTexture);
  EXPECT_EQ(w.ui.drawList().commands[0].texture, dejavu().texture());

  const glm::vec4 outline{0.1f, 0.2f, 0.3f, 1}, shadow{0, 0, 0, 0.5f};
  w.text->setOutline({true, outline, 4});
  w.text->setShadow({true, shadow, {6, -6}});
  // The text's alpha multiplies into the other passes: shadow 0.5 * 0.5 = 0.25, outline 1 * 0.5 =
  // 0.5.
  w.text->setColor({1, 1, 1, 0.5f});
  w.ui.buildDrawList();
  const auto& v = w.ui.drawList().vertices;
  // Two glyphs make 8 vertices per pass and 80 in all: 0 to 7 shadow, 8 to 71 outline, 72 to 79
  // text. The indices below follow from this.
  ASSERT_EQ(v.size(), glyphs * 4 * 10) << "shadow, eight outline copies, then the text";
  EXPECT_EQ(v.front().color, glm::vec4(0, 0, 0, 0.25f)) << "the shadow fades with the text";
  EXPECT_EQ(v[glyphs * 4].color, glm::vec4(0.1f, 0.2f, 0.3f, 0.5f));
  EXPECT_EQ(v.back().color, glm::vec4(1, 1, 1, 0.5f));
  // The shadow sits 6 units right and 6 down of the text.
  EXPECT_NEAR(v.front().position.x - v[glyphs * 4 * 9].position.x, 6, 1e-3f);
  // The offset is -6 in canvas units, where y points up, but +6 in the draw list, where y points
  // down.
  EXPECT_NEAR(v.front().position.y - v[glyphs * 4 * 9].position.y, 6, 1e-3f);
}

TEST(TextElement, WrapsAtSpacesAndBreaksAtNewlines) {
  TextWorld w;
  w.label.getComponent<UiRect>()->setSizeDelta({300, 600});
  w.text->setText("No video is ready right now");
  // Without wrapping the sentence stays on one line even though it is wider than the 300 unit
  // rectangle.
  EXPECT_EQ(w.text->lineCount(), 1);
  w.text->setWrap(true);
  EXPECT_GT(w.text->lineCount(), 2);
  w.ui.buildDrawList();
  const Rect b = vertexBounds(w.ui.drawList());
  EXPECT_GE(b.min.x, 540 - 150 - 4);  // glyph boxes may overhang their advance by a pixel or two
  EXPECT_LE(b.max.x, 540 + 150 + 4);
  // lineHeight() needs no scaling here, because the label's size is the baked size.
  EXPECT_GT(w.text->preferredHeight(), 2 * dejavu().lineHeight());

  w.text->setWrap(false);
  w.text->setText("Best\nScore");
  EXPECT_EQ(w.text->lineCount(), 2);
  EXPECT_NEAR(w.text->preferredHeight(), dejavu().linesHeight(2, 64), 1e-3f);
}

TEST(TextElement, NonAsciiTextUsesItsGlyphs) {
  TextWorld w;
  w.text->setText("\xC3\xA9\xE2\x82\xAC\xE2\x98\x85");  // é € ★
  w.ui.buildDrawList();
  const auto& v = w.ui.drawList().vertices;
  // Three characters make three quads, although they take 2 + 3 + 3 = 8 bytes.
  ASSERT_EQ(v.size(), 12u);
  const std::uint32_t cps[] = {0xE9, 0x20AC, 0x2605};
  // Vertices 0, 4 and 8 open the quads, and a quad's first vertex carries the glyph's uvMin.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(v[static_cast<std::size_t>(i * 4)].uv, dejavu().glyph(cps[i]).uvMin);
}

TEST(TextElement, WithoutAFontDrawsAndMeasuresNothing) {
  TextWorld w;
  // The default font is shared by the whole process, so it has to be put back for the tests that
  // follow.
  Font* saved = FontLibrary::instance().defaultFont();
  FontLibrary::instance().setDefaultFont(nullptr);
  // Clearing the label's own font is not enough by itself, since it then falls back to the
  // default.
  w.text->setFont(nullptr);
  w.text->setText("Hello");
  EXPECT_EQ(w.text->preferredWidth(), 0);
  w.ui.buildDrawList();
  EXPECT_TRUE(w.ui.drawList().vertices.empty());
  FontLibrary::instance().setDefaultFont(saved);
  w.ui.buildDrawList();
  // Five letters times four vertices; the label picks up the restored default without any call on
  // it.
  EXPECT_EQ(w.ui.drawList().vertices.size(), 20u) << "the default font once there is one";
}

}  // namespace
