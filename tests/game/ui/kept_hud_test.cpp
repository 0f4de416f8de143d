// The HUD kept across level loads: the next level takes up the same HUD, which then shows what a
// freshly built one shows, and nothing the level before set going (tweens, delayed calls,
// listeners, a video's reward) reaches into it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/ui/rate_us.h"
#include "game/ui/skin_view.h"
#include "game/ui/try_on.h"
#include "tests/game/ui/hud_fixture.h"

namespace {

using namespace hudtest;
namespace ui = eng::ui;

// One line per object of the HUD's tree, in tree order: its place, whether it is on, and what
// its UI components show (texts, colours, pictures, fills, layout, states).
void describe(const eng::GameObject& o, const std::string& path, std::vector<std::string>& out) {
  char buf[512];
  const eng::Transform& t = o.transform();
  std::string line = path + " on=" + std::to_string(o.activeSelf());
  std::snprintf(buf, sizeof buf, " scale=%.3f,%.3f", static_cast<double>(t.localScale().x),
                static_cast<double>(t.localScale().y));
  line += buf;
  if (const auto* r = o.getComponent<ui::UiRect>()) {
    std::snprintf(
        buf, sizeof buf, " rect=%.2f,%.2f/%.2f,%.2f pivot=%.2f,%.2f at=%.2f,%.2f size=%.2f,%.2f vs=%.3f safe=%d",
        static_cast<double>(r->anchorMin().x), static_cast<double>(r->anchorMin().y),
        static_cast<double>(r->anchorMax().x), static_cast<double>(r->anchorMax().y), static_cast<double>(r->pivot().x),
        static_cast<double>(r->pivot().y), static_cast<double>(r->anchoredPosition().x),
        static_cast<double>(r->anchoredPosition().y), static_cast<double>(r->sizeDelta().x),
        static_cast<double>(r->sizeDelta().y), static_cast<double>(r->visualScale()), r->ignoresSafeArea() ? 0 : 1);
    line += buf;
  }
  if (const auto* g = o.getComponent<ui::Text>()) {
    std::snprintf(buf, sizeof buf, " text=\"%s\" size=%.1f colour=%.3f,%.3f,%.3f,%.3f tint=%.3f", g->text().c_str(),
                  static_cast<double>(g->fontSize()), static_cast<double>(g->color().r),
                  static_cast<double>(g->color().g), static_cast<double>(g->color().b),
                  static_cast<double>(g->color().a), static_cast<double>(g->tint().r));
    line += buf;
  }
  if (const auto* g = o.getComponent<ui::Image>()) {
    std::snprintf(buf, sizeof buf, " sprite=%u fill=%.4f colour=%.3f,%.3f,%.3f,%.3f tint=%.3f,%.3f",
                  static_cast<unsigned>(g->sprite()), static_cast<double>(g->fillAmount()),
                  static_cast<double>(g->color().r), static_cast<double>(g->color().g),
                  static_cast<double>(g->color().b), static_cast<double>(g->color().a),
                  static_cast<double>(g->tint().r), static_cast<double>(g->tint().a));
    line += buf;
  }
  if (const auto* s = o.getComponent<ui::Toggle>()) line += " isOn=" + std::to_string(s->isOn());
  if (const auto* c = o.getComponent<ui::Canvas>()) line += " sortOrder=" + std::to_string(c->sortOrder());
  if (!o.getComponent<ui::UiRect>()) {  // a scene point (the coin anchors)
    std::snprintf(buf, sizeof buf, " position=%.3f,%.3f,%.3f", static_cast<double>(t.position().x),
                  static_cast<double>(t.position().y), static_cast<double>(t.position().z));
    line += buf;
  }
  if (const auto* s = o.getComponent<ui::Selectable>()) line += " interactable=" + std::to_string(s->interactable());
  out.push_back(line);
  for (const eng::Transform* c : t.children()) describe(c->gameObject(), path + "/" + c->gameObject().name(), out);
}

// The tree, then the view's own state: its screen, its countdown and its handles to the start
// hint and the offers.
std::vector<std::string> describeHud(const GameView& view) {
  std::vector<std::string> out;
  describe(view.gameObject(), view.gameObject().name(), out);
  char buf[256];
  std::snprintf(buf, sizeof buf, "screen=%s started=%d countdown=%d left=%.3f hint=%d tryOn=%d sign=%d",
                GameView::ScreenName(view.CurrentScreen()), view.levelStarted, view.reviveCountdownRunning,
                static_cast<double>(view.reviveTimeLeft), view.text.get() != nullptr, view.m_TryOn.get() != nullptr,
                view.m_Sign.get() != nullptr);
  out.emplace_back(buf);
  return out;
}

// The lines that differ, for a readable failure.
std::string differences(const std::vector<std::string>& kept, const std::vector<std::string>& fresh) {
  std::string d;
  int shownLines = 0;
  for (std::size_t i = 0; i < std::max(kept.size(), fresh.size()) && shownLines < 12; ++i) {
    const std::string k = i < kept.size() ? kept[i] : "(none)";
    const std::string f = i < fresh.size() ? fresh[i] : "(none)";
    if (k == f) continue;
    d += "\n  kept:  " + k + "\n  fresh: " + f;
    ++shownLines;
  }
  return d;
}

class KeptHudTest : public HudTest {
 protected:
  void SetUp() override {
    fullScene = true;
    rf::Sign::Now = [] { return rf::LocalDateTime{2024, 5, 10, 12, 0, 0}; };  // nothing due
  }
  void TearDown() override {
    HudTest::TearDown();
    rf::Sign::ResetClock();
  }
  static ServiceSettings noVideos() {
    ServiceSettings s = quickSettings();
    s.mediation.fillRate = 0;
    return s;
  }
  // The HUD on the start screen half a second in, and half a second after the first touch.
  std::vector<std::vector<std::string>> startAndPlay() {
    std::vector<std::vector<std::string>> seen;
    seconds(0.5f);
    seen.push_back(describeHud(*view));
    touchTower();
    seconds(0.5f);
    seen.push_back(describeHud(*view));
    return seen;
  }
};

TEST_F(KeptHudTest, TheNextLevelsHudShowsWhatAFreshBuildShows) {
  // No videos: no try-on offer at the first touch in either run.
  launch(noVideos());
  GameView* first = view;
  // Leave as much of the HUD changed as a level can: the start screen slid away, the hint gone,
  // another skin worn, texts and fills set, a floating message, the win banner and the game-over
  // screen up, the pause panel and the shop with its dialog open, the rate prompt over all,
  // tweens in flight.
  touchTower();
  seconds(0.5f);
  rf::SkinManager::Instance().skins[3].SetLocked(false);
  view->Skin->getComponent<rf::SkinView>()->Click(3);
  view->UpdateCoins(987);
  view->UpdateScore(4321);
  view->SetProgress(0.25f);
  view->ShowMessage("Perfect!", true);
  view->ShowWin("LEVEL 1 COMPLETE", 12);
  view->ShowOver();
  seconds(3.0f);       // the countdown runs down, the replay button shows
  view->OnOpenExit();  // the switches show sound and vibration on
  ASSERT_EQ(view->CurrentScreen(), Screen::Pause);
  ASSERT_TRUE(view->tglSound->isOn() && view->tglVibration->isOn());
  view->Skin->getComponent<rf::SkinView>()->Show();
  view->Skin->getComponent<rf::SkinView>()->Click(5);  // a locked skin: the purchase dialog
  view->btnPauseRestart->setInteractable(false);
  view->txtPauseSaveNote->setColor({1, 0, 0, 1});
  view->gameObject().getComponent<ui::Canvas>()->setSortOrder(3);
  view->ShowRate();
  frame();
  ASSERT_EQ(view->CurrentScreen(), Screen::RatePrompt);
  view->OnRestart();
  frames(2);
  ASSERT_EQ(view, first) << "the next level took up the same HUD";
  const std::vector<std::vector<std::string>> kept = startAndPlay();

  // A new run of the app on the same save builds its HUD afresh, for the same level.
  app.reset();
  rf::ResetGameState();
  rf::Sign::Now = [] { return rf::LocalDateTime{2024, 5, 10, 12, 0, 0}; };
  launch(noVideos());
  const std::vector<std::vector<std::string>> fresh = startAndPlay();
  ASSERT_EQ(kept.size(), fresh.size());
  for (std::size_t i = 0; i < kept.size(); ++i) {
    SCOPED_TRACE(i == 0 ? "on the start screen" : "in play");
    EXPECT_EQ(kept[i].size(), fresh[i].size());
    EXPECT_TRUE(kept[i] == fresh[i]) << differences(kept[i], fresh[i]);
  }
}

TEST_F(KeptHudTest, NothingALevelSetGoingActsInTheNext) {
  secondRun();
  launch();
  seconds(1.0f);  // a video is ready
  GameView* first = view;
  const glm::vec2 skinAt = view->btnSkin->rect().anchoredPosition();
  const glm::vec2 bestAt = view->txtBestScore->rect().anchoredPosition();
  touchTower();  // the start screen slides away, the try-on offer opens
  ASSERT_EQ(view->CurrentScreen(), Screen::TryOn);
  ASSERT_TRUE(tap(Control::TryOnWatch));  // its reward comes with the video's end, in the next level
  view->UpdateScore(55);                  // a pulse of the score
  view->ShowWin("LEVEL 1 COMPLETE", 3);   // the banner pops in
  view->ShowRate();
  frame();
  auto* rate = view->RatePopup()->getComponent<rf::RateUs>();
  rate->StarClicked(4);  // the store page half a second later
  const int storePages = countLines("openAPPinMarket");
  const int replays = rf::RunStats::replays;

  world().time().timeScale = 1;
  reload();
  ASSERT_EQ(view, first);
  app->run(4.0f);  // the video plays out, its reward is due
  seconds(1.0f);

  EXPECT_EQ(view->btnSkin->rect().anchoredPosition(), skinAt) << "the slide went with its level";
  EXPECT_EQ(view->txtBestScore->rect().anchoredPosition(), bestAt);
  EXPECT_EQ(view->txtScore->transform().localScale(), glm::vec3(1)) << "the pulse went with its level";
  EXPECT_FALSE(shown(view->winBanner));
  EXPECT_EQ(view->winBanner->transform().localScale(), glm::vec3(1));
  EXPECT_EQ(countLines("openAPPinMarket"), storePages) << "the rate prompt's store page went with its level";
  EXPECT_EQ(view->RatePopup(), nullptr);
  EXPECT_EQ(rf::SkinManager::Instance().tryOnSkin, nullptr) << "the last level's offer lends nothing to this one";
  EXPECT_FALSE(shown(view->m_TryOn.get()));
  EXPECT_EQ(world().time().timeScale, 1.0f);

  // The rate prompt comes back from its pool as new: a star leads to the store page again.
  view->ShowRate();
  frame();
  view->RatePopup()->getComponent<rf::RateUs>()->StarClicked(2);
  seconds(1.0f);
  EXPECT_EQ(countLines("openAPPinMarket"), storePages + 1);
  EXPECT_EQ(view->RatePopup(), nullptr);

  // The buttons hear the new level once, not once for each level the HUD has shown.
  ASSERT_EQ(view->CurrentScreen(), Screen::Start);
  ASSERT_TRUE(tap(Control::OpenExit));
  ASSERT_TRUE(tap(Control::PauseRestart));
  EXPECT_EQ(rf::RunStats::replays, replays + 1);
}

}  // namespace
