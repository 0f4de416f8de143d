// GameView: start-up, the HUD texts, floating scores and hints, the first touch and the
// game-over screen with its revive countdown.
#include "game/ui/game_view.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/tween/tween.h"
#include "game/data/player_data.h"
#include "game/data/skin_manager.h"
#include "game/fx/hint_ani.h"
#include "game/fx/pool_manager.h"
#include "game/fx/score_ani.h"
#include "game/play/game_play.h"
#include "game/play/global.h"
#include "game/ui/skin_view.h"
#include "game/ui/touch_link.h"

namespace rf {

namespace ui = eng::ui;

namespace {

// The shortest decimal text that reads back as the same float, never in exponent form:
// 2 -> "2", 20 -> "20", 2.46 -> "2.46".
std::string shortestDecimal(float v) {
  char buf[64];
  // Tries the fewest decimals first and stops at the first text that parses back to v: 2.46 gives
  // "2", then "2.5", then "2.46", which matches.
  for (int decimals = 0; decimals <= 12; ++decimals) {
    std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(v));
    if (std::strtof(buf, nullptr) == v) return buf;
  }
  std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
  return buf;
}

// Null is allowed, so callers need not check optional parts of the HUD. A GameObject pointer picks
// this overload over the template below, which switches the whole object a component sits on.
void setShown(eng::GameObject* o, bool shown) {
  if (o) o->setActive(shown);
}
template <class T>
void setShown(T* c, bool shown) {
  if (c) c->gameObject().setActive(shown);
}

// An element with everything under it, in canvas units.
ui::Rect treeBounds(ui::UiRect& r) {
  // Starts from the element's own rectangle and widens it by each child's bounds, recursively. A
  // child without a UiRect is skipped along with everything under it.
  ui::Rect b = r.canvasRect();
  for (eng::Transform* c : r.transform().children())
    if (auto* cr = c->gameObject().getComponent<ui::UiRect>()) {
      const ui::Rect cb = treeBounds(*cr);
      b = {glm::min(b.min, cb.min), glm::max(b.max, cb.max)};
    }
  return b;
}

// Slides a UI element along x by `dx` canvas units, or further when that would leave part of it
// on the window (a canvas wider than the reference, or an element the safe area moved in).
void slideX(ui::UiRect* r, float dx, float seconds) {
  if (!r) return;
  const ui::Rect at = treeBounds(*r);
  const ui::Rect window = r->canvasBounds();
  // Rightward, the left edge must reach the window's right edge; leftward, the right edge must
  // reach the left one. With dx 300, a window ending at 1200 and an element starting at 850, the
  // slide becomes 350.
  dx = dx > 0 ? std::max(dx, window.max.x - at.min.x) : std::min(dx, window.min.x - at.max.x);
  const glm::vec2 from = r->anchoredPosition();
  eng::tween::value(r->gameObject(), from, from + glm::vec2(dx, 0), seconds,
                    [r](const glm::vec2& p) { r->setAnchoredPosition(p); });
}

}  // namespace

// The level's own data decides once a level is handed over; until then the scene's flag does.
bool GameView::IsReward() const { return level ? level->Data().m_Reward : rewardLevel; }

void GameView::start() {
  if (testBtn) testBtn->onClick.add([this] { OnTest(); });
  setShown(over, false);
  setShown(Skin, false);
  setShown(winBanner, false);
  if (btnSkin)
    btnSkin->onClick.add([this] {
      if (Skin)
        if (auto* view = Skin->getComponent<SkinView>()) view->Show();
    });
  if (btnVideoLife) btnVideoLife->onClick.add([this] { OnVideoLife(); });
  if (btnVideoLifeStatic) btnVideoLifeStatic->onClick.add([this] { OnVideoLife(); });
  if (btnReplay) btnReplay->onClick.add([this] { OnReplay(); });
  // A reward level stops here: the exit, restart and switch handlers, the first-touch action and
  // the best score are set up for ordinary levels only.
  if (IsReward()) return;

  if (btnExit) btnExit->onClick.add([this] { OnExit(); });
  if (btnCloseExit) btnCloseExit->onClick.add([this] { OnCloseExit(); });
  if (btnOpenExit) btnOpenExit->onClick.add([this] { OnOpenExit(); });
  if (btnRestart) btnRestart->onClick.add([this] { OnRestart(); });
  if (btnCloseRestart) btnCloseRestart->onClick.add([this] { OnCloseRestart(); });
  if (btnOpenRestart) btnOpenRestart->onClick.add([this] { OnOpenRestart(); });
  if (btnPauseRestart) btnPauseRestart->onClick.add([this] { OnRestart(); });
  if (tglSound) tglSound->onValueChanged.add([](bool on) { SetSoundOn(on); });
  if (tglVibration) tglVibration->onValueChanged.add([](bool on) { Global::SetVibrationOn(on); });
  setShown(btnOpenRestart, false);
  // The first touch is what starts the level, since HideBtnSkin also calls StartGame.
  touch::SetFirstTouchAction([this] { HideBtnSkin(); });
  if (txtBestScore) txtBestScore->setText("Best Score: " + std::to_string(PlayerData::Instance().GetBestScore()));
  // OnReplay sets this flag before it loads the scene; OnRestart leaves it alone.
  if (Global::canShowSign)
    if (eng::GameObject* sign = m_Sign.get()) sign->setActive(true);
}

// Keeps plain pointers because the handles do not last: HideBtnSkin resets `text`. onReuse
// rebuilds the handles from these.
void GameView::onPooled() {
  builtHint_ = text.get();
  builtTryOn_ = m_TryOn.get();
  builtSign_ = m_Sign.get();
}

void GameView::onReuse() {
  text = builtHint_;
  m_TryOn = builtTryOn_;
  m_Sign = builtSign_;
  reviveCountdownRunning = false;
  reviveTimeLeft = kReviveTimeBuilt;
  // Lets HideBtnSkin run again for the new level.
  levelStarted = false;
}

void GameView::Init(int coins, int score, int currentLevel, int nextLevel, bool showInfo) {
  if (txtCoins) txtCoins->setText(std::to_string(coins));
  if (txtScore) txtScore->setText(std::to_string(score));
  if (imgProgress) imgProgress->setFillAmount(0);
  // Levels count from 0 inside and from 1 on screen: level 0 reads "1".
  if (txtCurrentLevel) txtCurrentLevel->setText(std::to_string(currentLevel + 1));
  if (txtNextLevel) txtNextLevel->setText(std::to_string(nextLevel + 1));
  setShown(Info, showInfo);
}

void GameView::UpdateScore(int score) {
  if (!txtScore) return;
  txtScore->setText(std::to_string(score));
  eng::Transform& t = txtScore->transform();
  // Scores can come faster than the 0.4 second pulse lasts; without this, the old and new tweens
  // would both drive the scale.
  eng::tween::cancelAll(t.gameObject());
  eng::tween::scaleTo(t, 1.2f, 0.2f).onComplete([&t] { eng::tween::scaleTo(t, 1.0f, 0.2f); });
}

void GameView::UpdateCoins(int coins) {
  if (txtCoins) txtCoins->setText(std::to_string(coins));
}

void GameView::SetProgress(float remaining) {
  // Takes the share still left, so the bar fills as it falls: 0.25 remaining shows 0.75.
  if (imgProgress) imgProgress->setFillAmount(1.0f - remaining);
}

void GameView::ShowScore(float value) {
  if (hideUIInGame) return;
  eng::GameObject* o = PoolManager::Instance().Get("Score");
  if (!o) return;
  o->transform().setParent(&transform(), false);
  o->transform().setAsLastSibling();
  auto* r = o->getComponent<ui::UiRect>();
  if (r && spawnPoint)
    if (auto* at = spawnPoint->gameObject().getComponent<ui::UiRect>()) {
      // Anchors and pivot are copied before the position, because an anchored position means the
      // same place only under the same anchors and pivot.
      r->setAnchors(at->anchorMin(), at->anchorMax());
      r->setPivot(at->pivot());
      r->setAnchoredPosition(at->anchoredPosition());
    }
  if (eng::Transform* label = o->transform().find("Score"))
    if (auto* t = label->gameObject().getComponent<ui::Text>()) t->setText("+" + shortestDecimal(value));
  if (auto* ani = o->getComponent<ScoreAni>()) ani->Init(txtScore ? &txtScore->transform() : nullptr);
}

void GameView::ShowMessage(const std::string& message, bool force) {
  // `force` lets a message through even while the in-game HUD is hidden.
  if (hideUIInGame && !force) return;
  eng::GameObject* o = PoolManager::Instance().Get("Message");
  if (!o) return;
  o->transform().setParent(&transform(), false);
  o->transform().setAsLastSibling();
  // The object comes from a pool, so its scale and active state are set afresh before Init.
  o->transform().setLocalScale({1, 1, 1});
  o->setActive(true);
  if (auto* ani = o->getComponent<HintAni>()) ani->Init(message);
}

void GameView::HideBtnSkin() {
  // Runs once per level: further calls do nothing until onReuse clears the flag.
  if (levelStarted) return;
  if (PlayerData::Instance().GetOpenAppCount() != 1)
    if (eng::GameObject* tryOn = m_TryOn.get()) tryOn->setActive(true);
  levelStarted = true;
  if (btnSkin) slideX(&btnSkin->rect(), 300, 0.3f);
  if (txtBestScore) slideX(&txtBestScore->rect(), -1080, 0.5f);
  setShown(btnOpenRestart, true);
  // Hidden, not destroyed: the HUD is the next level's too.
  if (eng::GameObject* hint = text.get()) hint->setActive(false);
  // Only the handle is dropped; builtHint_ still points to the object for the next level.
  text.reset();
  if (GamePlay* gp = level.get()) gp->StartGame();
  if (hideUIInGame) {
    // Undoes the showing of the restart button above, and takes the level info, coins and score
    // away for the run.
    setShown(btnOpenRestart, false);
    setShown(Info, false);
    setShown(txtCoins, false);
    setShown(txtScore, false);
  }
}

void GameView::ShowOver() {
  // Starts the countdown that update() then runs down.
  reviveTimeLeft = kReviveSeconds;
  reviveCountdownRunning = true;
  if (over) over->transform().setAsLastSibling();  // over the floating texts
  setShown(over, true);
  if (imgTimer) imgTimer->setFillAmount(1);
  SkinManager& sm = SkinManager::Instance();
  // A skin being tried on takes precedence over the current one. With neither, the id is -1, which
  // matches no index, so each ball found is hidden.
  const SkinRecord* shown = sm.tryOnSkin ? sm.tryOnSkin : sm.currentSkin;
  const int shownId = shown ? shown->GetId() : -1;
  if (over)
    for (int i = 0; i < static_cast<int>(sm.skins.size()); ++i)
      if (eng::Transform* ball = over->transform().find("Move/Ball" + std::to_string(i)))
        ball->gameObject().setActive(i == shownId);
  // Opens on the offer alone; update() brings in the replay button and later swaps the offer for
  // the summary.
  setShown(btnVideoLife, true);
  setShown(overSummary, false);
  setShown(btnReplay, false);
}

void GameView::HideOver() { setShown(over, false); }

void GameView::ShowWin(std::string_view title, int coins) {
  if (!winBanner) return;
  if (txtWinTitle) txtWinTitle->setText(title);
  SetWinCoins(coins);
  winBanner->transform().setAsLastSibling();
  winBanner->setActive(true);
  eng::Transform& t = winBanner->transform();
  // A banner shown again drops its running tween first, so the pop restarts cleanly from 0.3.
  eng::tween::cancelAll(*winBanner);
  t.setLocalScale(glm::vec3(0.3f));
  eng::tween::scaleTo(t, 1.0f, 0.35f).ease(eng::Ease::OutBack);
}

void GameView::SetWinCoins(int coins) {
  if (!txtWinCoins) return;
  char amount[16];
  // Sixteen bytes hold any 32-bit value: the plus, a minus, ten digits and the terminator take 13.
  // A negative result from snprintf becomes an empty text.
  const int n = std::snprintf(amount, sizeof amount, "+%d", coins);
  txtWinCoins->setText(std::string_view(amount, static_cast<std::size_t>(std::max(n, 0))));
}

bool GameView::WinShowing() const { return winBanner && winBanner->activeInHierarchy(); }

void GameView::update(float dt) {
  if (!reviveCountdownRunning) return;
  reviveTimeLeft -= dt;
  // The fill is the share of time left: 3 of 6 seconds gives 0.5.
  if (imgTimer) imgTimer->setFillAmount(reviveTimeLeft / kReviveSeconds);
  if (reviveTimeLeft <= 0) {
    // Clearing the flag makes this branch run once per countdown, as update() returns early
    // afterwards.
    reviveCountdownRunning = false;
    setShown(btnVideoLife, false);
    if (txtOverScore) txtOverScore->setText(std::to_string(Global::score));
    setShown(overSummary, true);
  } else if (reviveTimeLeft <= kReplayShownAt) {
    // With 6 seconds on the clock, this begins 1.5 seconds after ShowOver and repeats each frame
    // until time runs out.
    setShown(btnReplay, true);
  }
}

void GameView::ShowRate() {
  if (IsReward()) return;
  // `RateUs` is a template name, and each call makes a new popup under the HUD, moved last among
  // its siblings.
  eng::GameObject* popup = world().instantiate(RateUs, &transform());
  if (popup) popup->transform().setAsLastSibling();
}

void GameView::ShowSkin() { setShown(Skin, true); }

}  // namespace rf
