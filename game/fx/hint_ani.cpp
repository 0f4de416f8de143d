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
  if (own)
    eng::tween::value(*self, own->anchoredPosition(), kEnd, kMoveSeconds,
                      [own](const glm::vec2& p) { own->setAnchoredPosition(p); });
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
