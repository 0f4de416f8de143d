// A headless play scene's HUD: a world with the UI, tweens, the simulated services and a
// memory store. The scene "Level" is either the HUD alone (with a camera, and the ad object
// when asked) or, with `fullScene`, the game's own play scenes with the HUD handed to their
// level controller. The helpers press the HUD's controls with real pointer events.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/audio.h"
#include "engine/render/camera.h"
#include "engine/resources/resources.h"
#include "engine/tween/tween.h"
#include "game/audio/sound_manager.h"
#include "game/data/player_data.h"
#include "game/data/prefs_util.h"
#include "game/data/skin_catalog.h"
#include "game/data/skin_manager.h"
#include "game/fx/pool_manager.h"
#include "game/fx/resource_cache.h"
#include "game/play/game_play.h"
#include "game/play/global.h"
#include "game/play/run_stats.h"
#include "game/scenes/game_reset.h"
#include "game/scenes/game_setup.h"
#include "game/services/event_record.h"
#include "game/ui/game_view.h"
#include "game/ui/hud_builder.h"
#include "game/ui/sign.h"
#include "tests/game/services/services_fixture.h"

namespace hudtest {

using namespace svctest;
using rf::GameView;
using Control = rf::GameView::Control;
using Screen = rf::GameView::Screen;

// Statics first, then the store, then the launch: the launch's world must go before the
// store it writes to.
struct Statics {
  Statics() {
    eng::resources::setAssetRoot(RF_TEST_ASSETS);
    rf::ResetGameState();
  }
  ~Statics() { rf::ResetGameState(); }
};

class HudTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 64.0f;  // exact in binary: sums of frames stay exact

  Statics statics_;
  StoreScope store;
  TempDir dir;
  std::unique_ptr<Launch> app;
  GameView* view = nullptr;
  bool rewardScene = false;
  bool hideUIInGame = true;
  bool withAds = false;

  eng::World& world() { return app->world; }
  eng::ui::UiSystem& ui() { return app->ui; }

  bool fullScene = false;

  // Starts the launch: the settings' services, the pools and the scene `scene`, built now.
  void launch(ServiceSettings settings = quickSettings(), const std::string& scene = "Level") {
    app = std::make_unique<Launch>(std::move(settings), true, dir.path / "events.jsonl");
    world().addSystem(std::make_unique<eng::TweenSystem>());
    std::string error;
    if (fullScene) {
      ASSERT_TRUE(rf::LoadGameData(&error)) << error;
      eng::installAudioBackend(eng::createAudioBackend(true));
      rf::PlaySceneHooks hooks;
      hooks.persistent = [](eng::World& w) {
        rf::CreateAdObject(w);
        rf::CreateEventRecordObject(w);
      };
      hooks.hud = [this](eng::World& w, rf::GamePlay& gp) { view = &rf::BuildHudFor(w, gp, hideUIInGame); };
      ASSERT_TRUE(rf::SetUpWorld(world(), hooks, &error)) << error;
    } else {
      ASSERT_TRUE(rf::PoolManager::Load(&error)) << error;
      world().registerScene("Level", [this](eng::World& w) { buildScene(w); });
    }
    ASSERT_TRUE(world().loadSceneNow(scene));
    frame();  // components start
  }
  // Loads `scene` at the end of a frame, as the game does, and starts it.
  void reload(const std::string& scene = "Level") {
    world().loadScene(scene);
    frames(2);
  }
  virtual void buildScene(eng::World& w) {
    if (withAds && !rf::AdsControl::Instance) rf::CreateAdObject(w);
    eng::GameObject& cam = w.createObject("Main Camera");
    cam.transform().setPosition({0, 3.1f, -6.4f});
    cam.addComponent<eng::Camera>()->fieldOfView = 42;
    rf::PoolManager::Instance().ResetAll();
    view = rf::BuildHud(w, rewardScene, hideUIInGame).getComponent<GameView>();
  }
  void TearDown() override {
    if (app) world().time().timeScale = 1;
    app.reset();
  }

  void frame(float dt = kFrame) { world().frame(dt); }
  void frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) frame(dt);
  }
  // Scaled seconds run as frames of 1/64 s.
  void seconds(float s) { frames(static_cast<int>(s / kFrame + 0.5f)); }

  void press(glm::vec2 p) {
    world().input().push({eng::PointerEvent::Type::Press, p});
    frame();
  }
  void release(glm::vec2 p) {
    world().input().push({eng::PointerEvent::Type::Release, p});
    frame();
  }
  void tapAt(glm::vec2 p) {
    press(p);
    release(p);
  }
  // Presses a control the way a finger would; fails when it is not on screen.
  ::testing::AssertionResult tap(Control c, int index = 0) {
    const auto p = view->PixelOf(c, index);
    if (!p) return ::testing::AssertionFailure() << "control " << static_cast<int>(c) << " is not on screen";
    tapAt(*p);
    return ::testing::AssertionSuccess();
  }
  // A drag across the tower, as the first touch of a level.
  void touchTower() {
    const auto p = view->PixelOf(Control::TowerSurface);
    ASSERT_TRUE(p) << "the tower surface is covered";
    press(*p);
    world().input().push({eng::PointerEvent::Type::Move, *p + glm::vec2(30, 0)});
    frame();
    release(*p + glm::vec2(30, 0));
  }
  // A later run of the app (the try-on offer is never made in the first one).
  static void secondRun() { rf::PrefsUtil::SetInt("STR_OPEN_APPLICATION", 2); }
  bool shown(const eng::GameObject* o) const { return o && !o->destroying() && o->activeInHierarchy(); }
  template <class C>
  bool shown(const C* c) const {
    return c && shown(&c->gameObject());
  }

  // Active instances of a pool's template under the HUD.
  int activeUnderHud(const std::string& name) {
    int n = 0;
    for (eng::Transform* c : view->transform().children())
      if (c->gameObject().name() == name && c->gameObject().activeSelf()) ++n;
    return n;
  }
};

}  // namespace hudtest
