// The host's bonus in a real play scene: the amount floats up on the HUD and 15..24 coins fly
// from the pool to the bonus target, each paying one coin when it arrives; and the
// interstitial counter across the level controller's wins and revive.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/audio.h"
#include "engine/audio/silent/silent_backend.h"
#include "engine/ui/ui.h"
#include "game/data/player_data.h"
#include "game/fx/coin_move.h"
#include "game/play/game_play.h"
#include "game/scenes/game_setup.h"
#include "game/ui/game_view.h"
#include "game/ui/hud_builder.h"
#include "tests/game/services/services_fixture.h"
#include "tests/support/game_fixture.h"

namespace {

using namespace svctest;
using rf::AdsControl;
using rf::GamePlay;

// Runs the real level scene with simulated services around it. Each test calls Start itself, so it
// can pass its own settings, and then moves time on with Step or Seconds.
class BonusScene : public rf::test::GameFixture {
 protected:
  // Filled by the persistent hook during Start and null before it.
  eng::sdk::sim::SimulatedServices* services = nullptr;

  void Start(ServiceSettings s = quickSettings()) {
    rf::ApplyServiceSettings(s);
    rf::PlaySceneHooks hooks;
    // The services go in before the ad object, because creating that object starts the mediation
    // and calls the host at once. The receiver name is what leads the host's later answer to the
    // ad object.
    hooks.persistent = [this, s](World& w) {
      services = &installSimulatedServices(
          w, {.settings = s, .eventsFile = {}, .bonusReceiver = AdsControl::kObjectName, .headless = true});
      rf::CreateAdObject(w);
    };
    hooks.hud = [](World& w, GamePlay& gp) {
      auto* view = rf::BuildHud(w, gp.Data().m_Reward, /*hideUIInGame=*/false).getComponent<rf::GameView>();
      gp.SetGameView(*view);
    };
    // Capturing starts before the scene does, so the lines of the start-up are kept too.
    log::startCapture();
    log::clearCapture();
    StartScene("Level", hooks);
    ASSERT_NE(AdsControl::Instance, nullptr);
  }
  void TearDown() override {
    // The world goes down first, so whatever it logs on the way still falls within the capture.
    GameFixture::TearDown();
    log::stopCapture();
  }
  // Turns seconds into frames at 60 per second. The added half rounds to the nearest frame;
  // without it a product just below a whole number would lose one. 0.9 s gives 54 frames.
  void Seconds(float s) { Step(static_cast<int>(s * 60 + 0.5f)); }
  int Coins() { return rf::PlayerData::Instance().GetCoins(); }
  // Texts under the HUD that read `text`.
  int HudTexts(const std::string& text) {
    std::vector<eng::ui::Text*> texts;
    GamePlay::Instance->GetGameView()->gameObject().getComponentsInChildren(texts);
    int n = 0;
    for (auto* t : texts) n += t->text() == text;
    return n;
  }
};

TEST_F(BonusScene, GetBounsShowsTheAmountAndPaysOneCoinPerArrivingCoin) {
  Start();
  const int before = Coins();
  world->sendMessage(AdsControl::kObjectName, "GetBouns", "2.46");
  Step();
  EXPECT_EQ(HudTexts("+2.46"), 1);
  // 0.5 s is 30 frames and a flight takes about 40, so not even the first coin can have arrived.
  Seconds(0.5f);
  EXPECT_EQ(Coins(), before) << "a coin pays when it arrives, 2/3 s after it leaves";
  Seconds(0.5f);
  const int early = Coins() - before;
  EXPECT_GT(early, 0);
  EXPECT_LT(early, 15) << "the later coins are still on their way";
  Seconds(3);
  const int paid = Coins() - before;
  EXPECT_GE(paid, 15);
  EXPECT_LE(paid, 24);
  // A second wait after all coins are in: the total must hold still, so no coin pays twice.
  Seconds(3);
  EXPECT_EQ(Coins() - before, paid) << "nothing more comes";
}

TEST_F(BonusScene, TheCoinsFlyInGameTime) {
  Start();
  const int before = Coins();
  world->sendMessage(AdsControl::kObjectName, "GetBouns", "1");
  Step();
  // Stops game time while frames go on. Coins moved by frame count or real time would arrive
  // during the 5 s.
  world->time().timeScale = 0;
  Seconds(5);
  EXPECT_EQ(Coins(), before) << "frozen game time: the coins wait";
  world->time().timeScale = 1;
  Seconds(4);
  EXPECT_GE(Coins() - before, 15);
}

TEST_F(BonusScene, ATextThatIsNotAFiniteNumberShowsNothingAndFliesNoCoin) {
  Start();
  const int before = Coins();
  for (const char* text : {"abc", "nan", "inf", "1e999", "", "2,46"}) {
    world->sendMessage(AdsControl::kObjectName, "GetBouns", text);
    Step();
    Seconds(2);
    EXPECT_EQ(Coins(), before) << '"' << text << '"';
  }
  std::vector<eng::ui::Text*> texts;
  GamePlay::Instance->GetGameView()->gameObject().getComponentsInChildren(texts);
  // Searching backwards from position 0 can match only at the start, so this finds texts that
  // begin with "+", the form in which an amount is shown.
  for (auto* t : texts) EXPECT_NE(t->text().rfind("+", 0), 0u) << "shown: " << t->text();
}

TEST_F(BonusScene, TheHostsAnswerToGiveBonusBecomesCoins) {
  Start();
  const int before = Coins();
  AdsControl::Instance->GiveBonus();
  // 1.4 s lies between the host's answer at 1 s and the first arrival at about 1.67 s.
  Seconds(1.4f);
  EXPECT_EQ(Coins(), before) << "the host answers after 1 s, the coins take 2/3 s";
  Seconds(4);
  EXPECT_GE(Coins() - before, 15);
  EXPECT_LE(Coins() - before, 24);
  EXPECT_EQ(services->host().calls().back(), "eventReward()");
}

TEST_F(BonusScene, EveryCoinWhoseFlightStartedIsPaidWhenTheSceneUnloadsUnderIt) {
  // Each flight starts with a "hit_coin"; the win's next scene loads while coins are in the air.
  Start();
  // The silent backend counts sounds by name, and that count stands in for the number of flights
  // started.
  auto* silent = dynamic_cast<eng::SilentBackend*>(&eng::audio());
  ASSERT_NE(silent, nullptr);
  const int before = Coins();
  const int flightsBefore = silent->count("hit_coin");
  world->sendMessage(AdsControl::kObjectName, "GetBouns", "3");
  Seconds(0.9f);
  // Without this the test could pass for nothing: more flights must have started than coins been
  // paid when the scene goes.
  ASSERT_GT(silent->count("hit_coin") - flightsBefore, Coins() - before) << "coins are in the air at the load";
  GamePlay::Instance->GameWin(false);
  Seconds(3);
  // Coins in the air are paid, coins that had not yet left are not, so payment and flights match
  // exactly.
  EXPECT_EQ(Coins() - before, silent->count("hit_coin") - flightsBefore);
}

TEST_F(BonusScene, WinsReviveAndTheRewardSceneStepTheCounterAsTheyShould) {
  Start();
  AdsControl* ads = AdsControl::Instance;
  EventTape tape(services->mediation());
  Seconds(1);  // the first interstitial has loaded
  auto shows = [&] { return static_cast<int>(std::count(tape.seen.begin(), tape.seen.end(), "is.opened")); };
  std::vector<int> shown;
  for (int win = 1; win <= 4; ++win) {
    GamePlay::Instance->GameWin(false);  // the next normal level: counted
    Step();
    shown.push_back(shows());
  }
  // The counter runs from -1 through 0, 1 and 2, then the fourth win shows the ad and leaves 0.
  EXPECT_EQ(shown, (std::vector<int>{0, 0, 0, 1})) << "the fourth counted win shows the first interstitial";
  EXPECT_EQ(ads->replayInterstitialRecord, 0);
  Seconds(3);                         // it closes itself and the next one loads
  GamePlay::Instance->GameWin(true);  // to the reward scene: not counted
  Step();
  EXPECT_EQ(world->activeScene(), "Reward");
  EXPECT_EQ(ads->replayInterstitialRecord, 0);
  // The win that leaves the reward scene is counted again, to 1, and the next one makes 2.
  GamePlay::Instance->GameWin(false);
  Step();
  GamePlay::Instance->GameWin(false);
  Step();
  EXPECT_EQ(ads->replayInterstitialRecord, 2);
  GamePlay::Instance->GetLife();  // a revive
  EXPECT_EQ(ads->replayInterstitialRecord, 0);
  GamePlay::Instance->GameWin(false);
  Step();
  GamePlay::Instance->GameWin(false);
  Step();
  // The two wins after the revive give 1 and 2. Without the revive's reset the counter would have
  // stood at 2 and the first of them would have shown an ad.
  EXPECT_EQ(shows(), 1) << "after the revive the count starts again";
  EXPECT_EQ(AdsControl::Instance, ads) << "one ad object through every load";
}

}  // namespace
