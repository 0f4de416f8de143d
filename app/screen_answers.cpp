// Screen answers of the bot, through the HUD's own queries (what is open, where each control is).
#include "app/screen_answers.h"

#include "engine/sdk/sim/simulated_services.h"
#include "engine/ui/ui.h"
#include "game/data/player_data.h"
#include "game/data/skin_manager.h"
#include "game/play/game_play.h"
#include "game/services/ads_control.h"
#include "game/services/consent_ui.h"
#include "game/ui/game_view.h"

namespace app {

std::optional<glm::vec2> ScreenAnswers::next() {
  using Screen = rf::GameView::Screen;
  using Control = rf::GameView::Control;
  startScreen_ = false;
  // A full-screen ad: close it once its close button is offered.
  if (auto* sim = world_.system<eng::sdk::sim::SimulatedServices>()) {
    auto& ads = sim->mediation();
    // A rewarded video pays only when watched to the end: sit through its countdown.
    if (ads.showing() == eng::sdk::sim::SimulatedMediation::Showing::RewardedVideo &&
        ads.countdownText().find_first_of("123456789") != std::string::npos)
      return glm::vec2(-1);
    if (eng::GameObject* close = ads.closeButton()) {
      if (close->activeInHierarchy())
        if (auto* ui = world_.system<eng::ui::UiSystem>()) return ui->pixelCenterOf(*close);
      return glm::vec2(-1);  // wait for it
    }
  }
  // The consent question stands over everything and holds the game until it is answered:
  // yes and no by turns, as different players would.
  if (rf::ConsentUI* consent = rf::ConsentUI::consentUI) {
    eng::GameObject* popup = consent->consentObj.get();
    if (popup && popup->activeInHierarchy()) {
      eng::GameObject* answer = (consents_ % 2 ? consent->noObj : consent->yesObj).get();
      auto* ui = world_.system<eng::ui::UiSystem>();
      if (!answer || !ui || !answer->activeInHierarchy()) return glm::vec2(-1);
      ++consents_;
      return ui->pixelCenterOf(*answer);
    }
  }
  rf::GamePlay* gp = rf::GamePlay::Instance;
  if (!gp || !gp->GetGameView()) return std::nullopt;
  rf::GameView& view = *gp->GetGameView();
  if (world_.scenesLoaded() != lastScene_) {
    lastScene_ = world_.scenesLoaded();
    shoppedThisLevel_ = false;
  }
  rf::PlayerData& pd = rf::PlayerData::Instance();
  const Screen screen = view.CurrentScreen();
  if (screen != Screen::RatePrompt) starTapped_ = false;
  switch (screen) {
    case Screen::Playing:
      return std::nullopt;
    case Screen::Start: {
      startScreen_ = true;
      // Now and then, with 200 coins and a skin still locked, spend them in the shop.
      if (!shoppedThisLevel_ && pd.GetCoins() >= 200 && rf::SkinManager::Instance().RandomLockedSkinId() >= 0 &&
          ++levelStarts_ % 2 == 0) {
        shoppedThisLevel_ = true;
        return view.PixelOf(Control::Skin);
      }
      return std::nullopt;  // the bot's press on the tower starts the level
    }
    case Screen::GameOver:
      if (rf::AdsControl::Instance && rf::AdsControl::Instance->HasVideo())
        if (auto px = view.PixelOf(Control::VideoLife)) return px;
      if (auto px = view.PixelOf(Control::Replay)) return px;
      return glm::vec2(-1);  // the replay button comes after 1.5 s
    case Screen::Shop: {
      rf::SkinManager& sm = rf::SkinManager::Instance();
      if (pd.GetCoins() >= 200 && boughtSkin_ < 0) {
        for (int id = 19; id >= 1; --id)
          if (sm.skins[static_cast<std::size_t>(id)].IsLocked()) {
            boughtSkin_ = id;
            return view.PixelOf(Control::ShopSkin, id);
          }
      }
      boughtSkin_ = -1;
      return view.PixelOf(Control::ShopClose);
    }
    case Screen::ShopConfirm:
      boughtSkin_ = -1;
      return view.PixelOf(Control::ShopBuy);
    case Screen::Pause:
      return view.PixelOf(Control::CloseExit);
    case Screen::RestartConfirm:
      return view.PixelOf(Control::CloseRestart);
    case Screen::TryOn:
      return view.PixelOf(++tryOns_ % 2 ? Control::TryOnWatch : Control::TryOnClose);
    case Screen::SignIn:
      return view.PixelOf(Control::SignDay, -1);
    case Screen::RatePrompt:
      // A star opens the store page after half a second: wait for it instead of closing.
      if (starTapped_) return glm::vec2(-1);
      if (++rates_ % 2) {
        starTapped_ = true;
        return view.PixelOf(Control::RateStar, 4);
      }
      return view.PixelOf(Control::RateClose);
  }
  return std::nullopt;
}

}  // namespace app
