// One ring of the tower: solid and breakable pieces, marked spots, decoration anchors and a
// lock position. The ball decides from its state whether a hit breaks it.
#pragma once
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/core.h"
#include "game/tower/ring_piece.h"

namespace eng {
class MeshRenderer;
}

namespace rf {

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
  // Every arc piece, glass and solid, with the meshes it may be drawn with.
  std::vector<RingPiece> pieces;

  // State.
  static constexpr std::size_t kDecorationRoom = 32;  // reserved, so decorating does not allocate
  bool locked = false;
  bool turn = false;
  bool show = false;
  std::vector<eng::Ref<eng::GameObject>> decorations;
  glm::quat turnRotation{1, 0, 0, 0};
  bool rewardGiven = false;

  void onCreate() override;
  void start() override;
  void update(float dt) override;
  void onDestroy() override;

  void SetPian(bool on);
  void SetColor();
  void Spawn();
  void Turn();
  void Clear();
  void OnAnNuiCol();

  // The faces drawn: standing in the tower (the top ring, a turning one, or the one under a
  // turning ring), or under `above`, which hides most of this ring's top; flying pieces are
  // drawn whole.
  void ShowStanding();
  void ShowUnder(const PlatformObj& above);
};

}  // namespace rf
