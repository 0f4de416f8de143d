// ScoreAni: a colour tween on the text, released to the pool when it ends.
#include "game/fx/score_ani.h"

#include "engine/tween/tween.h"
#include "game/fx/pool_manager.h"

namespace rf {

void ScoreAni::Init(eng::Transform*) {
  if (txt) txt->setColor({1, 1, 1, 1});
  transform().setLocalScale({1, 1, 1});
  gameObject().setActive(true);
  eng::GameObject* self = &gameObject();
  if (!txt) {
    PoolManager::Instance().Release(self);
    return;
  }
  eng::ui::Text* text = txt;
  // A text that is reused restarts from white, so a tween left from its last use must go.
  eng::tween::cancelAll(*self);
  eng::tween::value(*self, glm::vec4(1, 1, 1, 1), glm::vec4(0, 0, 0, 1), kSeconds, [text](const glm::vec4& c) {
    text->setColor(c);
  }).onComplete([self] { PoolManager::Instance().Release(self); });
}

}  // namespace rf
