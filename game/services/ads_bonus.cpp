// The host's bonus: the amount floats up on the HUD and coins fly to the bonus target.
#include "game/audio/sound_manager.h"
#include "game/fx/coin_move.h"
#include "game/fx/pool_manager.h"
#include "game/play/game_play.h"
#include "game/services/ads_control.h"
#include "game/ui/game_view.h"

namespace rf {
namespace {
constexpr float kCoinSpacingSeconds = 0.07f;
constexpr int kMinCoins = 15, kMaxCoinsExclusive = 25;
constexpr glm::vec3 kCoinStart{0.0f, 0.5f, -3.5f};  // x is drawn in -0.5..0.5
}  // namespace

void AdsControl::GetBouns(const std::string& text) {
  const std::optional<float> value = ParseBonus(text);
  if (!value) {
    eng::log::info("AdsControl: GetBouns ignored a text that is not a number");
    return;
  }
  GamePlay* play = GamePlay::Instance;
  if (!play || !play->GetGameView() || !play->GetBounsTarget()) {
    eng::log::info("AdsControl: GetBouns outside a play scene; nothing shown");
    return;
  }
  play->GetGameView()->ShowScore(*value);
  const int count = world().random().range(kMinCoins, kMaxCoinsExclusive);
  FlyBonusCoin();  // the first one at once
  for (int i = 1; i < count; ++i)
    world().scheduler().after(
        static_cast<float>(i) * kCoinSpacingSeconds, [this] { FlyBonusCoin(); }, &gameObject());
}

void AdsControl::FlyBonusCoin() {
  GamePlay* play = GamePlay::Instance;
  if (!play || !play->GetBounsTarget()) return;  // the play scene went meanwhile
  const glm::vec3 start{world().random().range(-0.5f, 0.5f), kCoinStart.y, kCoinStart.z};
  const glm::vec3 target = play->GetBounsTarget()->position();
  eng::GameObject* coin = PoolManager::Instance().Get("Coins");
  if (!coin) return;  // the pool manager has logged it
  auto* move = coin->getComponent<CoinMove>();
  if (!move) {
    eng::log::error("AdsControl: the \"Coins\" pool's object has no CoinMove");
    return;
  }
  move->Init(start, target);  // it pays one coin when it arrives
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayAudio2("hit_coin");
}

}  // namespace rf
