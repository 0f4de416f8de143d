// Image geometry: radial and linear fills, rounded corners, texture coordinates, painter's order.
#include <gtest/gtest.h>

#include "tests/engine/ui/draw_list_util.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using namespace uitest;

// Builds a small UI, sets an image's fill, corners or sprite, and measures the triangles that
// buildDrawList produces. Areas are compared with drawnArea, which adds up absolute triangle
// areas, so overlapping triangles show as too much area just as gaps show as too little. Extents
// come from vertexBounds, and texture mapping and order from the vertices themselves. Setters take
// effect in the next buildDrawList, which replaces the previous list. Positions are in pixels with
// y growing downwards, and an element placed at (0, 0) is centred on this point.
const glm::vec2 kCentre{540, 960};

struct RadialCase {
  glm::vec2 size;
  float fill;
  bool clockwise;
  // The share of the element's area expected to be drawn. It differs from fill where the amount is
  // held to 1: 1.7 covers 1.0.
  float coveredFraction;
  // Quadrant the fan must stay in when it covers at most a quarter: +1 right/-1 left of the centre.
  int side;
};

class RadialFill : public ::testing::TestWithParam<RadialCase> {};

TEST_P(RadialFill, CoversTheSweptFractionFromTwelveOClock) {
  const RadialCase& c = GetParam();
  UiWorld w;
  GameObject& o = w.image("Timer", {0, 0}, c.size);
  auto* img = o.getComponent<ui::Image>();
  img->setFillMethod(FillMethod::Radial360);
  img->setFillAmount(c.fill);
  img->setFillClockwise(c.clockwise);
  w.ui.buildDrawList();
  const DrawList2D& list = w.ui.drawList();

  // Fraction and area agree only where symmetry makes them. An eighth of a turn covers 200 * 200 /
  // 2 = 20000 px, an eighth of the 400x400 square, but would cover only a sixteenth of a 600x300
  // image; that shape is tested at whole quarters.
  EXPECT_NEAR(drawnArea(list), c.coveredFraction * c.size.x * c.size.y, 0.5f);
  // An empty fill has no vertices to bound, and beyond a quarter the fan leaves its quadrant.
  if (c.coveredFraction > 0 && c.coveredFraction <= 0.25f) {
    // Starts at 12 o'clock and turns towards 3 (clockwise) or 9: the top half, one side only.
    for (const Vertex2D& v : list.vertices) {
      EXPECT_LE(v.position.y, kCentre.y + 1e-3f);
      // Multiplying by side turns the comparison round for the left half: with -1 it reads x <=
      // 540.
      EXPECT_GE(v.position.x * static_cast<float>(c.side), kCentre.x * static_cast<float>(c.side) - 1e-3f);
    }
    const Rect b = vertexBounds(list);
    EXPECT_NEAR(b.min.y, kCentre.y - c.size.y / 2, 1e-3f) << "reaches the top edge";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, RadialFill,
    ::testing::Values(RadialCase{{400, 400}, 0.0f, true, 0.0f, 1}, RadialCase{{400, 400}, 0.125f, true, 0.125f, 1},
                      RadialCase{{400, 400}, 0.25f, true, 0.25f, 1}, RadialCase{{400, 400}, 0.25f, false, 0.25f, -1},
                      RadialCase{{600, 300}, 0.25f, true, 0.25f, 1}, RadialCase{{600, 300}, 0.5f, true, 0.5f, 1},
                      RadialCase{{600, 300}, 0.75f, true, 0.75f, 1}, RadialCase{{400, 400}, 1.0f, true, 1.0f, 1},
                      RadialCase{{400, 400}, 1.7f, true, 1.0f, 1}),
    [](const auto& info) {
      const RadialCase& c = info.param;
      // Test names may hold only letters, digits and underscores, so the fill is written in
      // thousandths without a decimal point. The direction keeps the two quarter fills of 400x400
      // apart, as names must be unique.
      return std::to_string(static_cast<int>(c.size.x)) + "x" + std::to_string(static_cast<int>(c.size.y)) + "Fill" +
             std::to_string(static_cast<int>(c.fill * 1000)) + "Permille" +
             (c.clockwise ? "Clockwise" : "Anticlockwise");
    });

TEST(ImageFill, QuarterOfASquareIsTheTopRightQuadrantExactly) {
  UiWorld w;
  GameObject& o = w.image("Timer", {0, 0}, {400, 400});
  o.getComponent<ui::Image>()->setFillMethod(FillMethod::Radial360);
  o.getComponent<ui::Image>()->setFillAmount(0.25f);
  w.ui.buildDrawList();
  // Half the side is 200, so the quadrant runs from the centre to x = 540 + 200 and y = 960 - 200.
  // Bounds add what the area cannot tell: which quadrant was drawn.
  const Rect b = vertexBounds(w.ui.drawList());
  EXPECT_NEAR(b.min.x, 540, 1e-3f);
  EXPECT_NEAR(b.max.x, 740, 1e-3f);
  EXPECT_NEAR(b.min.y, 760, 1e-3f);
  EXPECT_NEAR(b.max.y, 960, 1e-3f);
}

TEST(ImageFill, LinearFillsKeepTheirOriginSide) {
  struct Case {
    FillMethod method;
    FillOrigin origin;
    glm::vec4 bounds;  // left, top, right, bottom px of a 400x200 bar at the centre, 30 % filled
  };
  // The whole bar spans x 340 to 740 and y 860 to 1060. Horizontally 30 % is 120 px, so Start ends
  // at 460 and End begins at 620. Vertically it is 60 px, and Start is the bottom edge: 1060 - 60
  // = 1000.
  const Case cases[] = {
      {FillMethod::Horizontal, FillOrigin::Start, {340, 860, 460, 1060}},
      {FillMethod::Horizontal, FillOrigin::End, {620, 860, 740, 1060}},
      {FillMethod::Vertical, FillOrigin::Start, {340, 1000, 740, 1060}},
      {FillMethod::Vertical, FillOrigin::End, {340, 860, 740, 920}},
  };
  // The same bounds hold with rounded corners, because the filled strips, 60 or 120 px deep, reach
  // past the 20 px arcs to the straight edges.
  for (float radius : {0.0f, 20.0f}) {
    for (const Case& c : cases) {
      UiWorld w;
      auto* img = w.image("Bar", {0, 0}, {400, 200}).getComponent<ui::Image>();
      img->setFillMethod(c.method);
      img->setFillOrigin(c.origin);
      img->setFillAmount(0.3f);
      img->setCornerRadius(radius);
      w.ui.buildDrawList();
      const Rect b = vertexBounds(w.ui.drawList());
      const std::string what = "method " + std::to_string(int(c.method)) + " origin " + std::to_string(int(c.origin)) +
                               " radius " + std::to_string(radius);
      EXPECT_NEAR(b.min.x, c.bounds.x, 1e-2f) << what;
      EXPECT_NEAR(b.min.y, c.bounds.y, 1e-2f) << what;
      EXPECT_NEAR(b.max.x, c.bounds.z, 1e-2f) << what;
      EXPECT_NEAR(b.max.y, c.bounds.w, 1e-2f) << what;
      // Rounding takes area off the corners, so the plain product holds only for radius 0.
      if (radius == 0) {
        EXPECT_NEAR(drawnArea(w.ui.drawList()), 0.3f * 400 * 200, 0.5f) << what;
      }
    }
  }
}

TEST(ImageShape, RoundedCornersCutTheCorners) {
  UiWorld w;
  auto* img = w.image("Card", {0, 0}, {400, 200}).getComponent<ui::Image>();
  const float r = 40;
  img->setCornerRadius(r);
  img->setCornerSegments(16);
  w.ui.buildDrawList();
  // Each corner loses the part of an r by r square outside its quarter circle, (4 - pi) * r * r in
  // all: 80000 - 1373 = 78627 px. The tolerance allows for arcs drawn as straight segments, which
  // lie slightly inside the true curve.
  const float full = 400 * 200 - (4 - 3.14159265f) * r * r;
  EXPECT_NEAR(drawnArea(w.ui.drawList()), full, full * 0.002f);
  // No point of the shape near the rectangle's corner (the arc passes 0.41 r from it).
  for (const Vertex2D& v : w.ui.drawList().vertices) EXPECT_GT(glm::length(v.position - glm::vec2(340, 860)), 0.4f * r);

  // A radius past half the height makes a pill, and a radial fill follows the rounded shape.
  img->setCornerRadius(500);
  img->setFillMethod(FillMethod::Radial360);
  img->setFillAmount(0.5f);
  w.ui.buildDrawList();
  // A radius of 500 is held to 100, half the height, which leaves about 71416 px.
  const float pill = 400 * 200 - (4 - 3.14159265f) * 100 * 100;
  // Half a turn from 12 o'clock covers one side of a shape that is symmetric about the vertical
  // axis, so it is exactly half the area even though the pill is not round.
  EXPECT_NEAR(drawnArea(w.ui.drawList()), pill / 2, pill * 0.003f);
}

TEST(ImageShape, RadialFillOfACircle) {
  // A radius of half the side makes a circle: the arcs meet with no straight edge between.
  for (float fill : {0.05f, 0.25f, 0.7f, 1.0f}) {
    UiWorld w;
    auto* img = w.image("Timer", {0, 0}, {360, 360}).getComponent<ui::Image>();
    img->setCornerRadius(180);
    img->setFillMethod(FillMethod::Radial360);
    img->setFillAmount(fill);
    w.ui.buildDrawList();
    // A sector's area is its share of the circle. The tolerance is 1 % of the full circle, about
    // 1018 px, for each fill, since the straight segments lose a little.
    EXPECT_NEAR(drawnArea(w.ui.drawList()), fill * 3.14159265f * 180 * 180, 0.01f * 3.14159265f * 180 * 180) << fill;
    // Catches a fan point left on the rectangle's outline, which could be up to 180 * sqrt(2),
    // about 255 px, from the centre.
    for (const Vertex2D& v : w.ui.drawList().vertices)
      ASSERT_LE(glm::length(v.position - kCentre), 180 + 1e-2f) << "fill " << fill << ": no point outside the circle";
  }
}

TEST(ImageShape, SpritesMapTheirUvRectAcrossTheElement) {
  UiWorld w;
  auto* img = w.image("Ball", {0, 0}, {200, 100}).getComponent<ui::Image>();
  // Only an id that must arrive in the draw command; no texture is drawn here.
  img->setSprite(42);
  img->setColor({1, 0, 0, 1});
  img->setFillMethod(FillMethod::Horizontal);
  img->setFillAmount(0.5f);
  w.ui.buildDrawList();
  const DrawList2D& list = w.ui.drawList();
  // Asserted, because the checks below index the first command.
  ASSERT_EQ(list.commands.size(), 1u);
  EXPECT_EQ(list.commands[0].texture, 42u);
  EXPECT_FALSE(list.commands[0].alphaTexture);
  ASSERT_EQ(list.vertices.size(), 4u);
  // Corners clockwise from the top-left; half filled shows the left half of the picture.
  EXPECT_EQ(list.vertices[0].position, glm::vec2(440, 910));
  EXPECT_EQ(list.vertices[0].uv, glm::vec2(0, 0));
  EXPECT_EQ(list.vertices[2].position, glm::vec2(540, 1010));
  // The texture is cut along with the shape and not squeezed into it: x = 540 is half way across
  // 440 to 640, so u is 0.5.
  EXPECT_EQ(list.vertices[2].uv, glm::vec2(0.5f, 1));
  EXPECT_EQ(list.vertices[0].color, glm::vec4(1, 0, 0, 1));

  // The same with rounded corners goes through the fan path with the same mapping.
  img->setCornerRadius(10);
  img->setFillMethod(FillMethod::None);
  w.ui.buildDrawList();
  for (const Vertex2D& v : w.ui.drawList().vertices) {
    // The element begins at (440, 910) and measures 200 by 100, so u and v follow from a vertex's
    // position alone, arc points included.
    EXPECT_NEAR(v.uv.x, (v.position.x - 440) / 200, 1e-4f);
    EXPECT_NEAR(v.uv.y, (v.position.y - 910) / 100, 1e-4f);
  }
}

TEST(ImageDrawing, PaintersOrderAndTransparency) {
  UiWorld w;
  // One colour per element lets the vertex colours show the drawing order.
  auto colourOf = [](GameObject& o, glm::vec4 c) { o.getComponent<ui::Image>()->setColor(c); };
  GameObject& parent = w.image("Parent", {0, 0}, {300, 300});
  colourOf(parent, {1, 0, 0, 1});
  colourOf(w.image("Child", {0, 0}, {100, 100}, &parent.transform()), {0, 1, 0, 1});
  colourOf(w.image("Sibling", {0, 0}, {100, 100}), {0, 0, 1, 1});
  GameObject& top = w.world.createObject("Top");
  top.addComponent<Canvas>()->setSortOrder(1);
  // Sort order decides over creation order: the card's canvas has 1, so its white quad comes first
  // in the list, although it was created later.
  w.canvas->setSortOrder(2);  // now the first canvas draws last
  GameObject& card = w.world.createObject("Card", &top.transform());
  card.addComponent<UiRect>()->stretch();
  card.addComponent<ui::Image>()->setColor({1, 1, 1, 1});
  GameObject& invisible = w.image("Invisible", {0, 0}, {50, 50});
  colourOf(invisible, {1, 1, 1, 0});

  w.ui.buildDrawList();
  const DrawList2D& list = w.ui.drawList();
  ASSERT_EQ(list.vertices.size(), 16u) << "four quads; the transparent image adds none";
  const glm::vec4 order[] = {{1, 1, 1, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
  // Each quad has four vertices, so vertex q * 4 is the first of quad q. Within the upper canvas a
  // parent comes before its child, and the child before the parent's next sibling.
  for (int q = 0; q < 4; ++q) EXPECT_EQ(list.vertices[static_cast<std::size_t>(q * 4)].color, order[q]) << "quad " << q;
  EXPECT_EQ(list.commands.size(), 1u) << "plain quads share one command";
  // Transparent but still a target: an invisible hit area.
  EXPECT_EQ(w.ui.hitAt(kCentre), &invisible);
}

}  // namespace
