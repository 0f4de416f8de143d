// The decorator's placement rules, with the fixed order of random draws.
#include "game/tower/platform_decorator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/render/mesh_renderer.h"
#include "game/ball/ball_controller.h"
#include "game/play/game_play.h"
#include "game/tower/ambient_color_set.h"
#include "game/tower/an_nui_obj.h"
#include "game/tower/platform_obj.h"

namespace rf {
namespace {
// Result is in degrees, 0 to 180. A vector too short to have a direction yields 0, so a missing
// ball, or one on the tower's axis, makes every anchor count as right at the ball. The clamp keeps
// rounding from handing acos a value just past 1, which would give NaN.
float UnsignedAngle(glm::vec3 a, glm::vec3 b) {
  const float la = glm::length(a), lb = glm::length(b);
  if (la < 1e-6f || lb < 1e-6f) return 0.0f;
  const float c = std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f);
  return glm::degrees(std::acos(c));
}
glm::vec3 Flat(glm::vec3 v) { return {v.x, 0, v.z}; }
void Remove(std::vector<eng::Transform*>& v, eng::Transform* t) {
  v.erase(std::remove(v.begin(), v.end(), t), v.end());
}
}  // namespace

// A scripted draw replaces the world's generator entirely. Otherwise `ring` must already be set,
// which Decorate does first.
int PlatformDecorator::Draw(int min, int maxExclusive) {
  return draw ? draw(min, maxExclusive) : ring->world().random().range(min, maxExclusive);
}

// Both directions are flattened, so only the yaw around the tower counts and the ball's height has
// no effect.
float PlatformDecorator::AngleToBall(const eng::Transform& anchor) const {
  return UnsignedAngle(Flat(anchor.forward()), ballBearing);
}

// The members set here are what the Place helpers read. A returned reason may point into
// `failure_`, so it holds only until the next call on this decorator.
const char* PlatformDecorator::Decorate(PlatformObj& r, std::vector<eng::Transform*>& spawnPoints,
                                        const std::vector<eng::Transform*>& wallPoints) {
  ring = &r;
  failure_[0] = '\0';
  glm::vec3 ball{0};
  if (const BallController* b = level.GetBallController()) ball = b->transform().position();
  ballBearing = {ball.x, 0, ball.z};

  // A placement that cannot be made stops the decoration there, later draws unmade.
  for (int i = 0; i < clusterCount; ++i)
    if (const char* stop = PlaceCluster(spawnPoints)) return stop;

  // Kind 2, the wall, can come up only on a lockable ring. The second draw is made only when the
  // kind matches and its flag is on, so the number of draws varies; a scripted sequence must
  // follow that. Values 6 to 9 of 0 to 9 place the part.
  const int kind = ring->canLock ? Draw(0, 3) : Draw(0, 2);
  if (kind == 0 && rotatingObstacles && Draw(0, 10) >= 6)
    if (const char* stop = PlaceRotating(level.Data().RotateZhangAi, false)) return stop;
  if (kind == 1 && rotatingWalls && Draw(0, 10) >= 6)
    if (const char* stop = PlaceRotating(level.Data().RotateWall, true)) return stop;
  if (kind == 2 && walls && Draw(0, 10) >= 6)
    if (const char* stop = PlaceWall(wallPoints)) return stop;

  if (locks && ring->canLock && Draw(0, 10) >= 5)
    if (const char* stop = PlaceLock(spawnPoints)) return stop;
  // Coins go last and get only the anchors that clusters and the lock left over.
  return PlaceCoins(spawnPoints);
}

const char* PlatformDecorator::PlaceCluster(std::vector<eng::Transform*>& spawnPoints) {
  std::vector<eng::Transform*>& far = far_;
  std::vector<eng::Transform*>& near = near_;
  far.clear();
  near.clear();
  // An anchor at exactly 30 degrees counts as near. `near` then doubles as the list of anchors to
  // take out of `spawnPoints`.
  for (eng::Transform* a : spawnPoints) (AngleToBall(*a) > 30.0f ? far : near).push_back(a);
  const int size = Draw(1, maxClusterSize + 1);
  if (far.empty()) return "no anchor away from the ball";
  // The first and last steps only reserve an anchor, leaving a gap on each side of the obstacles.
  // With size 2, i runs 0 to 3: obstacles go on 1 and 2, while 0 and 3 stay empty. If only three
  // far anchors exist, i = 3 wraps to the first, which is already listed.
  for (int i = 0; i <= size + 1; ++i) {
    eng::Transform* anchor = far[static_cast<std::size_t>(i) % far.size()];
    if (std::find(near.begin(), near.end(), anchor) == near.end()) near.push_back(anchor);
    if (i >= 1 && i <= size) {
      eng::GameObject* o = ring->world().instantiate(level.Data().ZhangAiWu, anchor);
      if (!o) return "no obstacle template";
      o->transform().setLocalPosition(level.Data().ZhangAiPos);
      o->transform().setLocalRotation({1, 0, 0, 0});
      ring->decorations.emplace_back(o);
    }
  }
  // Reached only when all obstacles were built; an earlier stop leaves `spawnPoints` untouched.
  for (eng::Transform* a : near) Remove(spawnPoints, a);
  return nullptr;
}

const char* PlatformDecorator::PlaceRotating(const std::string& templateName, bool colourAsWall) {
  eng::GameObject* o = ring->world().instantiate(templateName, &ring->transform());
  if (!o) {
    // A long template name is cut to fit the buffer.
    std::snprintf(failure_, sizeof failure_, "no rotating template %s", templateName.c_str());
    return failure_;
  }
  // On the tower's axis, at the ring's own height (the ring may still be rising into place).
  o->transform().setPosition({0, ring->transform().position().y, 0});
  // Whole degrees from -60 to 59, as the upper bound is exclusive.
  o->transform().setEulerAngles({0, static_cast<float>(Draw(-60, 60)), 0});
  if (colourAsWall && level.GetCurrentBgAndColor())
    if (auto* mr = o->getComponentInChildren<eng::MeshRenderer>())
      mr->setMaterial(level.GetCurrentBgAndColor()->yuanhuan);
  ring->decorations.emplace_back(o);
  return nullptr;
}

const char* PlatformDecorator::PlaceWall(const std::vector<eng::Transform*>& wallPoints) {
  eng::Transform* best = nullptr;
  float bestAngle = std::numeric_limits<float>::infinity();
  for (eng::Transform* a : wallPoints) {
    const float ang = UnsignedAngle(a->forward(), ballBearing);
    if (ang < bestAngle) {
      bestAngle = ang;
      best = a;
    }
  }
  // The anchor closest in angle to the ball decides. With anchors at 45 and 120 degrees the wall
  // stands at 45; with 20 and 90 none is built. That is no failure, so the lock and coins still
  // get their turn.
  if (!best || bestAngle <= 30.0f) return nullptr;
  eng::GameObject* o = ring->world().instantiate(level.Data().Wall, best);
  if (!o) return "no wall template";
  o->transform().setLocalPosition({0, 0, 0});
  o->transform().setLocalRotation({1, 0, 0, 0});
  o->transform().setLocalScale({1, 1, 1});
  if (level.GetCurrentBgAndColor())
    if (auto* mr = o->getComponentInChildren<eng::MeshRenderer>())
      mr->setMaterial(level.GetCurrentBgAndColor()->yuanhuan);
  ring->decorations.emplace_back(o);
  return nullptr;
}

// The button takes the free anchor nearest the lock position, compared by squared distance; on a
// tie the earlier one stays.
const char* PlatformDecorator::PlaceLock(std::vector<eng::Transform*>& spawnPoints) {
  if (!ring->m_locked) return "lockable ring without a lock anchor";
  eng::Transform* best = nullptr;
  float bestD = std::numeric_limits<float>::infinity();
  const glm::vec3 lockPos = ring->m_locked->position();
  for (eng::Transform* a : spawnPoints) {
    const glm::vec3 d = a->position() - lockPos;
    const float d2 = glm::dot(d, d);
    if (d2 < bestD) {
      bestD = d2;
      best = a;
    }
  }
  if (!best) return "no anchor left for the lock button";
  eng::GameObject* button = ring->world().instantiate(level.Data().AnNui, best);
  if (!button) return "no lock button template";
  button->transform().setLocalPosition(level.Data().ZhangAiPos);
  button->transform().setLocalRotation({1, 0, 0, 0});
  // Taken out so that no coin lands on the button.
  Remove(spawnPoints, best);
  if (button->transform().childCount() > 0)
    if (auto* an = button->transform().child(0)->gameObject().getComponent<AnNuiObj>()) {
      // The ring is found from the button when pressed: while the button stands, so does the ring
      // it sits on. A pointer is all the action holds, so making it does not allocate.
      an->Init([an] {
        if (PlatformObj* p = an->gameObject().getComponentInParent<PlatformObj>()) p->OnAnNuiCol();
      });
    }
  eng::GameObject* cover = ring->world().instantiate(level.Data().LockedObj, ring->m_locked);
  if (!cover) return "no lock cover template";
  cover->transform().setLocalPosition({0, 0, 0});
  cover->transform().setLocalRotation({1, 0, 0, 0});
  // Being in `decorations`, the cover is destroyed with the obstacles when the button calls
  // OnAnNuiCol, which also clears `locked`. The flag is set only once both button and cover exist.
  ring->decorations.emplace_back(cover);
  ring->locked = true;
  return nullptr;
}

// Draws 0 to 3 give no coins; otherwise one or two are wanted. Coins are not added to
// `decorations`, so OnAnNuiCol leaves them alone.
const char* PlatformDecorator::PlaceCoins(std::vector<eng::Transform*>& spawnPoints) {
  if (Draw(0, 10) < 4) return nullptr;
  int n = Draw(1, 3);
  for (std::size_t i = 0; i < spawnPoints.size() && n > 0; ++i) {
    const int k = Draw(0, static_cast<int>(spawnPoints.size()));
    eng::Transform* anchor = spawnPoints[static_cast<std::size_t>(k)];
    eng::GameObject* coin = ring->world().instantiate(level.Data().CoinObj, anchor);
    if (!coin) return "no coin template";
    coin->transform().setLocalPosition(level.Data().CoinsPos);
    coin->transform().setLocalRotation({1, 0, 0, 0});
    // Each used anchor leaves the list, so two coins never share one.
    spawnPoints.erase(spawnPoints.begin() + k);
    --n;
  }
  return nullptr;
}

}  // namespace rf
