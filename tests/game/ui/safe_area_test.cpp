// The HUD inside a phone's safe area: on every aspect from 3:4 to 9:21 and with a notch, side
// cutouts or a home bar, everything the HUD draws (as drawn: glyphs, shadows, panels) lies in
// the safe part of the window, the top bar's and the start screen's pieces keep apart, and the
// backdrops and the tower's touch surface still cover the whole window.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/ui/ui.h"
#include "tests/game/ui/hud_fixture.h"

namespace {

using namespace hudtest;
namespace ui = eng::ui;

struct Phone {
  const char* name;
  glm::vec2 pixels;
};
struct Cutout {
  const char* name;
  eng::Insets insets;
};

constexpr float kSlack = 0.5f;  // pixels: rounding of the layout

bool Inside(const ui::Rect& r, const ui::Rect& outer) {
  return r.min.x >= outer.min.x - kSlack && r.min.y >= outer.min.y - kSlack && r.max.x <= outer.max.x + kSlack &&
         r.max.y <= outer.max.y + kSlack;
}
bool Overlap(const ui::Rect& a, const ui::Rect& b) {
  return a.min.x < b.max.x - kSlack && b.min.x < a.max.x - kSlack && a.min.y < b.max.y - kSlack &&
         b.min.y < a.max.y - kSlack;
}
std::string Describe(const ui::Rect& r) {
  return "(" + std::to_string(r.min.x) + ", " + std::to_string(r.min.y) + ")-(" + std::to_string(r.max.x) + ", " +
         std::to_string(r.max.y) + ")";
}

class HudSafeArea : public HudTest, public ::testing::WithParamInterface<std::tuple<Phone, Cutout>> {
 protected:
  void SetUp() override { hideUIInGame = false; }  // everything the HUD can show stays shown in play

  void launchOnThePhone() {
    launch();
    world().input().setWindowSize(std::get<0>(GetParam()).pixels);
    world().input().setSafeInsets(std::get<1>(GetParam()).insets);
    frame();
  }

  ui::Rect window() const {
    const glm::vec2 w = app->world.input().windowSize();
    return {{0, 0}, w};
  }
  ui::Rect safe() const {
    const glm::vec2 w = app->world.input().windowSize();
    const eng::Insets in = app->world.input().safeInsets();
    return {{in.left, in.top}, {w.x - in.right, w.y - in.bottom}};
  }

  // What an element draws, in window pixels; empty (min > max) when it draws nothing.
  ui::Rect drawnBounds(ui::UiRect& r) {
    r.refreshLayout();
    ui::Rect out{glm::vec2(1e30f), glm::vec2(-1e30f)};
    ui::Graphic* g = r.graphic();
    if (!g || !g->enabled() || g->drawColor().a < 0.01f) return out;
    eng::DrawList2D list;
    std::vector<glm::vec2> a, b;
    ui::DrawContext ctx{list, r.localToWindow(), r.localRect(), a, b};
    g->draw(ctx);
    for (const eng::Vertex2D& v : list.vertices) {
      out.min = glm::min(out.min, v.position);
      out.max = glm::max(out.max, v.position);
    }
    return out;
  }
  // What an element and each element under it draws, one rectangle each.
  std::vector<ui::Rect> drawnParts(eng::GameObject& o) {
    std::vector<ui::Rect> out;
    visit(o.transform(), [&](ui::UiRect& r) {
      const ui::Rect d = drawnBounds(r);
      if (d.min.x <= d.max.x) out.push_back(d);
    });
    return out;
  }
  template <class F>
  void visit(eng::Transform& t, const F& f) {
    eng::GameObject& o = t.gameObject();
    if (!o.activeSelf() || o.destroying()) return;
    ui::UiRect* r = o.getComponent<ui::UiRect>();
    if (r && r->ignoresSafeArea()) return;  // checked on its own: it covers the window
    if (r) f(*r);
    for (eng::Transform* c : t.children()) visit(*c, f);
  }

  // Everything the HUD shows now lies inside the safe area, but for what has slid off the
  // window on purpose (the start screen's skin button and best score once play starts).
  void expectAllInside(const std::string& screen) {
    int drawn = 0;
    for (eng::Transform* c : view->transform().children())
      visit(*c, [&](ui::UiRect& r) {
        const ui::Rect d = drawnBounds(r);
        if (d.min.x > d.max.x) return;
        if (!Overlap(d, window())) return;
        ++drawn;
        EXPECT_TRUE(Inside(d, safe())) << screen << ": \"" << r.gameObject().name() << "\" under \""
                                       << r.gameObject().transform().parent()->gameObject().name() << "\" draws at "
                                       << Describe(d) << ", the safe area is " << Describe(safe());
      });
    EXPECT_GT(drawn, 3) << screen << ": the HUD draws";
  }

  // These pieces keep apart as drawn: nothing one draws overlaps anything another draws.
  void expectApart(const std::string& screen, const std::vector<eng::GameObject*>& pieces) {
    for (std::size_t i = 0; i < pieces.size(); ++i)
      for (std::size_t j = i + 1; j < pieces.size(); ++j) {
        if (!shown(pieces[i]) || !shown(pieces[j])) continue;
        for (const ui::Rect& a : drawnParts(*pieces[i]))
          for (const ui::Rect& b : drawnParts(*pieces[j]))
            EXPECT_FALSE(Overlap(a, b)) << screen << ": \"" << pieces[i]->name() << "\" draws at " << Describe(a)
                                        << " over \"" << pieces[j]->name() << "\" at " << Describe(b);
      }
  }

  void expectCoversTheWindow(eng::GameObject& o, const std::string& what) {
    const ui::Rect r = o.getComponent<ui::UiRect>()->screenRect();
    EXPECT_TRUE(Inside(window(), r)) << what << " covers " << Describe(r) << " of " << Describe(window());
  }

  eng::GameObject* coins() { return &view->txtCoins->gameObject(); }
};

TEST_P(HudSafeArea, EveryScreenDrawsInsideTheSafeAreaAndItsPiecesKeepApart) {
  launchOnThePhone();
  expectCoversTheWindow(*view->touchSurface, "the tower's touch surface");
  ASSERT_TRUE(view->text.get());
  const std::vector<eng::GameObject*> topBar = {&view->btnOpenExit->gameObject(), &view->btnOpenRestart->gameObject(),
                                                view->Info, coins(), &view->txtScore->gameObject()};
  // The developer's test button, shown on request, is the HUD's lowest piece: a home bar's test.
  view->testBtn->gameObject().setActive(true);
  std::vector<eng::GameObject*> start = topBar;
  start.insert(start.end(), {&view->txtBestScore->gameObject(), &view->btnSkin->gameObject(), view->text.get(),
                             &view->testBtn->gameObject()});
  expectAllInside("start");
  expectApart("start", start);
  const auto pause = view->PixelOf(Control::OpenExit);
  ASSERT_TRUE(pause) << "the pause button can be pressed";
  EXPECT_TRUE(safe().contains(*pause));

  // In play, with a floating score, a message and the win banner.
  view->HideBtnSkin();
  seconds(0.6f);
  view->ShowScore(25);
  view->ShowMessage("PERFECT", true);
  view->ShowWin("LEVEL 12 COMPLETE", 140);
  seconds(0.5f);
  expectAllInside("play");
  expectApart("play", topBar);
  expectApart("play", {view->winBanner, &view->txtScore->gameObject()});

  // Each popup alone; the backdrop behind it dims the whole window.
  view->winBanner->setActive(false);
  struct Popup {
    const char* name;
    eng::GameObject* object;
  } popups[] = {{"pause", view->ExitTanChuang}, {"restart", view->RestartTanChuang}, {"game over", view->over},
                {"shop", view->Skin},           {"sign-in", view->m_Sign.get()},     {"try-on", view->m_TryOn.get()}};
  for (const Popup& p : popups) {
    ASSERT_NE(p.object, nullptr) << p.name;
    // Checked before a frame runs: the try-on offer leaves at its start without a video to offer.
    p.object->setActive(true);
    expectAllInside(p.name);
    eng::Transform* backdrop = p.object->transform().find("Backdrop");
    ASSERT_NE(backdrop, nullptr) << p.name;
    expectCoversTheWindow(backdrop->gameObject(), std::string(p.name) + "'s backdrop");
    p.object->setActive(false);
  }
  view->ShowRate();
  frame();
  ASSERT_NE(view->RatePopup(), nullptr);
  expectAllInside("rate prompt");
}

TEST_P(HudSafeArea, TheRewardLevelsRibbonKeepsClearOfTheTopBar) {
  rewardScene = true;
  launchOnThePhone();
  ASSERT_NE(view->bonusBadge, nullptr);
  expectAllInside("reward level");
  expectApart("reward level", {view->bonusBadge, view->Info, coins(), &view->txtScore->gameObject()});
}

// However large the insets a platform reports, the buttons keep a thumb's size: at least two
// thirds of what they have on the same phone without a cutout.
TEST_P(HudSafeArea, TheHudKeepsTwoThirdsOfItsSizeWhateverTheCutout) {
  launchOnThePhone();
  const float cut = view->btnOpenExit->rect().screenRect().width();
  world().input().setSafeInsets({});
  frame();
  const float whole = view->btnOpenExit->rect().screenRect().width();
  ASSERT_GT(whole, 0.0f);
  EXPECT_GE(cut, whole * 2.0f / 3.0f - kSlack)
      << "the pause button is " << cut << " pixels wide, " << whole << " without the cutout";
}

INSTANTIATE_TEST_SUITE_P(Phones, HudSafeArea,
                         ::testing::Combine(::testing::Values(Phone{"3x4", {1080, 1440}}, Phone{"9x16", {1080, 1920}},
                                                              Phone{"9x20", {1080, 2400}}, Phone{"9x21", {1080, 2520}}),
                                            ::testing::Values(Cutout{"none", {}}, Cutout{"topNotch", {150, 0, 0, 0}},
                                                              Cutout{"landscapeSide", {0, 132, 63, 132}},
                                                              Cutout{"bottomBar", {0, 0, 102, 0}},
                                                              // Past any phone's: held to a sixth of the window.
                                                              Cutout{"halfTheHeight", {1200, 0, 0, 0}},
                                                              Cutout{"aQuarterEachSide", {0, 270, 0, 270}})),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
