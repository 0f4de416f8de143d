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
#include "game/tower/ring_tags.h"
#include "game/ui/game_view.h"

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

AutoplayBot::AutoplayBot(eng::World& world) : world_(world), screens_(world) {}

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
  pendingRelease_ = at;
  ++buttonPresses_;
  cooldown_ = 12;
}

void AutoplayBot::beforeFrame() {
  ++frame_;
  if (world_.scenesLoaded() != scene_) {
    // A new scene: its input knows nothing of the old press; lift the finger and start over.
    scene_ = world_.scenesLoaded();
    down_ = false;
    pendingRelease_.reset();
    cooldown_ = 2;
  }
  if (pendingRelease_) {
    world_.input().push({eng::PointerEvent::Type::Release, *pendingRelease_});
    pendingRelease_.reset();
    return;
  }
  if (cooldown_ > 0) {
    --cooldown_;
    return;
  }
  if (answerScreens()) return;
  steer();
}

bool AutoplayBot::answerScreens() {
  auto at = screens_.next();
  if (!at) return false;
  if (at->x >= 0)
    tap(*at);
  else
    release();  // waiting for a control to appear
  return true;
}

std::optional<float> AutoplayBot::targetYaw() {
  rf::GamePlay* gp = rf::GamePlay::Instance;
  if (!gp) return std::nullopt;
  if (gp->GetTierList().empty()) {
    // The goal ring: its lock button, when the cage is shown.
    if (rf::LastPlatformObj* last = gp->GetLastPlatform(); last && last->show && last->m_AnNuiObj &&
                                                           last->m_AnNuiObj->gameObject().activeInHierarchy() &&
                                                           !last->m_AnNuiObj->WasHit())
      return YawOf(last->m_AnNuiObj->transform());
    return std::nullopt;
  }
  rf::PlatformObj* top = gp->GetTierList().back();
  if (top->locked) {
    std::vector<rf::AnNuiObj*> buttons;
    top->gameObject().getComponentsInChildren(buttons);
    for (rf::AnNuiObj* b : buttons)
      if (!b->WasHit()) return YawOf(b->transform());
  }
  for (eng::GameObject* spot : top->pians)
    if (spot && spot->activeSelf() && !top->turn) return YawOf(spot->transform());
  // The widest breakable piece.
  for (eng::Transform* c : top->transform().children())
    if (c->gameObject().compareTag(rf::tags::kHopPlatform)) return ForwardYaw(*c);
  return std::nullopt;
}

namespace {
// The ball's place if the tower turned by `degrees` (items move by -degrees, so the ball moves
// by +degrees relative to them).
glm::vec3 Turned(glm::vec3 p, float degrees, float y) {
  const float r = glm::radians(degrees);
  const float c = std::cos(r), s = std::sin(r);
  return {p.x * c + p.z * s, y, -p.x * s + p.z * c};
}
float HorizontalGap(const eng::Collider& c, glm::vec3 p) {
  glm::vec3 q = c.closestPoint(p);
  q.y = p.y;
  return glm::length(q - p);
}
}  // namespace

void AutoplayBot::scanTower() {
  rf::GamePlay* gp = rf::GamePlay::Instance;
  rf::PlatformObj* top = gp && !gp->GetTierList().empty() ? gp->GetTierList().back() : nullptr;
  // A ring is decorated once, when it comes to the top: read it again only for a new top ring
  // (or after something of it went).
  bool fresh = top == scannedRing_.get() && scannedScene_ == world_.scenesLoaded();
  for (const auto& c : deadly_) fresh = fresh && c;
  if (fresh) return;
  scannedRing_ = top;
  scannedScene_ = world_.scenesLoaded();
  deadly_.clear();
  walls_.clear();
  if (!top) return;
  scratch_.clear();
  top->gameObject().getComponentsInChildren(scratch_);
  const int wallLayer = eng::layerIndex("Wall");
  for (eng::Collider* c : scratch_) {
    if (c->gameObject().compareTag(rf::tags::kZhangAi))
      deadly_.emplace_back(c);
    else if (c->gameObject().layer() == wallLayer)
      walls_.emplace_back(c);
  }
}

bool AutoplayBot::landingIsDeadly(glm::vec3 ball, float degrees) const {
  const glm::vec3 p = Turned(ball, degrees, 0.12f);
  for (const auto& c : deadly_)
    if (c && HorizontalGap(*c, p) < 0.22f) return true;
  return false;
}

bool AutoplayBot::wallInTheWay(glm::vec3 ball, float degrees) const {
  const float y = std::clamp(ball.y, 0.3f, 1.3f);
  const int steps = std::max(1, static_cast<int>(std::abs(degrees) / 3.0f));
  // The game stops a turn only toward a wall: one the ball already stands beside lets it
  // turn away, so a wall counts only where the turn brings the ball nearer to it.
  for (const auto& c : walls_) {
    if (!c) continue;
    float gap = HorizontalGap(*c, Turned(ball, 0, y));
    for (int k = 1; k <= steps; ++k) {
      const float next = HorizontalGap(*c, Turned(ball, degrees * static_cast<float>(k) / steps, y));
      if (next < 0.2f && next < gap) return true;
      gap = next;
    }
  }
  return false;
}

void AutoplayBot::steer() {
  rf::GamePlay* gp = rf::GamePlay::Instance;
  rf::TouchRotate* touch = rf::TouchRotate::Instance;
  if (!gp || !touch || !gp->GetBallController() || world_.time().timeScale == 0 || !touch->enabled()) {
    release();
    return;
  }
  eng::GameObject& ball = gp->GetBallController()->gameObject();
  if (!ball.activeInHierarchy()) {
    release();
    return;
  }
  const glm::vec2 window = world_.input().windowSize();
  if (!down_) {
    // Where the game says a press reaches the tower: a fixed point low on the screen lands on
    // the banner once a home bar lifts it there.
    const auto at = gp->GetGameView() ? gp->GetGameView()->PixelOf(rf::GameView::Control::TowerSurface) : std::nullopt;
    press(at.value_or(glm::vec2(window.x * 0.5f, window.y * 0.78f)));
    return;
  }
  scanTower();
  const glm::vec3 pos = ball.transform().position();
  const float ballYaw = glm::degrees(std::atan2(pos.x, pos.z));
  // Seconds until the ball comes down near the ring.
  const auto* body = ball.getComponent<eng::RigidBody>();
  const float vy = body ? body->velocity().y : 0;
  const float g = 26.0f, danger = 0.45f;
  float tLand = 0;
  if (pos.y > danger) tLand = (vy + std::sqrt(std::max(0.0f, vy * vy + 2 * g * (pos.y - danger)))) / g;
  const float degPerFrame = kPixelsPerFrame * touch->speed;
  auto reachable = [&](float turn) { return std::abs(turn) / degPerFrame / 60.0f + 0.05f < tLand; };
  if (seekObstacles_)
    for (const auto& c : deadly_)
      if (c) {
        const glm::vec3 at = c->transform().position();
        const float need = Wrap180(glm::degrees(std::atan2(at.x, at.z)) - ballYaw);
        const float pixels = std::clamp(need / touch->speed, -kPixelsPerFrame, kPixelsPerFrame);
        const glm::vec2 next = pointer_ + glm::vec2(pixels, 0);
        if (next.x < window.x * 0.06f || next.x > window.x * 0.94f)
          release();
        else if (std::abs(need) > 1.0f)
          moveTo(next);
        return;
      }

  float turn = 0;
  bool haveTurn = false;
  if (const auto target = targetYaw()) {
    const float need = Wrap180(*target - ballYaw);
    for (float option : {need, need > 0 ? need - 360.0f : need + 360.0f}) {
      if (std::abs(need) < 2.0f) {
        haveTurn = true;  // already there
        break;
      }
      if (wallInTheWay(pos, option) || landingIsDeadly(pos, option)) continue;
      if (!reachable(option)) continue;
      turn = option;
      haveTurn = true;
      break;
    }
  }
  if (!haveTurn && landingIsDeadly(pos, 0)) {
    // Step aside to the nearest spot that is safe to land on.
    for (int degrees = 8; degrees <= 180 && !haveTurn; degrees += 8)
      for (float option : {static_cast<float>(degrees), -static_cast<float>(degrees)})
        if (!wallInTheWay(pos, option) && !landingIsDeadly(pos, option) && (reachable(option) || tLand <= 0)) {
          turn = option;
          haveTurn = true;
          break;
        }
  }
  if (!haveTurn || std::abs(turn) < 0.5f) return;
  // The tower's yaw goes down by pixels x speed: items move by -pixels x speed toward the ball.
  const float pixels = std::clamp(turn / touch->speed, -kPixelsPerFrame, kPixelsPerFrame);
  glm::vec2 next = pointer_ + glm::vec2(pixels, 0);
  if (next.x < window.x * 0.06f || next.x > window.x * 0.94f) {
    release();
    return;  // re-press at the centre next frame
  }
  moveTo(next);
}

}  // namespace app
