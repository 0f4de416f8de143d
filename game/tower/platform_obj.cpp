// Ring behaviour: marked spots, theme colours, decoration, turning and breaking apart.
#include "game/tower/platform_obj.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <exception>

#include "engine/render/mesh_cache.h"
#include "engine/render/mesh_renderer.h"
#include "game/play/game_play.h"
#include "game/tower/ambient_color_set.h"
#include "game/tower/covered_top.h"
#include "game/tower/platform_decorator.h"
#include "game/tower/platform_move.h"
#include "engine/physics/physics.h"
#include "game/tower/rotation_math.h"

namespace rf {
namespace {
// A flying piece is scenery: it must not catch the ball.
void DisableRingCollision(eng::GameObject& piece) {
  for (const auto& c : piece.components())
    if (auto* col = dynamic_cast<eng::Collider*>(c.get())) col->setEnabled(false);
}
// Where a piece's middle points, as a yaw in degrees (0 = +z, toward +x positive).
float Yaw(const eng::Transform& t) {
  const glm::vec3 f = t.rotation() * glm::vec3(0, 0, 1);
  return glm::degrees(std::atan2(f.x, f.z));
}
}  // namespace

void PlatformObj::onCreate() {
  turnRotation = eng::Transform::fromEuler({0, 180, 0});
  decorations.reserve(kDecorationRoom);
}

void PlatformObj::start() {
  SetColor();
  if (isReward) turnRotation = eng::Transform::fromEuler({0, 130, 0});
}

void PlatformObj::update(float dt) {
  if (!turn) return;
  transform().setRotation(NormalizedLerp(transform().rotation(), turnRotation, 15.0f * dt));
}

void PlatformObj::onDestroy() {
  Yuanhuans.clear();
  SpawnPoints.clear();
}

void PlatformObj::SetPian(bool on) {
  if (turn) return;
  for (eng::GameObject* p : isReward ? rewardPians : pians)
    if (p) p->setActive(on);
}

void PlatformObj::SetColor() {
  GamePlay* gp = GamePlay::Instance;
  if (!gp || !gp->CurrentBgAndColor) return;
  const AmbientColorSet& theme = *gp->CurrentBgAndColor;
  for (eng::MeshRenderer* r : Yuanhuans)
    if (r) r->setMaterial(theme.yuanhuan);
  for (eng::MeshRenderer* r : TouMingHuan)
    if (r) r->setMaterial(theme.toumingyuanhuan);
  for (eng::MeshRenderer* r : poleParts)
    if (r) r->setMaterial(theme.yuanhuan);
}

void PlatformObj::Spawn() {
  if (turn) return;
  decorations.clear();
  GamePlay* gp = GamePlay::Instance;
  if (!gp || !gp->m_Spawn) return;
  const char* stopped = nullptr;
  try {
    stopped = gp->m_Spawn->Decorate(*this, SpawnPoints, m_WallPoint);
  } catch (const std::exception& e) {
    eng::log::debug(std::string("ring decoration stopped: ") + e.what());
  }
  if (stopped) {
    // Written from a fixed buffer: a ring that cannot be decorated whole is part of play.
    char line[160];
    std::snprintf(line, sizeof line, "ring decoration stopped: %s", stopped);
    eng::log::debug(line);
  }
}

void PlatformObj::Turn() {
  turn = true;
  if (GamePlay* gp = GamePlay::Instance) transform().setParent(&gp->transform(), true);
  for (eng::GameObject* p : pians)
    if (p) p->setActive(false);
  OnAnNuiCol();
  ShowStanding();  // turning, it no longer lies as it did under the ring above
}

void PlatformObj::Clear() {
  if (isReward && !rewardGiven) {
    rewardGiven = true;
    if (GamePlay::Instance) GamePlay::Instance->GetReward();
  }
  for (RingPiece& p : pieces)
    if (!p.glass && p.renderer) p.renderer->setMesh(p.whole);  // a loose piece shows every side
  for (eng::MeshRenderer* r : Yuanhuans) {
    if (!r) continue;
    eng::GameObject& piece = r->gameObject();
    piece.transform().setParent(nullptr, true);
    DisableRingCollision(piece);
    // The template gives each solid piece its motion, waiting; a break sets it going.
    if (auto* move = piece.getComponent<PlatformMove>()) move->setEnabled(true);
    else piece.addComponent<PlatformMove>();
  }
  Yuanhuans.clear();
  world().destroy(&gameObject());
}

void PlatformObj::ShowStanding() {
  for (RingPiece& p : pieces) {
    if (!p.standing) p.standing = eng::MeshCache::instance().arcPrism(StandingShape(p));
    if (p.renderer) p.renderer->setMesh(p.standing);
  }
}

void PlatformObj::ShowUnder(const PlatformObj& above) {
  YawStretch glass[8];
  std::size_t count = 0;
  for (const RingPiece& g : above.pieces) {
    if (!g.glass || !g.renderer) continue;
    if (count == std::size(glass)) return ShowStanding();  // more glass than is ever built: keep it all
    glass[count++] = {Yaw(g.renderer->transform()) + g.shape.startAngle, g.shape.span};
  }
  for (RingPiece& p : pieces) {
    if (!p.renderer) continue;
    if (!p.standing) p.standing = eng::MeshCache::instance().arcPrism(StandingShape(p));
    p.renderer->setMesh(eng::MeshCache::instance().arcPrism(
        CoveredTopShape(StandingShape(p), Yaw(p.renderer->transform()), std::span(glass, count))));
  }
}

void PlatformObj::OnAnNuiCol() {
  const bool any = !decorations.empty();
  for (auto& d : decorations)
    if (eng::GameObject* o = d.get()) world().destroy(o);
  decorations.clear();
  if (any) locked = false;
}

}  // namespace rf
