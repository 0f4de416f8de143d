// The goal ring under the last ring: shows the next locked skin caged behind up to three
// padlocks; its lock button opens one padlock per level, the last one frees the skin.
#pragma once
#include <array>
#include <vector>

#include "engine/core/core.h"

namespace eng {
class MeshRenderer;
class RigidBody;
}  // namespace eng

namespace rf {

class AnNuiObj;
class GamePlay;

class LastPlatformObj : public eng::Component {
 public:
  AnNuiObj* m_AnNuiObj = nullptr;
  std::array<eng::GameObject*, 5> showGameObjs{};  // [0],[1] cage, [2],[3],[4] padlocks
  eng::Transform* spawnPoint = nullptr;
  bool isReward = false;
  GamePlay* level = nullptr;  // the level this ring ends: its balls, theme, ball and win
  eng::Ref<eng::RigidBody> cagedBody;
  eng::Transform* c1 = nullptr;
  eng::Transform* c2 = nullptr;
  eng::Transform* c3 = nullptr;
  bool show = false;
  std::vector<eng::MeshRenderer*> MeshRenderer;
  bool turningBack = false;

  void start() override;
  void update(float dt) override;
  void SetColor();
  void Show();
  void Unlock();

  eng::Ref<eng::GameObject> cagedBall;
  // The ball built ahead for the cage, until the cage shows (nullptr then, or without a target).
  eng::GameObject* WaitingBall() const { return idleBall_.get(); }

 private:
  void FlyPadlock(std::size_t index, bool thenOpenCage);
  // The caged skin's ball, built with the ring and kept inactive until the cage shows.
  void BuildCagedBall();
  eng::GameObject* TakeCagedBall(int id);

  eng::Ref<eng::GameObject> idleBall_;
  int idleBallId_ = -1;
};

}  // namespace rf
