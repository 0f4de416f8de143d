// The head-up display of a play scene: level numbers, progress, coins, score and best score,
// floating scores and hints, the game-over screen with its revive countdown, and the popups.
// Built by BuildHud (game/ui/hud_builder.h) once for the process and taken up again by each
// play scene (a pooled template kept across scene loads), held by GamePlay::m_GameView.
//
// For the autoplay bot: CurrentScreen() tells what the player is looking at (the topmost open
// popup, else the start screen or play), and PixelOf(control) gives the window pixel (origin
// top-left) at the centre of a control while it is on screen and pressable, so the bot presses
// it by pushing a Press and a Release PointerEvent there in two frames. The tower surface is
// a control too: press it (and move) to start and steer a level.
#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/core.h"
#include "engine/ui/ui.h"
#include "game/data/skin_catalog.h"

namespace rf {

class GamePlay;

class GameView : public eng::Component {
 public:
  static constexpr int kSkinCount = SkinCatalog::kSkinCount;
  static constexpr float kReviveSeconds = 6.0f;
  static constexpr float kReplayShownAt = 4.5f;    // seconds left when the replay button appears
  static constexpr float kReviveTimeBuilt = 2.0f;  // until the first game over sets it

  // Set up in the scene, in this order.
  eng::GameObject* Info = nullptr;
  eng::ui::Text* txtCurrentLevel = nullptr;
  eng::ui::Text* txtNextLevel = nullptr;
  eng::ui::Text* txtCoins = nullptr;
  eng::ui::Text* txtScore = nullptr;
  eng::ui::Image* imgProgress = nullptr;
  eng::Transform* spawnPoint = nullptr;
  eng::GameObject* over = nullptr;  // children "Move/Ball0".."Move/Ball19"
  eng::ui::Button* btnVideoLife = nullptr;
  eng::ui::Button* btnVideoLifeStatic = nullptr;
  eng::ui::Button* btnReplay = nullptr;
  eng::ui::Image* imgTimer = nullptr;
  eng::GameObject* overSummary = nullptr;  // the run's score, in the offer's place once it ran out
  eng::ui::Text* txtOverScore = nullptr;
  eng::GameObject* Skin = nullptr;  // carries SkinView
  eng::ui::Button* btnSkin = nullptr;
  eng::ui::Text* txtBestScore = nullptr;
  eng::Ref<eng::GameObject> text;  // start hint, hidden and let go of at the first touch
  // The pause panel (the ‖ button): the exit confirmation's quit and close (resume), with
  // restart and the sound and vibration switches.
  eng::GameObject* ExitTanChuang = nullptr;
  eng::ui::Text* txtPauseSaveNote = nullptr;  // whether what the player has is on disk
  eng::ui::Button* btnExit = nullptr;
  eng::ui::Button* btnCloseExit = nullptr;
  eng::ui::Button* btnOpenExit = nullptr;
  eng::ui::Button* btnPauseRestart = nullptr;
  eng::ui::Toggle* tglSound = nullptr;      // on: not muted (the stored "Mute")
  eng::ui::Toggle* tglVibration = nullptr;  // on: Global::Shake vibrates
  eng::GameObject* RestartTanChuang = nullptr;
  eng::ui::Button* btnRestart = nullptr;
  eng::ui::Button* btnCloseRestart = nullptr;
  eng::ui::Button* btnOpenRestart = nullptr;
  eng::Ref<eng::GameObject> m_TryOn;  // inactive until the first touch; hides itself
  eng::Ref<eng::GameObject> m_Sign;   // inactive until shown; hides itself
  bool reviveCountdownRunning = false;
  float reviveTimeLeft = kReviveTimeBuilt;
  bool hideUIInGame = true;
  std::string RateUs = "RateUs";  // template of the rate prompt
  eng::ui::Button* testBtn = nullptr;
  bool levelStarted = false;

  // The level this HUD shows, once it is handed over (GamePlay::SetGameView).
  eng::Ref<GamePlay> level;
  // Used when the scene has no level controller: whether this is the reward scene.
  bool rewardLevel = false;
  // World-space points in front of the camera, behind the coin counter (placed every frame by
  // a ScreenAnchor): the targets of flying coins. GamePlay hands them on.
  eng::Transform* CoinTarget = nullptr;
  eng::Transform* BounsTarget = nullptr;
  eng::GameObject* touchSurface = nullptr;  // the full-screen input surface under all else
  // The won level's moment: its title ("LEVEL 3 COMPLETE") and the coins the level brought.
  eng::GameObject* winBanner = nullptr;
  eng::ui::Text* txtWinTitle = nullptr;
  eng::ui::Text* txtWinCoins = nullptr;
  eng::GameObject* bonusBadge = nullptr;  // a reward level's "BONUS LEVEL" ribbon

  // Closes the game on desktop; the app sets it (default: a log line, nothing else).
  static std::function<void()> quitApplication;
  static void ResetQuitHook();

  // Called by the level controller.
  void Init(int coins, int score, int currentLevel, int nextLevel, bool showInfo);
  void UpdateScore(int score);
  void UpdateCoins(int coins);
  void SetProgress(float remaining);  // rings left / rings of the level
  void SetTest(int, int) {}
  void ShowScore(float value);
  void ShowMessage(const std::string& text, bool force);
  void ShowOver();
  void HideOver();
  // The win moment, while the level's end waits: pops the banner in.
  void ShowWin(std::string_view title, int coins);
  // The level's coins on the shown banner, as more land (a bonus burst comes after the win).
  void SetWinCoins(int coins);
  bool WinShowing() const;
  void ShowRate();
  void ShowSkin();
  void HideBtnSkin();

  void start() override;
  void update(float dt) override;
  // The HUD of one level taken up by the next: what a fresh build holds, before start().
  void onPooled() override;
  void onReuse() override;

  // Button actions.
  void OnVideoLife();
  void OnReplay();
  void OnOpenRestart();
  void OnCloseRestart();
  void OnRestart();
  void OnOpenExit();
  void OnCloseExit();
  void OnExit();
  void OnTest();
  // The pause panel's sound switch: unmuted, the level's music plays on at once.
  static void SetSoundOn(bool on);
  // The shared interstitial step of replays, restarts and wins that load the next level.
  static void InterstitialStep();

  // ---- queries for the autoplay bot and tests ----
  enum class Screen {
    Start,    // before the first touch: start hint, best score, skin button
    Playing,  // nothing open
    GameOver,
    Shop,
    ShopConfirm,  // the purchase dialog over the shop
    Pause,        // the pause panel
    RestartConfirm,
    TryOn,
    SignIn,
    RatePrompt,
  };
  static const char* ScreenName(Screen s);
  // The topmost thing open (popups over the game-over screen over the start screen).
  Screen CurrentScreen() const;
  bool IsOpen(Screen s) const;

  enum class Control {
    TowerSurface,  // where a press reaches the tower (centre of the lower screen)
    VideoLife,
    VideoLifeStatic,
    Replay,
    Skin,
    OpenExit,
    Exit,
    CloseExit,
    PauseRestart,
    SoundSwitch,
    VibrationSwitch,
    OpenRestart,
    Restart,
    CloseRestart,
    ShopSkin,  // index = skin id
    ShopClose,
    ShopBuy,
    ShopCancel,
    TryOnWatch,
    TryOnClose,
    SignDay,  // index = day 0..6, or -1 for the day that is due
    SignClose,
    RateStar,  // index = star 0..4
    RateClose,
    Test,
  };
  // A window pixel where a press reaches the control (its centre unless a child control
  // covers that), or nullopt when it is hidden, not interactable or covered by a popup.
  std::optional<glm::vec2> PixelOf(Control c, int index = 0);
  // The rate prompt currently shown, if any.
  eng::GameObject* RatePopup() const;

 private:
  bool IsReward() const;
  eng::GameObject* ControlObject(Control c, int index) const;
  // The objects the handles above are built on: a reuse gives out new handles to them.
  eng::GameObject* builtHint_ = nullptr;
  eng::GameObject* builtTryOn_ = nullptr;
  eng::GameObject* builtSign_ = nullptr;
};

}  // namespace rf
