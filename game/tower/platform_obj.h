// One ring of the tower: solid and breakable pieces, marked spots, decoration anchors and a
// lock position. The ball decides from its state whether a hit breaks it.
#pragma once
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/mesh_renderer.h"
#include "game/tower/ring_piece.h"
#include "game/tower/ring_sight.h"

namespace rf {

class GamePlay;
class IPlatformDecorator;

class PlatformObj : public eng::Component {
 public:
  // Template data.
  bool canLock = false;
  bool isReward = false;
  eng::Transform* m_locked = nullptr;
  std::vector<eng::Transform*> m_WallPoint;
  std::vector<eng::GameObject*> pians;
  std::vector<eng::MeshRenderer*> Yuanhuans;
  std::vector<eng::MeshRenderer*> TouMingHuan;
  // The ring's share of the central pole: coloured like the solid pieces, stays when they fly.
  std::vector<eng::MeshRenderer*> poleParts;
  std::vector<eng::Transform*> SpawnPoints;
  std::vector<eng::GameObject*> rewardPians;
  // Every arc piece, glass and solid, with the meshes it may be drawn with; the pole part's
  // mesh without its caps, for under another ring.
  std::vector<RingPiece> pieces;
  eng::MeshPtr poleCapped, poleUncapped;
  // Every decoration point as built: the decorator takes the ones it uses out of SpawnPoints.
  std::vector<eng::Transform*> builtSpawnPoints;

  // State.
  GamePlay* level = nullptr;  // the level built with this ring: its theme, its pay-out, where a turn goes
  static constexpr std::size_t kDecorationRoom = 32;  // reserved, so decorating does not allocate
  bool locked = false;
  bool turn = false;
  bool show = false;
  std::vector<eng::Ref<eng::GameObject>> decorations;
  glm::quat turnRotation{1, 0, 0, 0};
  bool rewardGiven = false;

  void onCreate() override;
  // A ring taken up again from its pool (a ring outlives the scene it stood in): as built, dark
  // and whole, its covered meshes to be made anew for the tower it joins.
  void onReuse() override;
  void start() override;
  void update(float dt) override;
  void onDestroy() override;

  void SetPian(bool on);
  void SetColor();
  // Decorated as the new top ring, by the level's decorator (a turning ring takes none).
  void Spawn(IPlatformDecorator& decorator);
  void Turn();
  void Clear();
  void OnAnNuiCol();

  // What is drawn. Standing: the top ring, a turning one, or one that lost the ring above it
  // (`standsWhole`). Under another ring most of the top is left out; deeper still, the ring is
  // drawn as two joined meshes (solid with its pole part, glass), as a software rasteriser pays
  // per object. Flying pieces are drawn whole. The template makes the two joined renderers,
  // without a mesh until the ring lies deep in a tower.
  RingFaces faces = RingFaces::Standing;
  bool standsWhole = false;
  eng::MeshRenderer* joinedSolid = nullptr;
  eng::MeshRenderer* joinedGlass = nullptr;
  // Made while the level is built: the covered shapes under `above` (with `twoAbove` over it,
  // if any) and the joined meshes.
  void PrepareCovered(const PlatformObj& above, const PlatformObj* twoAbove);
  void ShowFaces(RingFaces f);

  // Clears in `shown` the sectors of this ring's joined meshes that the standing rings above it
  // hide from an eye at `localEye` (in the mesh's own space).
  void HideUnderRingsAbove(const eng::MeshRenderer& r, const eng::YawSectors& sectors, const glm::vec3& localEye,
                           eng::YawSectors::Masks& shown) const;
  // The tops of its solid pieces, in its own frame, as they stand in the tower.
  const SolidTop& Top() const;

 private:
  mutable SolidTop top_;
  mutable bool topKnown_ = false;
  // The ring's shape for DeepRingParts (0 until first asked): its template's, so it outlives reuse.
  std::uint32_t ShapeId();
  std::uint32_t shapeId_ = 0;
};

}  // namespace rf
