// Bot steering: bring the breakable part (its marked spot when there is one), or the lock
// button when the ring is locked or the cage waits, under the ball, turning the way that does
// not sweep an obstacle or a wall under it, and only while the ball is up in the air.
#include "app/autoplay_bot.h"

#include <cmath>

#include "app/screen_answers.h"
#include "engine/physics/physics.h"
#include "game/ball/ball_controller.h"
#include "game/ball/touch_rotate.h"
#include "game/play/game_play.h"
#include "game/tower/an_nui_obj.h"
#include "game/tower/last_platform_obj.h"
#include "game/tower/platform_obj.h"

namespace app {
namespace {
float Wrap180(float a) {
  a = std::fmod(a + 180.0f, 360.0f);
  if (a < 0) a += 360.0f;
  return a - 180.0f;
}
float YawOf(const eng::Transform& t) {
  const glm::vec3 p = t.position();
  return glm::degrees(std::atan2(p.x, p.z));
}
float ForwardYaw(const eng::Transform& t) {
  const glm::vec3 f = t.forward();
  return glm::degrees(std::atan2(f.x, f.z));
}
constexpr float kPixelsPerFrame = 18.0f;
}  // namespace

AutoplayBot::AutoplayBot(eng::World& world) : world_(world) {}

void AutoplayBot::press(glm::vec2 at) {
  pointer_ = at;
  world_.input().push({eng::PointerEvent::Type::Press, at});
  down_ = true;
}
void AutoplayBot::moveTo(glm::vec2 at) {
  pointer_ = at;
  world_.input().push({eng::PointerEvent::Type::Move, at});
}
void AutoplayBot::release() {
  if (!down_) return;
  world_.input().push({eng::PointerEvent::Type::Release, pointer_});
  down_ = false;
}
void AutoplayBot::tap(glm::vec2 at) {
  release();
  world_.input().push({eng::PointerEvent::Type::Press, at});
  world_.input().push({eng::PointerEvent::Type::Release, at});
  ++buttonPresses_;
  cooldown_ = 20;
}

void AutoplayBot::beforeFrame() {
  ++frame_;
  if (cooldown_ > 0) {
    --cooldown_;
    return;
  }
  if (answerScreens()) return;
  steer();
}

bool AutoplayBot::answerScreens() {
  if (auto at = NextScreenTap(world_, frame_)) {
    tap(*at);
    return true;
  }
  return false;
}

std::optional<float> AutoplayBot::targetYaw() {
  rf::GamePlay* gp = rf::GamePlay::Instance;
  if (!gp) return std::nullopt;
  if (gp->m_tierList.empty()) {
    // The goal ring: its lock button, when the cage is shown.
    if (rf::LastPlatformObj* last = gp->lastPlatform; last && last->show && last->m_AnNuiObj &&
                                                      !last->m_AnNuiObj->WasHit())
      return YawOf(last->m_AnNuiObj->transform());
    return std::nullopt;
  }
  rf::PlatformObj* top = gp->m_tierList.back();
  if (top->locked) {
    std::vector<rf::AnNuiObj*> buttons;
    top->gameObject().getComponentsInChildren(buttons);
    for (rf::AnNuiObj* b : buttons)
      if (!b->WasHit()) return YawOf(b->transform());
  }
  for (eng::GameObject* spot : top->pians)
    if (spot && spot->activeSelf()) return YawOf(spot->transform());
  // The widest breakable piece.
  for (eng::Transform* c : top->transform().children())
    if (c->gameObject().compareTag("HopPlatform")) return ForwardYaw(*c);
  return std::nullopt;
}

// Is the arc the ball sweeps over the ring (from its yaw relative to the ring, `degrees` of
// turn) free of obstacles and walls?
bool AutoplayBot::pathIsSafe(float ballYaw, float degrees) const {
  rf::GamePlay* gp = rf::GamePlay::Instance;
  if (!gp || gp->m_tierList.empty()) return true;
  rf::PlatformObj* top = gp->m_tierList.back();
  std::vector<eng::Collider*> colliders;
  top->gameObject().getComponentsInChildren(colliders);
  for (eng::Collider* c : colliders) {
    const eng::GameObject& o = c->gameObject();
    const bool deadly = o.compareTag("ZhangAi");
    const bool wall = o.layer() == eng::layerIndex("Wall");
    if (!deadly && !wall) continue;
    // Where the obstacle is now; the turn moves it by -degrees past the ball.
    const float yaw = deadly ? YawOf(o.transform()) : ForwardYaw(o.transform());
    const float rel = Wrap180(yaw - ballYaw);  // obstacle relative to the ball
    // The turn brings points at rel in (0, degrees] (or [degrees, 0)) across the ball.
    const float margin = deadly ? 16.0f : 12.0f;
    if (degrees > 0 ? (rel > -margin && rel < degrees + margin) : (rel < margin && rel > degrees - margin)) return false;
  }
  return true;
}

void AutoplayBot::steer() {
  rf::GamePlay* gp = rf::GamePlay::Instance;
  rf::TouchRotate* touch = rf::TouchRotate::Instance;
  if (!gp || !touch || !gp->ballController || world_.time().timeScale == 0) {
    release();
    return;
  }
  eng::GameObject& ball = gp->ballController->gameObject();
  if (!ball.activeInHierarchy()) {
    release();
    return;
  }
  if (!down_) {
    press({540, 1500});
    return;
  }
  const auto target = targetYaw();
  if (!target) return;
  const float ballYaw = YawOf(ball.transform());
  const float need = Wrap180(*target - ballYaw);  // turn that brings the target under the ball
  if (std::abs(need) < 2.5f) return;
  // Turn only while the ball is rising or high, so nothing sweeps under it as it lands.
  const auto* body = ball.getComponent<eng::RigidBody>();
  const float vy = body ? body->velocity().y : 0;
  const float height = ball.transform().position().y;
  if (vy < 0 && height < 0.55f) return;
  float turn = need;
  if (!pathIsSafe(ballYaw, need)) {
    const float other = need > 0 ? need - 360.0f : need + 360.0f;
    if (pathIsSafe(ballYaw, other)) turn = other;
    else return;  // wait for the next bounce; a rotating part may move away
  }
  // The tower's yaw goes down by pixels x speed: items move by -pixels x speed toward the ball.
  const float pixels = std::clamp(turn / touch->speed, -kPixelsPerFrame, kPixelsPerFrame);
  glm::vec2 next = pointer_ + glm::vec2(pixels, 0);
  if (next.x < 60 || next.x > 1020) {
    release();
    return;  // re-press at the centre next frame
  }
  moveTo(next);
}

}  // namespace app
