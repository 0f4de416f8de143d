// Rect layout: anchors, pivots and canvas scaling across window sizes; scale and rotation
// from the Transform; finding UI children by path.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using namespace uitest;

void expectRect(const Rect& r, glm::vec4 want, const std::string& what) {
  constexpr float tol = 0.01f;
  EXPECT_NEAR(r.min.x, want.x, tol) << what << " left";
  EXPECT_NEAR(r.min.y, want.y, tol) << what << " top";
  EXPECT_NEAR(r.max.x, want.z, tol) << what << " right";
  EXPECT_NEAR(r.max.y, want.w, tol) << what << " bottom";
}

struct LayoutCase {
  glm::vec2 window;
  CanvasScaleMode mode;
  float scale;          // expected pixels per canvas unit
  glm::vec4 corner;     // 200x100 at the top-right corner, 20 units in: left, top, right, bottom px
  glm::vec4 bottomBar;  // stretched along the bottom, 50 units margins, 80 high
  glm::vec4 popup;      // 800x600 in the middle
};

class CanvasLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(CanvasLayout, AnchorsFollowTheWindow) {
  const LayoutCase& c = GetParam();
  UiWorld w(c.window);
  w.canvas->setScaleMode(c.mode);
  GameObject& corner = w.element("Corner", nullptr, {1, 1}, {-20, -20}, {200, 100});
  GameObject& bar = w.world.createObject("Bar", &w.canvasObject.transform());
  UiRect* r = bar.addComponent<UiRect>();
  r->setAnchors({0, 0}, {1, 0});
  r->setPivot({0.5f, 0});
  r->setAnchoredPosition({0, 50});
  r->setSizeDelta({-100, 80});
  GameObject& popup = w.element("Popup", nullptr, {0.5f, 0.5f}, {0, 0}, {800, 600});

  EXPECT_NEAR(w.canvas->scaleFactor(c.window), c.scale, 1e-4f);
  expectRect(w.ui.screenRectOf(corner), c.corner, "corner");
  expectRect(w.ui.screenRectOf(bar), c.bottomBar, "bottom bar");
  expectRect(w.ui.screenRectOf(popup), c.popup, "popup");
  // The frame pass agrees with the on-demand layout.
  w.ui.layout();
  expectRect(transformBounds(popup.getComponent<UiRect>()->localToWindow(), popup.getComponent<UiRect>()->localRect()),
             c.popup, "popup after the frame pass");
}

INSTANTIATE_TEST_SUITE_P(
    WindowSizes, CanvasLayout,
    ::testing::Values(
        LayoutCase{{1080, 1920},
                   CanvasScaleMode::Expand,
                   1.0f,
                   {860, 20, 1060, 120},
                   {50, 1790, 1030, 1870},
                   {140, 660, 940, 1260}},
        LayoutCase{
            {540, 960}, CanvasScaleMode::Expand, 0.5f, {430, 10, 530, 60}, {25, 895, 515, 935}, {70, 330, 470, 630}},
        // Landscape: the portrait reference fits by height; corners go to the window's corners.
        LayoutCase{{1920, 1080},
                   CanvasScaleMode::Expand,
                   0.5625f,
                   {1796.25f, 11.25f, 1908.75f, 67.5f},
                   {28.125f, 1006.875f, 1891.875f, 1051.875f},
                   {735, 371.25f, 1185, 708.75f}},
        // A tall phone: fits by width, the canvas is 2400 units high.
        LayoutCase{{720, 1600},
                   CanvasScaleMode::Expand,
                   2.0f / 3.0f,
                   {573.333f, 13.333f, 706.667f, 80},
                   {33.333f, 1513.333f, 686.667f, 1566.667f},
                   {93.333f, 600, 626.667f, 1000}},
        LayoutCase{{1920, 1080},
                   CanvasScaleMode::MatchWidthOrHeight,
                   1.0f,
                   {1700, 20, 1900, 120},
                   {50, 950, 1870, 1030},
                   {560, 240, 1360, 840}},
        LayoutCase{{720, 1600},
                   CanvasScaleMode::MatchWidthOrHeight,
                   0.745356f,
                   {720 - 163.978f, 14.907f, 720 - 14.907f, 89.443f},
                   {37.268f, 1600 - 96.896f, 720 - 37.268f, 1600 - 37.268f},
                   {61.858f, 576.393f, 658.142f, 1023.607f}}),
    [](const auto& info) {
      const LayoutCase& c = info.param;
      return std::to_string(static_cast<int>(c.window.x)) + "x" + std::to_string(static_cast<int>(c.window.y)) +
             (c.mode == CanvasScaleMode::Expand ? "Expand" : "MatchWidthOrHeight");
    });

TEST(UiLayout, ChildrenLayOutInsideTheirParent) {
  UiWorld w;
  GameObject& panel = w.element("Panel", nullptr, {0.5f, 0.5f}, {0, 0}, {800, 600});
  // Stretched with a 20-unit margin, and one pinned to the parent's bottom-left.
  GameObject& inner = w.world.createObject("Inner", &panel.transform());
  UiRect* in = inner.addComponent<UiRect>();
  in->stretch();
  in->setSizeDelta({-40, -40});
  GameObject& pin = w.element("Pin", &panel.transform(), {0, 0}, {10, 10}, {50, 50});
  // An object without a rect is looked through.
  GameObject& group = w.world.createObject("Group", &panel.transform());
  GameObject& deep = w.element("Deep", &group.transform(), {1, 1}, {0, 0}, {100, 100});

  expectRect(w.ui.screenRectOf(inner), {160, 680, 920, 1240}, "inner");
  expectRect(w.ui.screenRectOf(pin), {150, 1200, 200, 1250}, "pin");
  expectRect(w.ui.screenRectOf(deep), {840, 660, 940, 760}, "deep");

  // Moving the parent's anchored position (as a tween does) carries the children.
  panel.getComponent<UiRect>()->setAnchoredPosition({0, -389});
  expectRect(w.ui.screenRectOf(pin), {150, 1589, 200, 1639}, "pin moved down");
}

TEST(UiLayout, TransformScaleAndRotationApplyAboutThePivot) {
  UiWorld w;
  GameObject& panel = w.element("Panel", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 200});
  GameObject& child = w.element("Child", &panel.transform(), {1, 1}, {0, 0}, {100, 100});

  panel.transform().setLocalScale({2, 2, 1});
  // Pivot (centre) stays put; the size and the child's offset double.
  expectRect(w.ui.screenRectOf(panel), {140, 760, 940, 1160}, "scaled panel");
  expectRect(w.ui.screenRectOf(child), {740, 760, 940, 960}, "child of scaled panel");

  panel.transform().setLocalScale({1, 1, 1});
  panel.getComponent<UiRect>()->setRotationZ(90);
  // A quarter turn counter-clockwise: 400 wide becomes 400 tall.
  expectRect(w.ui.screenRectOf(panel), {440, 760, 640, 1160}, "rotated panel");
  // The child's centre, (150, 50) from the pivot, turns to (-50, 150): up and to the left.
  const glm::vec2 c = w.ui.pixelCenterOf(child);
  EXPECT_NEAR(c.x, 540 - 50, 0.01f);
  EXPECT_NEAR(c.y, 960 - 150, 0.01f);
}

TEST(UiLayout, CanvasRectIsInCanvasUnitsWithYUp) {
  UiWorld w({540, 960});
  GameObject& top = w.element("Top", nullptr, {0.5f, 1}, {0, -50}, {200, 100});
  const Rect r = top.getComponent<UiRect>()->canvasRect();
  EXPECT_NEAR(r.min.x, 440, 0.01f);
  EXPECT_NEAR(r.max.x, 640, 0.01f);
  EXPECT_NEAR(r.min.y, 1770, 0.01f);
  EXPECT_NEAR(r.max.y, 1870, 0.01f);
}

TEST(UiLayout, ChildrenAreFoundByPathInAUiTree) {
  UiWorld w;
  GameObject& over = w.element("over", nullptr, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
  GameObject& move = w.element("Move", &over.transform(), {0.5f, 0.5f}, {0, 0}, {500, 500});
  for (int i = 0; i < 5; ++i) w.image("Ball" + std::to_string(i), {0, 0}, {100, 100}, &move.transform());

  Transform* ball3 = over.transform().find("Move/Ball3");
  ASSERT_NE(ball3, nullptr);
  EXPECT_EQ(ball3->gameObject().name(), "Ball3");
  EXPECT_EQ(over.transform().find("Move/Ball7"), nullptr);
  ball3->gameObject().setActive(false);
  EXPECT_EQ(over.transform().find("Move/Ball3"), ball3) << "inactive children are found too";
}

}  // namespace

namespace {

struct SafeCase {
  const char* name;
  glm::vec2 window;
  eng::Insets insets;     // as the platform reports them
  glm::vec4 corner;       // 200x100 at the top-right corner, 20 units in: left, top, right, bottom px
  glm::vec4 bottomBar;    // stretched along the bottom, 50 units margins, 80 high
  glm::vec4 backdropPin;  // 40x40 at the bottom-left of a backdrop that ignores the safe area
};

class SafeAreaLayout : public ::testing::TestWithParam<SafeCase> {};

// The root's rectangle is the safe area: what anchors to it keeps clear of the insets, centred
// things move to the safe area's centre, and a backdrop that ignores it covers the whole window
// from wherever it hangs in the tree.
TEST_P(SafeAreaLayout, TheRootIsTheSafeAreaAndABackdropStillCoversTheWindow) {
  const SafeCase& c = GetParam();
  UiWorld w(c.window);
  w.world.input().setSafeInsets(c.insets);
  GameObject& corner = w.element("Corner", nullptr, {1, 1}, {-20, -20}, {200, 100});
  GameObject& bar = w.world.createObject("Bar", &w.canvasObject.transform());
  UiRect* r = bar.addComponent<UiRect>();
  r->setAnchors({0, 0}, {1, 0});
  r->setPivot({0.5f, 0});
  r->setAnchoredPosition({0, 50});
  r->setSizeDelta({-100, 80});
  // A popup: a root element filling its parent, a small panel off centre, and the backdrop
  // under the panel (as deep as a popup's backdrop may be).
  GameObject& popup = w.element("Popup", nullptr, {0.5f, 0.5f}, {100, 100}, {300, 300});
  GameObject& backdrop = w.world.createObject("Backdrop", &popup.transform());
  UiRect* b = backdrop.addComponent<UiRect>();
  b->stretch();
  b->setIgnoreSafeArea(true);
  GameObject& pin = w.element("Pin", &backdrop.transform(), {0, 0}, {0, 0}, {40, 40});

  // The reference layout fits between the insets.
  const Rect safe = w.canvas->safeRect(c.window, w.world.input().safeInsets());
  EXPECT_GE(safe.width(), 1080 - 0.01f);
  EXPECT_GE(safe.height(), 1920 - 0.01f);
  expectRect(w.ui.screenRectOf(corner), c.corner, "corner");
  expectRect(w.ui.screenRectOf(bar), c.bottomBar, "bottom bar");
  expectRect(w.ui.screenRectOf(backdrop), {0, 0, c.window.x, c.window.y}, "backdrop");
  expectRect(w.ui.screenRectOf(pin), c.backdropPin, "the backdrop's child");
  // The frame pass agrees with the on-demand layout.
  w.ui.layout();
  UiRect* cr = corner.getComponent<UiRect>();
  expectRect(transformBounds(cr->localToWindow(), cr->localRect()), c.corner, "corner after the frame pass");
  UiRect* br = backdrop.getComponent<UiRect>();
  expectRect(transformBounds(br->localToWindow(), br->localRect()), {0, 0, c.window.x, c.window.y},
             "backdrop after the frame pass");

  // A canvas told not to fit the safe area lays out as if there were none.
  w.canvas->setFitsSafeArea(false);
  UiWorld plain(c.window);
  GameObject& plainCorner = plain.element("Corner", nullptr, {1, 1}, {-20, -20}, {200, 100});
  const Rect want = plain.ui.screenRectOf(plainCorner);
  expectRect(w.ui.screenRectOf(corner), {want.min.x, want.min.y, want.max.x, want.max.y}, "corner, safe area off");
}

INSTANTIATE_TEST_SUITE_P(
    Insets, SafeAreaLayout,
    ::testing::Values(
        SafeCase{"none", {1080, 1920}, {}, {860, 20, 1060, 120}, {50, 1790, 1030, 1870}, {0, 1880, 40, 1920}},
        // A 9:20 phone with a notch and a home bar: the reference still fits at scale 1; the
        // corner comes down, the bar up.
        SafeCase{"notchAndBar",
                 {1080, 2400},
                 {180, 0, 60, 0},
                 {860, 200, 1060, 300},
                 {50, 2210, 1030, 2290},
                 {0, 2360, 40, 2400}},
        // Cutouts at both sides of a 9:16 phone: the 1080 units of the reference fit between
        // them, so everything shrinks by 960 / 1080.
        SafeCase{"bothSides",
                 {1080, 1920},
                 {0, 60, 0, 60},
                 {824.444f, 17.778f, 1002.222f, 106.667f},
                 {104.444f, 1804.444f, 975.556f, 1875.556f},
                 {0, 1884.444f, 35.556f, 1920}},
        // 9:20 at scale 0.5: pixels halve the units, the insets stay pixels.
        SafeCase{
            "tallNotch", {540, 1200}, {90, 0, 0, 0}, {430, 100, 530, 150}, {25, 1135, 515, 1175}, {0, 1180, 20, 1200}},
        // Landscape with the cutout at the left: the canvas is wider than the reference.
        SafeCase{"landscapeSide",
                 {1920, 1080},
                 {0, 0, 0, 132},
                 {1796.25f, 11.25f, 1908.75f, 67.5f},
                 {160.125f, 1006.875f, 1891.875f, 1051.875f},
                 {0, 1057.5f, 22.5f, 1080}},
        // More than a window's worth: held to a sixth of it, 320 pixels, where the reference
        // fits at 1600 / 1920.
        SafeCase{"tooLarge",
                 {1080, 1920},
                 {5000, 0, 0, 0},
                 {896.667f, 336.667f, 1063.333f, 420},
                 {41.667f, 1811.667f, 1038.333f, 1878.333f},
                 {0, 1886.667f, 33.333f, 1920}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SafeAreaInsets, OnesPastWhatIsKeptAreLoggedOnceForEachValueOrWindow) {
  eng::Input input;
  input.setWindowSize({540, 960});
  eng::log::startCapture();
  for (int frame = 0; frame < 3; ++frame) input.setSafeInsets({480, 0, 0, 0});  // a platform asks every frame
  input.setSafeInsets({90, 0, 0, 0});                                           // fits: nothing to say
  input.setSafeInsets({0, 135, 0, 135});
  input.setWindowSize({1080, 1920});  // 135 fits a sixth of 1080
  input.setSafeInsets({0, 135, 0, 135});
  EXPECT_FLOAT_EQ(input.safeInsets().left, 135);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (int frame = 0; frame < 3; ++frame) input.setSafeInsets({nan, 0, 0, 0});  // never equal to itself
  const std::vector<std::string> lines = eng::log::captured();
  eng::log::stopCapture();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[2].find("top nan, right 0, bottom 0, left 0 pixels of a 1080x1920 window held to top 0,"),
            std::string::npos)
      << lines[2];
  EXPECT_EQ(lines[0],
            "safe area: top 480, right 0, bottom 0, left 0 pixels of a 540x960 window held to top 160, right 0, "
            "bottom 0, left 0: an edge keeps at most a sixth of the window clear");
  EXPECT_NE(lines[1].find("top 0, right 135, bottom 0, left 135 pixels of a 540x960 window held to top 0, right 90, "
                          "bottom 0, left 90"),
            std::string::npos)
      << lines[1];
}

TEST(SafeAreaInsets, AreHeldToASixthOfTheWindowAndNeverNegative) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct {
    eng::Insets in, want;
  } cases[] = {
      {{90, 10, 60, 20}, {90, 10, 60, 20}},         {{-5, nan, 0, -inf}, {0, 0, 0, 0}},
      {{320, 180, 320, 180}, {320, 180, 320, 180}},  // a sixth of 1920 and of 1080 is kept
      {{900, 0, 300, 0}, {320, 0, 300, 0}},          // each edge on its own
      {{inf, 600, 0, 960}, {320, 180, 0, 180}},
  };
  for (const auto& c : cases) {
    const eng::Insets got = eng::fitInsets(c.in, {1080, 1920});
    EXPECT_FLOAT_EQ(got.top, c.want.top);
    EXPECT_FLOAT_EQ(got.right, c.want.right);
    EXPECT_FLOAT_EQ(got.bottom, c.want.bottom);
    EXPECT_FLOAT_EQ(got.left, c.want.left);
  }
}

}  // namespace
