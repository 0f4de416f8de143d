// The level controller: start-up order, scoring and combos, the rise of the tower and the ends
// of a level.
#include "game/play/game_play.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "engine/physics/physics.h"
#include "engine/render/background.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/render_settings.h"
#include "engine/shake/shake.h"
#include "engine/storage/store.h"
#include "game/audio/sound_manager.h"
#include "game/ball/ball_controller.h"
#include "game/ball/ball_shadow.h"
#include "game/ball/touch_rotate.h"
#include "game/data/player_data.h"
#include "game/data/prefs_util.h"
#include "game/data/skin_catalog.h"
#include "game/data/skin_manager.h"
#include "game/fx/coin_move.h"
#include "game/fx/pool_manager.h"
#include "game/fx/stand_out.h"
#include "game/play/global.h"
#include "game/play/run_stats.h"
#include "game/services/ads_control.h"
#include "game/services/event_record.h"
#include "game/tower/ambient_color_set.h"
#include "game/tower/color_set_library.h"
#include "game/tower/last_platform_obj.h"
#include "game/tower/platform_decorator.h"
#include "game/tower/platform_obj.h"
#include "game/ui/game_view.h"

namespace rf {
namespace {
constexpr std::size_t kCollidersComingAndGoing = 128;
}  // namespace

GamePlay::GamePlay(PlaySceneData d) : tier(d.tier), data_(std::move(d)) {}

GamePlay::~GamePlay() = default;

void GamePlay::SetGameView(GameView& view) {
  m_GameView = &view;
  view.level = this;
}

eng::Transform* GamePlay::GetCoinTarget() const { return m_GameView ? m_GameView->CoinTarget : nullptr; }
eng::Transform* GamePlay::GetBounsTarget() const { return m_GameView ? m_GameView->BounsTarget : nullptr; }

void GamePlay::onCreate() {
  Instance = this;
  world().time().targetFrameRate = 60;
  const AmbientColorSet& theme = ColorSetLibrary::Instance().GetTheme(SkinManager::Instance().currentSkin->GetId());
  CurrentBgAndColor = &theme;
  ApplyLightAndBackground(theme);
}

void GamePlay::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

void GamePlay::ApplyLightAndBackground(const AmbientColorSet& theme) {
  if (auto* rs = eng::RenderSettings::find(world())) rs->ambientColor = theme.ambientColorSet;
  if (data_.directional_Light)
    if (auto* l = data_.directional_Light->getComponent<eng::DirectionalLight>()) l->color = theme.lightColorSet;
  if (data_.sr)
    if (auto* bg = data_.sr->getComponent<eng::Background>()) {
      bg->top = theme.bg.top;
      bg->bottom = theme.bg.bottom;
    }
}

void GamePlay::ApplyTheme(int id) {
  const AmbientColorSet& theme = ColorSetLibrary::Instance().GetTheme(id);
  CurrentBgAndColor = &theme;
  ApplyLightAndBackground(theme);
  if (lastPlatform) lastPlatform->SetColor();
  for (PlatformObj* r : m_tierList) r->SetColor();
}

void GamePlay::start() {
  PoolManager::Instance().ResetAll();
  SoundManager::Instance()->PlayBGM("music");
  SkinManager::Instance().tryOnSkin = nullptr;
  PlayerData& pd = PlayerData::Instance();
  const int level = pd.GetCurrentLevel();
  // The splats of the ring under the ball (two balls on a reward level), freed on each pass.
  PintaiLizi.reserve(kSplatsHeld);
  if (data_.m_Reward) {
    BuildRewardLevel();
    SpawnRewardLevelPlayers();
  } else {
    // A cage opened but its reward level was never won (a replay came between): the skin is
    // the player's already; cage the next one instead of counting this one's locks below zero.
    SkinManager& skins = SkinManager::Instance();
    if (skins.unlockTarget && !skins.unlockTarget->IsLocked() && skins.unlockTarget->GetLockNum() <= 0) {
      eng::log::info("skin " + std::to_string(skins.unlockTarget->GetId()) + " is already free; caging the next one");
      skins.PickUnlockTarget();
    }
    BuildNormalLevel();
    SpawnNormalLevelPlayer();
    if (level == 5 && PrefsUtil::GetInt("RateTips", 0) == 0) {
      if (m_GameView) m_GameView->ShowRate();
      PrefsUtil::SetInt("RateTips", 1);
    }
  }
  if (m_GameView) m_GameView->Init(pd.GetCoins(), 0, level, level + 1, true);
  coinsAtStart_ = pd.GetCoins();
  riseTarget = transform().position();
  if (m_GameView) m_GameView->UpdateScore(Global::score);
  // The rings' decorations come and go while the level runs, a couple of rings' worth at once:
  // room for them on top of the tower as built.
  if (auto* physics = world().system<eng::PhysicsWorld>())
    physics->reserveColliders(physics->colliderCount() + kCollidersComingAndGoing);
}

// The rise moves every ring collider; stepping it with the physics keeps each move small
// enough that a slow device's long frame cannot lift a ring through the ball.
void GamePlay::fixedUpdate(float dt) {
  if (!isRising) return;
  riseProgress += 8.0f * dt;
  const float t = std::clamp(riseProgress, 0.0f, 1.0f);
  transform().setPosition(riseStart + (riseTarget - riseStart) * t);
  if (riseProgress >= 1.0f) isRising = false;
}

void GamePlay::SpawnNormalLevelPlayer() {
  if (ballController) {
    world().destroy(&ballController->gameObject());
    ballController = nullptr;
  }
  SkinManager& sm = SkinManager::Instance();
  SkinRecord* skin = sm.tryOnSkin ? sm.tryOnSkin : sm.currentSkin;
  const int id = skin ? skin->GetId() : 0;
  if (id < 0 || id >= static_cast<int>(data_.balls.size())) {
    eng::log::error("no ball template for skin " + std::to_string(id));
    return;
  }
  eng::GameObject* ball = world().instantiate(data_.balls[static_cast<std::size_t>(id)]);
  if (!ball) return;
  ball->transform().setPosition({0, 1.99f, -1.286f});
  ballController = ball->getComponent<BallController>();
  if (!ballController) return;
  if (TouchRotate::Instance) TouchRotate::Instance->Ball = &ball->transform();
  splatEffectName = ballController->effectName;
  // A skin bought in the shop brings its own splats: ready them with its ball, not at its
  // first bounce in play.
  PoolManager::Instance().Prepare(world(), splatEffectName);
  ApplyTheme(ballController->colorId);
  if (EventRecord::Instance) EventRecord::Instance->EventSet("EnterGameCheck", "CreatePlayer");
}

void GamePlay::StartGame() {
  const std::string level = std::to_string(PlayerData::Instance().GetCurrentLevel() + 1);
  if (EventRecord::Instance) {
    EventRecord::Instance->EventSet("levelstart", level);
    EventRecord::Instance->EventSet("EnterGameCheck", "StartGame");
    EventRecord::Instance->firstEnterGame = false;
  }
}

void GamePlay::GetPa(glm::vec3 point) {
  SpawnSplat(point, splatEffectName);
  if (data_.m_Reward && secondBallBody) {
    const glm::vec3 p = secondBallBody->position();
    SpawnSplat({p.x, point.y, p.z}, secondSplatEffectName);
  }
}

void GamePlay::SpawnSplat(glm::vec3 position, const std::string& name) {
  eng::GameObject* splat = PoolManager::Instance().Get(name);
  if (!splat) return;
  splat->setActive(true);
  splat->transform().setParent(data_.rotateTransform, true);
  splat->transform().setPosition({position.x, position.y + BallShadow::shadowTempPos.y, position.z});
  splat->transform().setEulerAngles({0, static_cast<float>(world().random().range(0, 360)), 0});
  // Splats the pool took back for newer ones are gone; past the bound the oldest goes back.
  std::erase_if(PintaiLizi, [](const eng::Ref<eng::GameObject>& s) { return !s; });
  // Measured in the tower's frame: a splat stays where it was painted as the tower turns.
  const glm::vec3 spot = splat->transform().localPosition();
  auto onSpot = [&](const eng::Ref<eng::GameObject>& s) {
    return s && s.get() != splat && glm::distance(s->transform().localPosition(), spot) < kSplatSpot;
  };
  if (std::count_if(PintaiLizi.begin(), PintaiLizi.end(), onSpot) >= static_cast<std::ptrdiff_t>(kSplatsPerSpot)) {
    const auto oldest = std::find_if(PintaiLizi.begin(), PintaiLizi.end(), onSpot);
    PoolManager::Instance().Release(oldest->get());
    PintaiLizi.erase(oldest);
  }
  if (PintaiLizi.size() >= kSplatsHeld) {
    if (eng::GameObject* oldest = PintaiLizi.front().get()) PoolManager::Instance().Release(oldest);
    PintaiLizi.erase(PintaiLizi.begin());
  }
  PintaiLizi.emplace_back(splat);
}

void GamePlay::NormalUp() {
  Global::score += 1;
  if (m_GameView) m_GameView->ShowMessage("+1", false);
  if (m_GameView) m_GameView->UpdateScore(Global::score);
  PlayerData& pd = PlayerData::Instance();
  if (pd.GetBestScore() < Global::score) pd.SetBestScore(Global::score);
  PassTier();
  perfectCombo = 0;
  if (!m_tierList.empty()) m_tierList.back()->SetPian(true);
}

void GamePlay::PerfectUp() {
  Global::score += 2;
  PlayerData& pd = PlayerData::Instance();
  if (pd.GetBestScore() < Global::score) pd.SetBestScore(Global::score);
  if (m_GameView) {
    m_GameView->ShowMessage("PERFECT", true);
    m_GameView->ShowScore(2);
    m_GameView->UpdateScore(Global::score);
  }
  if (eng::GameObject* fx = PoolManager::Instance().Get("Partical_Ring")) {
    fx->setActive(true);
    fx->transform().setPosition({0, 0, 0});
    eng::Ref<eng::GameObject> ref(fx);
    world().scheduler().after(
        effectReturnDelay,
        [ref] {
          if (eng::GameObject* o = ref.get()) PoolManager::Instance().Release(o);
        },
        &gameObject());
  }
  perfectCombo += 1;
  const std::size_t standing = m_tierList.size();
  if (perfectCombo >= 3) {
    perfectCombo = 0;
    // Too few rings standing for the combo: it is a bonus, the pass goes on without it.
    const std::size_t need = data_.m_Reward ? 11 : 7, turns = data_.m_Reward ? 10 : 6;
    if (standing >= need) {
      for (std::size_t i = 0; i < turns; ++i) m_tierList[standing - 1 - i]->Turn();
      // The turning ring above no longer hides its top.
      m_tierList[standing - 1 - turns]->standsWhole = true;
      RefreshRingFaces(standing - 1 - turns);
    }
  } else if (standing >= 2) {
    m_tierList[standing - 2]->SetPian(true);
  }
  PassTier();
}

void GamePlay::PassTier() {
  riseProgress = 0;
  isRising = true;
  riseStart = transform().position();
  riseTarget += tierStep;
  std::size_t changedFrom = m_tierList.size() >= 3 ? m_tierList.size() - 3 : 0;  // the new top and the ring under it
  if (!m_tierList.empty()) {
    for (auto& s : PintaiLizi)
      if (eng::GameObject* o = s.get()) PoolManager::Instance().Release(o);
    PintaiLizi.clear();
    if (eng::GameObject* fx = PoolManager::Instance().Get("Huan")) {
      fx->setActive(true);
      fx->transform().setPosition({0, 0, 0});
    }
    // The ring just broken leaves the list. A fast fall can break a ring below the top one;
    // then that ring goes, not the top, so the list never holds a ring that is gone.
    // Looked for from the top, where it is: a tall tower's depths are not read.
    auto broken = std::find_if(m_tierList.rbegin(), m_tierList.rend(),
                               [](PlatformObj* p) { return p->gameObject().destroying(); });
    if (broken != m_tierList.rend()) {
      const auto at = std::prev(broken.base());
      // The ring under it is no longer covered close above.
      if (at != m_tierList.begin()) (*(at - 1))->standsWhole = true;
      changedFrom = static_cast<std::size_t>(at - m_tierList.begin());
      changedFrom = changedFrom > 0 ? changedFrom - 1 : 0;
      m_tierList.erase(at);
    } else {
      PlatformObj* top = m_tierList.back();
      m_tierList.pop_back();
      world().destroy(&top->gameObject());
    }
    if (auto* shaker = world().findComponent<eng::CameraShaker>()) shaker->shakeOnce(2, 2, 0, 0.8f);
  }
  if (m_tierList.empty()) {
    if (data_.m_Reward || !SkinManager::Instance().unlockTarget) StartWinSequence();
    transform().setLocalRotation({1, 0, 0, 0});
    if (lastPlatform) lastPlatform->Show();
  } else {
    RefreshRingFaces(std::min(changedFrom, m_tierList.size() - 1));
    m_tierList.back()->Spawn(*m_Spawn);
  }
  if (m_GameView && tier > 0) m_GameView->SetProgress(static_cast<float>(m_tierList.size()) / static_cast<float>(tier));
  if (!data_.m_Reward && m_tierList.size() <= 6) {
    for (std::size_t i = m_tierList.size(); i-- > 0;) m_tierList[i]->Turn();
  } else if (EventRecord::Instance && !EventRecord::Instance->firstHit) {
    EventRecord::Instance->firstHit = true;
    EventRecord::Instance->EventSet("EnterGameCheck", "FirstHitPlatform");
  }
}

void GamePlay::RefreshRingFaces(std::size_t from) {
  bool aboveChanged = false;
  for (std::size_t i = m_tierList.size(); i-- > 0;) {
    if (i < from && !aboveChanged) break;
    PlatformObj& ring = *m_tierList[i];
    RingFaces f = RingFaces::UnderDeep;
    if (i + 1 == m_tierList.size() || ring.turn || ring.standsWhole)
      f = RingFaces::Standing;
    else if (m_tierList[i + 1]->faces == RingFaces::Standing)
      f = RingFaces::UnderTop;
    f = std::max(f, ring.faces);  // a ring that showed more never shows less
    aboveChanged = f != ring.faces;
    if (aboveChanged) ring.ShowFaces(f);
  }
}

void GamePlay::StartWinSequence() {
  if (winStarted_) return;
  winStarted_ = true;
  ShowWinMoment();
  SoundManager::Instance()->PlayAudio2("Win");
  if (!data_.Partical_win.empty()) world().instantiate(data_.Partical_win);
  if (PlayerData::Instance().GetCurrentLevel() % 3 == 0 && !data_.m_Reward && AdsControl::Instance)
    AdsControl::Instance->GiveBonus();
  RecordWin();
  world().scheduler().after(
      2.5f, [this] { GameWin(false); }, &gameObject());
}

void GamePlay::RecordWin() {
  if (winRecorded_) return;
  winRecorded_ = true;
  Global::canShowSign = true;
  Global::levelNum += 1;
  PlayerData& pd = PlayerData::Instance();
  SkinManager& sm = SkinManager::Instance();
  EventRecord* ev = EventRecord::Instance;
  if (!data_.m_Reward) {
    if (ev) ev->EventSet("levelfinish", std::to_string(pd.GetCurrentLevel() + 1));
    pd.SetCurrentLevel(pd.GetCurrentLevel() + 1);
    if (ev && !ev->firstWin) {
      ev->firstWin = true;
      ev->EventSet("EnterGameCheck", "FirstWin");
    }
  } else if (sm.unlockTarget && !sm.unlockTarget->IsLocked()) {
    const int id = sm.unlockTarget->GetId();
    if (ev) ev->EventSet("unlockSkin", std::to_string(id));
    sm.SelectSkin(id);
    sm.PickUnlockTarget();
  }
  // A won level is lasting before anyone hears of it, or they hear that it is not. A plain
  // commit, as the store's own each second: this is still a frame of play, and the journal is
  // tidied when the next scene loads.
  const bool saved = eng::store().commit();
  LevelResult r;
  r.saved = saved;
  r.level = pd.GetCurrentLevel();  // 1-based: a normal win has advanced it already
  r.reward = data_.m_Reward;
  r.score = Global::score;
  r.deaths = RunStats::deathsThisLevel;
  if (data_.m_Reward)
    ++RunStats::rewardLevels;
  else
    ++RunStats::levelsWon;
  RunStats::deathsThisLevel = 0;
  if (RunStats::onLevelEnd) RunStats::onLevelEnd(r);
}

void GamePlay::GameWin(bool toReward) {
  RecordWin();
  eng::store().settle();  // with the coins that landed while the win showed
  if (toReward) {
    world().loadScene("Reward");
    return;
  }
  if (AdsControl* ads = AdsControl::Instance) ads->CountInterstitialEvent();
  world().loadScene("Level");
}

void GamePlay::ShowWinMoment() {
  if (winMomentShown_) return;
  winMomentShown_ = true;
  PlayerData& pd = PlayerData::Instance();
  // Made on the stack: the win comes while the level still runs, where nothing may allocate.
  char title[40] = "BONUS COMPLETE";
  if (!data_.m_Reward) std::snprintf(title, sizeof title, "LEVEL %d COMPLETE", pd.GetCurrentLevel() + 1);
  if (m_GameView) m_GameView->ShowWin(title, std::max(0, pd.GetCoins() - coinsAtStart_));
}

// The ball bursts into pieces of its colour and leaves a splash where it was.
void GamePlay::BreakBall() {
  const glm::vec3 at = ballController->transform().position();
  if (eng::GameObject* fx = PoolManager::Instance().Get("Ball_burst")) {
    SkinManager& sm = SkinManager::Instance();
    const SkinRecord* skin = sm.tryOnSkin ? sm.tryOnSkin : sm.currentSkin;
    if (auto* e = fx->getComponent<eng::ParticleEmitter>())
      if (const SkinDef* def = SkinCatalog::Instance().find(skin ? skin->GetId() : 0)) {
        // Pieces of the ball's colour, as far as the sky they fly into lets them read.
        glm::vec4 piece = def->color;
        const eng::Camera* cam = eng::Camera::main(world());
        const glm::vec2 window = world().input().windowSize();
        if (CurrentBgAndColor && cam && window.y > 0)
          piece = BallPieceColour(def->color, *CurrentBgAndColor, cam->worldToScreen(at, window).y / window.y);
        e->settings().startColor = piece;
        e->settings().endColor = glm::vec4(glm::vec3(piece), 0);
      }
    fx->transform().setPosition(at);
    fx->setActive(true);
  }
  SpawnSplat(at, splatEffectName);
  if (auto* shaker = world().findComponent<eng::CameraShaker>()) shaker->shakeOnce(3, 3, 0, 0.5f);
}

void GamePlay::GameOver(eng::GameObject* obstacle) {
  SoundManager::Instance()->PlayAudio2("death");
  ++RunStats::deaths;
  ++RunStats::deathsThisLevel;
  killerObstacle = obstacle ? obstacle->ref() : eng::Ref<eng::GameObject>();
  if (TouchRotate::Instance) TouchRotate::Instance->isDown = false;
  if (ballController && ballController->gameObject().activeSelf()) BreakBall();
  if (ballController) ballController->gameObject().setActive(false);
  // The break shows first, then the offer to go on.
  overPending_ = true;
  world().scheduler().after(
      kDeathMomentSeconds,
      [this] {
        if (!overPending_) return;
        overPending_ = false;
        if (m_GameView) m_GameView->ShowOver();
      },
      &gameObject());
  if (EventRecord* ev = EventRecord::Instance; ev && !ev->firstDead) {
    ev->firstDead = true;
    ev->EventSet("EnterGameCheck", "FirstDead");
  }
}

void GamePlay::GetLife() {
  ++RunStats::revives;
  overPending_ = false;
  if (eng::GameObject* o = killerObstacle.get()) world().destroy(o);
  if (m_GameView) m_GameView->HideOver();
  if (ballController) ballController->GetLife();
  if (AdsControl::Instance) AdsControl::Instance->replayInterstitialRecord = 0;
  if (EventRecord::Instance)
    EventRecord::Instance->EventSet("revive", std::to_string(PlayerData::Instance().GetCurrentLevel() + 1));
}

void GamePlay::AddCoins(eng::GameObject* coin) {
  if (coin) PoolManager::Instance().Release(coin);
  PlayerData::Instance().AddCoins(1);
  if (!m_GameView) return;
  const int coins = PlayerData::Instance().GetCoins();
  m_GameView->UpdateCoins(coins);
  // The host's bonus burst lands while the win banner shows: it is the level's too.
  if (winMomentShown_) m_GameView->SetWinCoins(std::max(0, coins - coinsAtStart_));
}

void GamePlay::GetReward() {
  auto fly = [](glm::vec3 from) {
    if (eng::GameObject* coin = PoolManager::Instance().Get("Coins"))
      if (auto* cm = coin->getComponent<CoinMove>()) cm->Init(from, {0, 0, 0});
  };
  if (ballController) fly(ballController->transform().position());
  if (secondBallBody) fly(secondBallBody->position());
}

}  // namespace rf
