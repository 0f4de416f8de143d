// HintAni: an anchored move of the message and a timed return to the pool.
#include "game/fx/hint_ani.h"

#include "engine/tween/tween.h"
#include "game/fx/pool_manager.h"

namespace rf {

void HintAni::Init(const std::string& message) {
  eng::GameObject* self = &gameObject();
  auto* own = self->getComponent<eng::ui::UiRect>();
  if (rct) rct->setAnchoredPosition(kStart);
  if (txtMessage) txtMessage->setText(message);
  eng::tween::cancelAll(*self);
  if (own) {
    // Straight to the tween system: the two-number overload wraps the setter in a second
    // function too big to keep inline, and a message shows on every ring pass.
    if (auto* tweens = world().system<eng::TweenSystem>())
      tweens->animateValue(*self, glm::vec4(own->anchoredPosition(), 0, 0), glm::vec4(kEnd, 0, 0), 2, kMoveSeconds,
                           [own](const glm::vec4& v) { own->setAnchoredPosition(glm::vec2(v)); });
    else
      eng::tween::value(*self, own->anchoredPosition(), kEnd, kMoveSeconds,
                        [own](const glm::vec2& p) { own->setAnchoredPosition(p); });
  }
  eng::Scheduler& s = world().scheduler();
  if (release_) s.cancel(release_);
  release_ = s.after(
      kLifeSeconds,
      [this, self] {
        release_ = 0;
        PoolManager::Instance().Release(self);
      },
      self);
}

}  // namespace rf
