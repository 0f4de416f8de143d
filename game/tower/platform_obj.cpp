// Ring behaviour: marked spots, theme colours, decoration, turning and breaking apart.
#include "game/tower/platform_obj.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <iterator>
#include <span>

#include "engine/physics/physics.h"
#include "engine/render/mesh_cache.h"
#include "engine/render/mesh_merge.h"
#include "engine/render/mesh_renderer.h"
#include "game/play/game_play.h"
#include "game/tower/ambient_color_set.h"
#include "game/tower/covered_top.h"
#include "game/tower/deep_ring_parts.h"
#include "game/tower/deep_ring_yaws.h"
#include "game/tower/platform_decorator.h"
#include "game/tower/platform_move.h"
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
  setUpdating(false);  // a standing ring has nothing to do each frame; Turn() starts the swing
}

void PlatformObj::onReuse() {
  level = nullptr;
  locked = false;
  turn = false;
  show = false;
  decorations.clear();
  turnRotation = eng::Transform::fromEuler({0, 180, 0});
  rewardGiven = false;
  standsWhole = false;
  SpawnPoints.assign(builtSpawnPoints.begin(), builtSpawnPoints.end());
  Yuanhuans.clear();
  for (const RingPiece& p : pieces)
    if (!p.glass && p.renderer) Yuanhuans.push_back(p.renderer);
  for (eng::MeshRenderer* joined : {joinedSolid, joinedGlass})
    if (joined) joined->setMesh(nullptr);
  for (RingPiece& p : pieces) p.underTop = p.underDeep = nullptr;
  topKnown_ = false;
  ShowFaces(RingFaces::Standing);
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
  if (!level || !level->GetCurrentBgAndColor()) return;
  const AmbientColorSet& theme = *level->GetCurrentBgAndColor();
  for (eng::MeshRenderer* r : Yuanhuans)
    if (r) r->setMaterial(theme.yuanhuan);
  for (eng::MeshRenderer* r : TouMingHuan)
    if (r) r->setMaterial(theme.toumingyuanhuan);
  for (eng::MeshRenderer* r : poleParts)
    if (r) r->setMaterial(theme.yuanhuan);
  if (joinedSolid) joinedSolid->setMaterial(theme.yuanhuanFar ? theme.yuanhuanFar : theme.yuanhuan);
  if (joinedGlass)
    joinedGlass->setMaterial(theme.toumingyuanhuanFar ? theme.toumingyuanhuanFar : theme.toumingyuanhuan);
}

void PlatformObj::Spawn(IPlatformDecorator& decorator) {
  if (turn) return;
  decorations.clear();
  if (const char* stopped = decorator.Decorate(*this, SpawnPoints, m_WallPoint)) {
    // Written from a fixed buffer: a ring that cannot be decorated whole is part of play.
    char line[160];
    std::snprintf(line, sizeof line, "ring decoration stopped: %s", stopped);
    eng::log::debug(line);
  }
}

void PlatformObj::Turn() {
  turn = true;
  setUpdating(true);
  if (level) transform().setParent(&level->transform(), true);
  for (eng::GameObject* p : pians)
    if (p) p->setActive(false);
  OnAnNuiCol();
  ShowFaces(RingFaces::Standing);  // turning, it no longer lies as it did under the ring above
}

void PlatformObj::Clear() {
  if (isReward && !rewardGiven) {
    rewardGiven = true;
    if (level) level->GetReward();
  }
  ShowFaces(RingFaces::Standing);
  for (RingPiece& p : pieces)
    if (!p.glass && p.renderer) p.renderer->setMesh(p.whole);  // a loose piece shows every side
  for (eng::MeshRenderer* r : Yuanhuans) {
    if (!r) continue;
    eng::GameObject& piece = r->gameObject();
    piece.transform().setParent(nullptr, true);
    DisableRingCollision(piece);
    // The template gives each solid piece its motion, waiting; a break sets it going.
    if (auto* move = piece.getComponent<PlatformMove>())
      move->setEnabled(true);
    else
      piece.addComponent<PlatformMove>();
  }
  Yuanhuans.clear();
  world().destroy(&gameObject());
}

namespace {
// The glass of `ring` as yaw stretches; false if it has more than `out` holds.
bool GlassOf(const PlatformObj& ring, std::span<YawStretch> out, std::size_t& count) {
  count = 0;
  for (const RingPiece& g : ring.pieces) {
    if (!g.glass || !g.renderer) continue;
    if (count == out.size()) return false;
    out[count++] = {Yaw(g.renderer->transform()) + g.shape.startAngle, g.shape.span, true};
  }
  return true;
}

bool Overlap(const YawStretch& a, const YawStretch& b, float widen) {
  const float d = std::fmod(std::fmod(b.start - widen - a.start, 360.0f) + 360.0f, 360.0f);
  return d < a.span || d + b.span + 2 * widen > 360.0f;
}
}  // namespace

std::uint32_t PlatformObj::ShapeId() {
  if (shapeId_) return shapeId_;
  // Everything the covered meshes are made from: each piece's shape and where the ring holds
  // it, the pole parts. Rings of one template come out alike.
  std::vector<std::uint32_t> content;
  std::vector<eng::MeshPtr> held;
  for (const RingPiece& p : pieces) {
    if (!p.renderer) continue;
    const eng::ArcPrismDesc& d = p.shape;
    for (float f : {d.innerRadius, d.outerRadius, d.startAngle, d.span, d.thickness, d.segmentsPerDegree, d.topRim,
                    d.topOpenStart, d.topOpenSpan, d.topOpenRim})
      PutKeyWord(content, f);
    content.push_back(d.faces);
    content.push_back((p.glass ? 1u : 0u) | (p.solidNeighbours ? 2u : 0u));
    PutKeyWords(content, {nullptr, PlaceInRing(p.renderer->transform(), transform())});
  }
  content.push_back(0xffffffffu);  // pieces end, poles begin
  for (eng::MeshRenderer* pole : poleParts)
    if (pole) {
      const PlacedMesh placed{pole == poleParts[0] && poleUncapped ? poleUncapped : pole->mesh(),
                              PlaceInRing(pole->transform(), transform())};
      PutKeyWords(content, placed);
      held.push_back(placed.mesh);
    }
  shapeId_ = DeepRingParts::Instance().ShapeId(content, std::move(held));
  return shapeId_;
}

void PlatformObj::PrepareCovered(const PlatformObj& above, const PlatformObj* twoAbove) {
  YawStretch glass[8], higher[8];
  std::size_t count = 0, higherCount = 0;
  eng::MeshCache& cache = eng::MeshCache::instance();
  DeepRingParts& sorted = DeepRingParts::Instance();
  const bool known = GlassOf(above, glass, count) && (!twoAbove || GlassOf(*twoAbove, higher, higherCount));
  // Deeper, glass above shows whole only where more glass lies over it.
  YawStretch deep[8];
  bool column = !known;  // glass above lies under glass too
  for (std::size_t i = 0; known && i < count; ++i) {
    deep[i] = glass[i];
    deep[i].seenWhole = !twoAbove;
    for (std::size_t k = 0; k < higherCount && !deep[i].seenWhole; ++k)
      deep[i].seenWhole = Overlap(glass[i], higher[k], kSeenThroughGlass);
    column = column || (twoAbove && deep[i].seenWhole);
  }
  for (RingPiece& p : pieces)
    if (p.renderer && !p.standing) p.standing = cache.arcPrism(StandingShape(p));
  if (!known) {  // more glass than is ever built: keep it all in view
    for (RingPiece& p : pieces)
      if (p.renderer) p.underTop = p.underDeep = p.standing;
    return;
  }
  const bool joined = (joinedSolid && joinedSolid->mesh()) || (joinedGlass && joinedGlass->mesh());
  // The cover as the ring itself sees it: the glass above by its yaw round this ring, to a
  // sixteenth of a degree (rings stand at whole steps of five; finer is rounding).
  thread_local std::vector<std::uint32_t> key;
  key.assign({ShapeId(), twoAbove ? 1u : 0u, column ? 1u : 0u, static_cast<std::uint32_t>(count)});
  const float ringYaw = Yaw(transform());
  for (std::size_t i = 0; i < count; ++i) {
    const float round = std::fmod(std::fmod(glass[i].start - ringYaw, 360.0f) + 360.0f, 360.0f);
    key.push_back(static_cast<std::uint32_t>(std::lround(round * 16.0f)) % (360u * 16u));
    key.push_back(static_cast<std::uint32_t>(std::lround(glass[i].span * 16.0f)));
    key.push_back(deep[i].seenWhole ? 1u : 0u);
  }
  const DeepRingParts::Cover* cover = sorted.FindCover(key);
  if (!cover) {
    DeepRingParts::Cover made;
    for (RingPiece& p : pieces) {
      if (!p.renderer) continue;
      const float yaw = Yaw(p.renderer->transform());
      made.underTop.push_back(cache.arcPrism(CoveredTopShape(StandingShape(p), yaw, std::span(glass, count))));
      eng::ArcPrismDesc deepShape = CoveredTopShape(StandingShape(p), yaw, std::span(deep, count));
      if constexpr (eng::kSectorBounds) deepShape.radialCut = kDeepRingCut;
      made.underDeep.push_back(cache.arcPrism(deepShape));
    }
    if (twoAbove) {
      // The joined meshes' parts, in the ring's own frame, each sorted once for the process.
      float outer = 0;
      for (const RingPiece& p : pieces) outer = std::max(outer, p.shape.outerRadius);
      std::vector<PlacedMesh> glassPlaced, poles;
      std::size_t k = 0;
      for (const RingPiece& p : pieces) {
        if (!p.renderer) continue;
        const PlacedMesh placed{made.underDeep[k++], PlaceInRing(p.renderer->transform(), transform())};
        (p.glass ? made.see : made.solid).push_back(&sorted.Piece(placed, outer));
        if (p.glass) glassPlaced.push_back(placed);
      }
      for (eng::MeshRenderer* pole : poleParts)
        if (pole)
          poles.push_back({pole == poleParts[0] && poleUncapped ? poleUncapped : pole->mesh(),
                           PlaceInRing(pole->transform(), transform())});
      if (!poles.empty()) {
        const eng::YawSortedPart& pole = sorted.Pole(poles, glassPlaced, outer);
        if (!pole.indices.empty()) made.solid.push_back(&pole);
      }
    }
    sorted.KeepCover(key, std::move(made));
    cover = sorted.FindCover(key);
  }
  std::size_t k = 0;
  for (RingPiece& p : pieces) {
    if (!p.renderer) continue;
    p.underTop = cover->underTop[k];
    p.underDeep = cover->underDeep[k++];
  }
  if (!twoAbove || joined) return;  // right under the top ring it never lies deeper; joined once a level
  float outer = 0;
  for (const RingPiece& p : pieces) outer = std::max(outer, p.shape.outerRadius);
  auto join = [&](const std::vector<const eng::YawSortedPart*>& parts, eng::MeshRenderer* out) {
    if (parts.empty() || !out) return;
    out->setMesh(std::make_shared<const eng::Mesh>(JoinDeepRing(parts, outer, column)));
    out->setEnabled(false);
    if constexpr (eng::kSectorBounds)
      out->occlusion = {[](const void* ring, const eng::MeshRenderer& mesh, const eng::YawSectors& sectors,
                           const glm::vec3& eye, eng::YawSectors::Masks& shown) {
                          static_cast<const PlatformObj*>(ring)->HideUnderRingsAbove(mesh, sectors, eye, shown);
                        },
                        this};
  };
  join(cover->solid, joinedSolid);
  join(cover->see, joinedGlass);
  SetColor();
}

void PlatformObj::ShowFaces(RingFaces f) {
  const bool joined = f == RingFaces::UnderDeep && joinedSolid && joinedSolid->mesh();
  const bool glassJoined = joinedGlass && joinedGlass->mesh();
  for (RingPiece& p : pieces) {
    if (!p.renderer) continue;
    const eng::MeshPtr& m = f == RingFaces::Standing ? p.standing : f == RingFaces::UnderTop ? p.underTop : p.underDeep;
    if (m) p.renderer->setMesh(m);
    p.renderer->setEnabled(!joined || (p.glass && !glassJoined));
  }
  for (eng::MeshRenderer* pole : poleParts)
    if (pole) pole->setEnabled(!joined);
  // Under another ring the pole part's top cap lies against the part above.
  if (!poleParts.empty() && poleParts[0] && poleCapped && poleUncapped)
    poleParts[0]->setMesh(f == RingFaces::Standing ? poleCapped : poleUncapped);
  if (joinedSolid) joinedSolid->setEnabled(joined);
  if (joinedGlass) joinedGlass->setEnabled(joined && glassJoined);
  faces = f;
}

const SolidTop& PlatformObj::Top() const {
  if (topKnown_) return top_;
  topKnown_ = true;
  top_ = {};
  std::array<SolidSpan, 64> spans{};
  std::size_t n = 0;
  float height = 0, inner = 0, outer = 1e9f;
  for (const RingPiece& p : pieces) {
    if (p.glass || !p.renderer) continue;
    if (n == spans.size()) return top_;
    const glm::mat4 place = PlaceInRing(p.renderer->transform(), transform());
    const eng::ArcPrismDesc& d = p.shape;
    const float top = place[3][1] + d.thickness * 0.5f;
    // Every piece lies flat at one height, or no plane holds their tops.
    if (n > 0 && std::abs(top - height) > 1e-4f) return top_;
    height = top;
    const float yaw = glm::degrees(std::atan2(place[2][0], place[2][2]));
    spans[n++] = {yaw + d.startAngle, d.span};
    inner = std::max(inner, d.innerRadius);
    const float step = d.span / static_cast<float>(std::max(1, eng::arcPrismSegments(d)));
    outer = std::min(outer, d.outerRadius * std::cos(glm::radians(step * 0.5f)));
  }
  if (n > 0) top_ = MakeSolidTop(std::span(spans.data(), n), height, inner, outer);
  return top_;
}

void PlatformObj::HideUnderRingsAbove(const eng::MeshRenderer& r, const eng::YawSectors& sectors,
                                      const glm::vec3& localEye, eng::YawSectors::Masks& shown) const {
  if (!level || turn || gameObject().destroying()) return;
  const std::vector<PlatformObj*>& tiers = level->GetTierList();
  // Looked for from the top, where the rings in view are.
  auto self = std::find(tiers.rbegin(), tiers.rend(), this);
  if (self == tiers.rend()) return;
  // The nearest rings above. A line of sight from the far side crosses the tower on its way up,
  // and rings well above still stand in it (in the render bench, 6 rings hide 9 % of a frame's
  // instructions, 16 rings 14 %); further up the lines have moved on past the tower's edge.
  constexpr int kTried = 16;
  std::array<SolidTop, kTried> above;
  int n = 0;
  // The mesh's frame turned and moved but not scaled, so a ring's place in it comes from dot
  // products with its axes.
  const glm::mat4& mesh = r.transform().localToWorld();
  const glm::vec3 mx(mesh[0]), my(mesh[1]), mz(mesh[2]), mo(mesh[3]);
  auto near = [](float a, float b) { return std::abs(a - b) < 1e-4f; };
  if (!near(glm::dot(mx, mx), 1) || !near(glm::dot(my, my), 1) || !near(glm::dot(mz, mz), 1) ||
      !near(glm::dot(mx, my), 0) || !near(glm::dot(mz, my), 0))
    return;
  // The ring's own place counts from the list's start: the rings above follow it.
  for (auto j = static_cast<std::size_t>(tiers.rend() - self); j < tiers.size() && n < kTried; ++j) {
    const PlatformObj& ring = *tiers[j];
    // A turning ring is on its way out, and a breaking one gone: neither stands where it did.
    if (ring.turn || ring.gameObject().destroying()) continue;
    const SolidTop& top = ring.Top();
    if (!top.whole && top.wedges == 0) continue;
    const glm::mat4& m = ring.transform().localToWorld();
    const glm::vec3 rx(m[0]), ry(m[1]), rz(m[2]), d = glm::vec3(m[3]) - mo;
    // Upright on the same axis, unscaled, or its tops lie in no plane of this frame.
    const bool upright = near(glm::dot(my, ry), 1) && near(glm::dot(my, rx), 0) && near(glm::dot(my, rz), 0) &&
                         std::abs(glm::dot(mx, d)) < 1e-3f && std::abs(glm::dot(mz, d)) < 1e-3f &&
                         near(glm::dot(rx, rx), 1);
    if (!upright) continue;
    above[static_cast<std::size_t>(n++)] = Placed(top, glm::dot(mx, rz), glm::dot(mz, rz), glm::dot(my, d));
  }
  if (n == 0) return;
  constexpr float kMargin = 0.003f;  // for rounding: far under a pixel
  for (int g = 0; g < sectors.groupCount; ++g) {
    const eng::YawSectors::Group& group = sectors.groups[static_cast<std::size_t>(g)];
    std::uint32_t& mask = shown[static_cast<std::size_t>(g)];
    if (group.always) continue;
    for (int s = 0; s < eng::YawSectors::kSectors; ++s) {
      if (!(mask >> s & 1u)) continue;
      const eng::SectorBounds& b = group.bounds[static_cast<std::size_t>(s)];
      if (b.empty()) continue;
      const eng::SectorHull hull = eng::sectorHull(b);
      for (int k = 0; k < n; ++k)
        if (HiddenBy(hull, localEye, above[static_cast<std::size_t>(k)], kMargin)) {
          mask &= ~(1u << s);
          break;
        }
    }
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
