// GameView's buttons: revive, replay, the restart confirmation and the pause panel, the test bonus, and
// the interstitial step they share with the level end.
#include <string>

#include "engine/core/log.h"
#include "engine/storage/store.h"
#include "game/audio/sound_manager.h"
#include "game/data/player_data.h"
#include "game/data/skin_manager.h"
#include "game/play/game_play.h"
#include "game/play/global.h"
#include "game/play/run_stats.h"
#include "game/services/ads_control.h"
#include "game/services/event_record.h"
#include "game/ui/game_view.h"

namespace rf {

namespace {
void NoQuitHook() { eng::log::info("quit asked; no quit hook is set"); }
}  // namespace

std::function<void()> GameView::quitApplication = NoQuitHook;

void GameView::ResetQuitHook() { quitApplication = NoQuitHook; }

void GameView::InterstitialStep() {
  if (AdsControl* ads = AdsControl::Instance) ads->CountInterstitialEvent();
}

void GameView::OnVideoLife() {
  AdsControl* ads = AdsControl::Instance;
  if (!ads) return;
  // The reward arrives later, maybe in another scene; it revives whichever level is running.
  ads->WatchVideo([] {
    if (GamePlay* gp = GamePlay::Instance) gp->GetLife();
  });
}

void GameView::OnReplay() {
  ++RunStats::replays;
  InterstitialStep();
  Global::canShowSign = true;
  Global::score = 0;
  SkinManager::Instance().tryOnSkin = nullptr;
  world().loadScene("Level");
  if (EventRecord* ev = EventRecord::Instance) {
    const std::string level = std::to_string(PlayerData::Instance().GetCurrentLevel() + 1);
    ev->EventSet("replay", level);
    ev->EventSet("levelfail", level);
  }
}

void GameView::OnOpenRestart() {
  if (RestartTanChuang) {
    RestartTanChuang->transform().setAsLastSibling();
    RestartTanChuang->setActive(true);
  }
  world().time().timeScale = 0;
}

void GameView::OnCloseRestart() {
  if (RestartTanChuang) RestartTanChuang->setActive(false);
  world().time().timeScale = 1;
}

void GameView::OnRestart() {
  ++RunStats::replays;
  InterstitialStep();
  Global::score = 0;
  world().loadScene("Level");
  world().time().timeScale = 1;
}

void GameView::OnOpenExit() {
  if (tglSound) tglSound->setIsOnWithoutNotify(!SoundManager::Instance()->MusicMute());
  if (tglVibration) tglVibration->setIsOnWithoutNotify(Global::VibrationOn());
  if (ExitTanChuang) {
    // Over the floating texts handed out since the HUD was built.
    ExitTanChuang->transform().setAsLastSibling();
    ExitTanChuang->setActive(true);
  }
  world().time().timeScale = 0;
  // A paused game may be left for good from here: what the player has is on disk first, and the
  // panel says so only when it is.
  const bool saved = eng::store().settle();
  if (txtPauseSaveNote) {
    const eng::SaveProblem problem = eng::store().status().problem;
    txtPauseSaveNote->setText(saved                               ? std::string("Your progress is saved.")
                              : problem == eng::SaveProblem::None ? std::string("Your progress is not saved yet.")
                                                                  : eng::describeSaveProblem(problem));
  }
}

void GameView::SetSoundOn(bool on) {
  SoundManager* sound = SoundManager::Instance();
  sound->MusicMute(!on);
  sound->PlayBGM();
}

void GameView::OnCloseExit() {
  if (ExitTanChuang) ExitTanChuang->setActive(false);
  world().time().timeScale = 1;
}

void GameView::OnExit() {
#if defined(__EMSCRIPTEN__)
  // A web page cannot close itself: leaving the game means going back to the start of the
  // level, unpaused, as if it had been opened anew.
  world().loadScene("Level");
  world().time().timeScale = 1;
#else
  if (quitApplication) quitApplication();
#endif
}

void GameView::OnTest() {
  AdsControl* ads = AdsControl::Instance;
  if (!ads) return;
  ads->GetBouns("2.46");
  ads->GiveBonus();
}

}  // namespace rf
