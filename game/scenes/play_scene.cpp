// Scene builders: camera, light, background, the level controller with its turning tower, the
// drag input and the HUD. Persistent objects are made by the first scene only.
#include "game/scenes/play_scene.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/background.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/render_settings.h"
#include "engine/shake/shake.h"
#include "game/ball/touch_rotate.h"
#include "game/play/game_play.h"
#include "game/play/global.h"
#include "game/scenes/camera_fit.h"
#include "game/scenes/layers.h"
#include "game/scenes/scene_data.h"
#include "game/scenes/template_library.h"

namespace rf {
namespace {
glm::quat LookRotation(glm::vec3 from, glm::vec3 to) {
  const glm::vec3 f = glm::normalize(to - from);
  const float yaw = glm::degrees(std::atan2(f.x, f.z));
  const float pitch = glm::degrees(-std::asin(f.y));
  return eng::Transform::fromEuler({pitch, yaw, 0});
}

void BuildPlayScene(eng::World& w, bool reward, const PlaySceneHooks& hooks) {
  const PlaySceneValues& v = LoadedSceneData();
  if (!Global::Instacne) {
    eng::GameObject& g = w.createObject("Global");
    g.addComponent<Global>();
    if (hooks.persistent) hooks.persistent(w);
  }

  eng::GameObject& cam = w.createObject("Main Camera");
  cam.transform().setPosition(v.cameraPosition);
  cam.transform().setRotation(LookRotation(v.cameraPosition, v.cameraLookAt));
  cam.addComponent<eng::Camera>()->fieldOfView = v.fieldOfView;
  cam.addComponent<CameraFit>()->referenceFieldOfView = v.fieldOfView;
  cam.addComponent<eng::CameraShaker>();

  eng::GameObject& light = w.createObject("Directional Light");
  light.transform().setEulerAngles(v.lightEuler);
  light.addComponent<eng::DirectionalLight>()->intensity = v.lightIntensity;
  eng::GameObject& settings = w.createObject("RenderSettings");
  settings.addComponent<eng::RenderSettings>();
  eng::GameObject& bg = w.createObject("Background");
  bg.addComponent<eng::Background>();

  // The drag input; the HUD's full-screen surface under all other UI feeds it.
  eng::GameObject& input = w.createObject("TouchRotate");
  auto* touch = input.addComponent<TouchRotate>();
  touch->speed = v.dragSpeed;
  touch->rightLeftLineDis = v.sideRayLength;
  touch->LayerMask = kWallMask;

  PlaySceneData data = v.level;
  data.m_Reward = reward;
  if (reward) data.tier = v.rewardTier;
  data.balls = BallTemplateNames();
  eng::GameObject& controller = w.createObject("GamePlay");
  eng::GameObject& tower = w.createObject("RotateTransform", &controller.transform());
  // Room for what joins them while the level runs: turned rings leave the tower for the
  // controller, paint splats stick to the tower.
  const auto rings = static_cast<std::size_t>(std::max(data.tier, 0));
  controller.transform().reserveChildren(rings + 8);
  tower.transform().reserveChildren(rings + 64);
  touch->target = &tower.transform();
  touch->controller = &controller.transform();
  data.rotateTransform = &tower.transform();
  data.directional_Light = &light;
  data.sr = &bg;
  auto* gp = controller.addComponent<GamePlay>(std::move(data));
  if (hooks.hud) hooks.hud(w, *gp);
}
}  // namespace

void RegisterPlayScenes(eng::World& world, const PlaySceneHooks& hooks) {
  world.registerScene("Level", [hooks](eng::World& w) { BuildPlayScene(w, false, hooks); });
  world.registerScene("Reward", [hooks](eng::World& w) { BuildPlayScene(w, true, hooks); });
}

}  // namespace rf
