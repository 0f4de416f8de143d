// The tower's drag input: a horizontal drag turns the tower; side rays stop the turn at walls.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/core.h"

namespace rf {

class BallShadow;

class TouchRotate : public eng::Component {
 public:
  static inline TouchRotate* Instance = nullptr;

  eng::Transform* target = nullptr;      // the tower, turned by the drag
  eng::Transform* controller = nullptr;  // carries the tower: turned to leave the ball beside a wall that stops it
  eng::Transform* Ball = nullptr;
  std::vector<BallShadow*> rotateBalls;
  glm::vec3 lastPointer{0};
  bool isDown = false;
  float speed = 0.7f;
  std::function<void()> fristAction;
  bool leftClear = false;
  bool rightClear = false;
  float rightLeftLineDis = 0.4f;
  std::uint32_t LayerMask = 0;
  eng::Ref<eng::GameObject> hit;

  void onCreate() override;
  void onDestroy() override;
  void update(float dt) override;

  // Pointer on the input surface, in window pixels.
  void OnPointerDown(glm::vec2 pointer);
  void OnPointerUp();
  void Rest() { setEnabled(true); }
  void Close() { setEnabled(false); }
  void RotateBalls(float delta);
};

}  // namespace rf
