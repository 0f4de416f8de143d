// The level controller of a play scene: builds the tower, follows the ball's hits with score,
// combo and progress, raises the tower ring by ring and ends the level (win, game over,
// revive, reward level).
#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "game/play/level_message.h"
#include "game/tower/ring_pitch.h"

namespace rf {

class BallController;
class PlatformObj;
class LastPlatformObj;
class GameView;
class IPlatformDecorator;
struct AmbientColorSet;

// Scene values of a play scene (read from assets/scenes/<name>.json).
struct PlaySceneData {
  bool m_Reward = false;
  int tier = 40;
  std::vector<std::string> balls;      // ball template per skin id
  std::vector<std::string> gameObjs0;  // normal ring variants
  std::string bottomObj = "GoalRing";
  std::string rewardGameObjs = "RewardRing";
  std::string shadow = "Shadow";
  std::string Partical_win = "Partical_win";
  std::string ZhangAiWu = "ZhangAiWu", RotateZhangAi = "RotateZhangAi", Wall = "Wall", RotateWall = "RotateWall",
              AnNui = "AnNui", LockedObj = "LockedObj", CoinObj = "CoinObj";
  glm::vec3 ZhangAiPos{0, 0.1f, 0.76f};
  glm::vec3 CoinsPos{0, 0.2f, 0.76f};
  std::vector<LevelMessage> levelMessage;
  bool hideUIInGame = true;
  // Scene objects the controller is wired to.
  eng::Transform* rotateTransform = nullptr;
  eng::GameObject* directional_Light = nullptr;
  eng::GameObject* sr = nullptr;
};

class GamePlay : public eng::Component {
 public:
  static inline GamePlay* Instance = nullptr;

  explicit GamePlay(PlaySceneData data);
  ~GamePlay() override;

  // What the scene was set up with; a level never changes it.
  const PlaySceneData& Data() const { return data_; }

  // Lifecycle.
  void onCreate() override;
  void start() override;
  void fixedUpdate(float dt) override;
  void onDestroy() override;

  // Operations used from outside.
  void SpawnNormalLevelPlayer();
  void StartGame();
  void GetPa(glm::vec3 point);
  void PerfectUp();
  void NormalUp();
  void PassTier();
  // Each standing ring drawn with what the rings above leave in view. Rings below `from` whose
  // neighbour above did not change are as they were, so the walk down stops there.
  void RefreshRingFaces(std::size_t from = 0);
  void GameOver(eng::GameObject* obstacle);
  void GetLife();
  // The won level kept and reported (the level advanced, a freed skin taken up, the analytics
  // told), once: from the moment the win is shown, not from the next scene's load it waits
  // for, so a game left or closed during that wait keeps the win, as it keeps the padlock the
  // goal ring took.
  void RecordWin();
  // RecordWin, then the next scene.
  void GameWin(bool toReward);
  // The won level's moment while its end waits: the banner with the level and its coins.
  void ShowWinMoment();
  // How long the ball's break shows before the game-over screen.
  static constexpr float kDeathMomentSeconds = 0.6f;
  void AddCoins(eng::GameObject* coin);
  void GetReward();
  void ApplyTheme(int id);
  // The HUD of this scene: the level reports to it, and flying coins go to its anchors.
  void SetGameView(GameView& view);

  // What the level stands at, for the parts that show or steer it.
  const std::vector<PlatformObj*>& GetTierList() const { return m_tierList; }  // the last is the top ring
  int GetTier() const { return tier; }
  BallController* GetBallController() const { return ballController; }
  eng::Transform* GetBallTransform() const { return ballTransform; }
  eng::Transform* GetSecondBallBody() const { return secondBallBody; }
  GameView* GetGameView() const { return m_GameView; }
  eng::Transform* GetCoinTarget() const;
  eng::Transform* GetBounsTarget() const;
  LastPlatformObj* GetLastPlatform() const { return lastPlatform; }
  const AmbientColorSet* GetCurrentBgAndColor() const { return CurrentBgAndColor; }
  const std::string& GetSplatEffectName() const { return splatEffectName; }
  const std::vector<eng::Ref<eng::GameObject>>& GetPintaiLizi() const { return PintaiLizi; }
  int GetPerfectCombo() const { return perfectCombo; }

  // Paint splats kept since the last ring passed; a ball bouncing on one ring for ever keeps
  // only the newest ones, as a pool keeps its newest MaxCount.
  static constexpr std::size_t kSplatsHeld = 64;
  // A ball bouncing on one spot piles splat on splat. Past a few the pile looks the same (each
  // new one is turned at random over the same blob), yet every one is blended over the whole
  // pile's area again: a new splat that lands on a spot already this full takes the place of
  // the oldest there. Spots closer than kSplatSpot (tower units) count as one.
  static constexpr std::size_t kSplatsPerSpot = 8;
  static constexpr float kSplatSpot = 0.05f;

  // The row of the level table for 0-based level L (first row whose `level` exceeds L, else the last).
  static const LevelMessage& RowFor(const std::vector<LevelMessage>& table, int level);
  // Obstacle groups for level L of a row: lerp over the row by (L mod 5) * 0.25, rounded half to even.
  static int GroupsFor(const LevelMessage& row, int level);

 private:
  void BuildNormalLevel();
  void BuildRewardLevel();
  void SpawnRewardLevelPlayers();
  void SpawnSplat(glm::vec3 position, const std::string& name);
  void StartWinSequence();
  void ApplyLightAndBackground(const AmbientColorSet& theme);
  void BreakBall();

  int tier = 0;  // rings to build; after the build, the rings built
  BallController* ballController = nullptr;
  std::string splatEffectName;
  std::string secondSplatEffectName;
  bool isRising = false;
  float riseProgress = 0;
  glm::vec3 riseTarget{0};
  glm::vec3 riseStart{0};
  glm::vec3 tierStep{0, kRingPitch, 0};
  std::vector<PlatformObj*> m_tierList;
  int perfectCombo = 0;
  GameView* m_GameView = nullptr;
  std::unique_ptr<IPlatformDecorator> m_Spawn;
  LastPlatformObj* lastPlatform = nullptr;
  eng::Transform* ballTransform = nullptr;
  eng::Transform* secondBallBody = nullptr;
  std::vector<eng::Ref<eng::GameObject>> PintaiLizi;  // oldest first
  const AmbientColorSet* CurrentBgAndColor = nullptr;
  float effectReturnDelay = 3.0f;
  eng::Ref<eng::GameObject> killerObstacle;
  bool winStarted_ = false;
  bool winRecorded_ = false;
  bool winMomentShown_ = false;
  bool overPending_ = false;  // the ball broke; the game-over screen comes after its moment
  int coinsAtStart_ = 0;
  const PlaySceneData data_;
};

}  // namespace rf
