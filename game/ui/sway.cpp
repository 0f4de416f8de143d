// Sway: an endless ping-pong of the anchored position, owned by the element, so it ends with
// the use it was started in.
#include "game/ui/sway.h"

#include "engine/tween/tween.h"
#include "engine/ui/ui.h"

namespace rf {

void Sway::start() {
  auto* r = gameObject().getComponent<eng::ui::UiRect>();
  if (!r) return;
  eng::tween::value(gameObject(), from, to, seconds, [r](const glm::vec2& p) { r->setAnchoredPosition(p); })
      .ease(eng::Ease::InOutSine)
      .loopPingPong();
}

}  // namespace rf
