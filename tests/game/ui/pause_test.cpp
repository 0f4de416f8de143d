// The pause panel the ‖ button opens: it stops the game, resumes and restarts the level (its
// quit: hud_test), and its sound and vibration switches are stored and hold across a level restart and a
// restart of the app (the real SQLite store, reopened).
#include <gtest/gtest.h>

#include "engine/sdk/host_bridge.h"
#include "engine/storage/memory_store.h"
#include "engine/storage/sqlite_store.h"
#include "game/services/admob_ads.h"
#include "tests/game/ui/hud_fixture.h"

namespace {

using namespace hudtest;

// The phone's vibration plugin as the host would give it: counts its buzzes.
class CountingVibrator : public eng::sdk::HostObject {
 public:
  // Public so a test can read the count through its own shared pointer while the game calls the
  // same object through AdmobAds::jo.
  int buzzes = 0;
  // Only "ShakeShake" counts as a buzz. Another method also gets a success result but leaves the
  // count alone.
  eng::sdk::CallResult call(const std::string& method, const std::vector<eng::sdk::BridgeValue>&) override {
    if (method == "ShakeShake") ++buzzes;
    return eng::sdk::CallResult::success();
  }
};

// A store on a full disk: it keeps what it is given, and no commit goes through.
class FullDiskStore : public eng::KeyValueStore {
 public:
  // Reads and writes all go to the in-memory store, so a value set here can be read back at once.
  // Only commit() and status() show the full disk.
  bool hasKey(const std::string& k) const override { return held.hasKey(k); }
  std::int32_t getInt(const std::string& k, std::int32_t f) const override { return held.getInt(k, f); }
  std::string getString(const std::string& k, const std::string& f) const override { return held.getString(k, f); }
  void setInt(const std::string& k, std::int32_t v) override { held.setInt(k, v); }
  void setString(const std::string& k, const std::string& v) override { held.setString(k, v); }
  void deleteKey(const std::string& k) override { held.deleteKey(k); }
  void deleteAll() override { held.deleteAll(); }
  bool commit() override { return false; }
  // The pause panel's note is expected to be the text describeSaveProblem gives for this same
  // DiskFull value.
  eng::SaveStatus status() const override { return {eng::SaveProblem::DiskFull, "disk full", true}; }

 private:
  eng::MemoryStore held;
};

class PauseTest : public HudTest {
 protected:
  // The SQLite store goes in before a test calls launch(), so the game starts on it. It lives in
  // the fixture's folder, which restartApp() opens again.
  void SetUp() override {
    std::string error;
    auto sqlite = eng::SqliteStore::openInFolder(dir.path, &error);
    ASSERT_TRUE(sqlite) << error;
    eng::installStore(std::move(sqlite));
  }
  // A failed assertion here ends only this helper, not the test that called it, but the test is
  // still marked as failed.
  void openPause() {
    ASSERT_TRUE(tap(Control::OpenExit));
    ASSERT_EQ(view->CurrentScreen(), Screen::Pause);
  }
  // The app closed and started again on the same data folder.
  void restartApp() {
    // The app goes first, while its store is still installed. The game's static state is then
    // reset, as it would otherwise survive in this process and the switches could look stored
    // without having been read from the database.
    app.reset();
    rf::ResetGameState();
    eng::installStore(nullptr);  // the closing app's store commits what it holds and closes
    std::string error;
    // Opened only after the old store is gone, so what the new app reads can only have come from
    // the file.
    auto reopened = eng::SqliteStore::openInFolder(dir.path, &error);
    ASSERT_TRUE(reopened) << error;
    eng::installStore(std::move(reopened));
    launch();
  }
};

TEST_F(PauseTest, ThePauseButtonStopsTheGameAndResumeGoesOn) {
  launch();
  view->ShowMessage("PERFECT", true);  // a floating text handed out before the pause
  openPause();
  // Later children draw over earlier ones, so the open panel has to be the last child, even after
  // the floating text.
  EXPECT_EQ(view->transform().children().back(), &view->ExitTanChuang->transform()) << "drawn over it";
  EXPECT_EQ(world().time().timeScale, 0.0f);
  // PixelOf gives a point only where the control can be pressed, so this also fails if something
  // covers one of the panel's buttons.
  for (Control c :
       {Control::CloseExit, Control::PauseRestart, Control::Exit, Control::SoundSwitch, Control::VibrationSwitch})
    EXPECT_TRUE(view->PixelOf(c)) << "pressable on the panel: " << static_cast<int>(c);
  ASSERT_TRUE(tap(Control::CloseExit));
  EXPECT_FALSE(shown(view->ExitTanChuang));
  EXPECT_EQ(world().time().timeScale, 1.0f);
}

TEST_F(PauseTest, ThePanelSaysProgressIsSavedOnlyWhenItIs) {
  launch();
  openPause();
  EXPECT_EQ(view->txtPauseSaveNote->text(), "Your progress is saved.");
  ASSERT_TRUE(tap(Control::CloseExit));
  // Swapped under the running game, with no relaunch. The panel is closed before and opened again
  // after, so the note has to follow the store in use at that moment.
  eng::installStore(std::make_unique<FullDiskStore>());
  openPause();
  EXPECT_EQ(view->txtPauseSaveNote->text(), eng::describeSaveProblem(eng::SaveProblem::DiskFull));
}

TEST_F(PauseTest, RestartFromThePauseReloadsTheLevelUnpausedWithTheScoreReset) {
  launch();
  // The score is static and outlives the scene, so a reload alone would not clear it. A value
  // other than 0 makes the reset visible.
  rf::Global::score = 17;
  const int loads = world().scenesLoaded();
  openPause();
  ASSERT_TRUE(tap(Control::PauseRestart));
  // Gives the reload time to happen before the scene count and the score are read.
  frames(2);
  EXPECT_EQ(world().scenesLoaded(), loads + 1);
  EXPECT_EQ(rf::Global::score, 0);
  EXPECT_EQ(world().time().timeScale, 1.0f);
  EXPECT_EQ(rf::RunStats::replays, 1);
  EXPECT_FALSE(shown(view->ExitTanChuang)) << "a fresh HUD";
}

TEST_F(PauseTest, TheSoundSwitchIsTheStoredMuteFlag) {
  launch();
  openPause();
  EXPECT_TRUE(view->tglSound->isOn()) << "sound is on until the player turns it off";
  ASSERT_TRUE(tap(Control::SoundSwitch));
  EXPECT_FALSE(view->tglSound->isOn());
  EXPECT_TRUE(rf::SoundManager::Instance()->MusicMute());
  // The flag is stored as the text "true" or "false", the opposite of the switch: sound off is
  // "true". The empty default makes a missing key fail this check and the one below.
  EXPECT_EQ(eng::store().getString("Mute", ""), "true");
  ASSERT_TRUE(tap(Control::SoundSwitch));
  EXPECT_FALSE(rf::SoundManager::Instance()->MusicMute());
  EXPECT_EQ(eng::store().getString("Mute", ""), "false");
}

TEST_F(PauseTest, WithVibrationOffShakeDoesNotBuzz) {
  auto vibrator = std::make_shared<CountingVibrator>();
  // The bridge object is static, so the test takes it out again at its end. Otherwise it would
  // stay in place for the tests that follow.
  rf::AdmobAds::jo = vibrator;
  launch();
  rf::Global::Shake();
  // Shows that a shake reaches the vibrator at all. Without this, the unchanged count after
  // switching off would prove nothing. The count goes 1, still 1, then 2.
  EXPECT_EQ(vibrator->buzzes, 1);
  openPause();
  EXPECT_TRUE(view->tglVibration->isOn());
  ASSERT_TRUE(tap(Control::VibrationSwitch));
  EXPECT_EQ(eng::store().getString(rf::Global::kVibrateKey, ""), "false");
  rf::Global::Shake();
  EXPECT_EQ(vibrator->buzzes, 1) << "switched off";
  ASSERT_TRUE(tap(Control::VibrationSwitch));
  rf::Global::Shake();
  EXPECT_EQ(vibrator->buzzes, 2);
  rf::AdmobAds::jo = nullptr;
}

TEST_F(PauseTest, BothSwitchesHoldAcrossALevelRestartAndARestartOfTheApp) {
  launch();
  openPause();
  ASSERT_TRUE(tap(Control::SoundSwitch));
  ASSERT_TRUE(tap(Control::VibrationSwitch));
  ASSERT_TRUE(tap(Control::PauseRestart));
  frames(2);
  openPause();
  EXPECT_FALSE(view->tglSound->isOn()) << "after the level restart";
  EXPECT_FALSE(view->tglVibration->isOn()) << "after the level restart";
  ASSERT_TRUE(tap(Control::CloseExit));

  restartApp();
  // Both flags are checked before the panel opens, so the stored values must be in force without
  // the panel's help.
  EXPECT_TRUE(rf::SoundManager::Instance()->MusicMute()) << "read back from \"Mute\"";
  EXPECT_FALSE(rf::Global::VibrationOn());
  openPause();
  EXPECT_FALSE(view->tglSound->isOn()) << "after the app restart";
  EXPECT_FALSE(view->tglVibration->isOn()) << "after the app restart";
  // Turned back on, both hold again.
  ASSERT_TRUE(tap(Control::SoundSwitch));
  // Switching back on matters as a case of its own: a stored "off" has to be overwritten, which a
  // store that only ever kept the first change would fail.
  ASSERT_TRUE(tap(Control::VibrationSwitch));
  restartApp();
  EXPECT_FALSE(rf::SoundManager::Instance()->MusicMute());
  EXPECT_TRUE(rf::Global::VibrationOn());
}

}  // namespace
