// TryOn: the offer's gating, the video request and the lent skin.
#include "game/ui/try_on.h"

#include "game/data/skin_manager.h"
#include "game/play/game_play.h"
#include "game/play/global.h"
#include "game/services/ads_control.h"
#include "game/services/event_record.h"
#include "game/ui/touch_link.h"

namespace rf {

void TryOn::start() {
  if (btnClose) btnClose->onClick.add([this] { Decline(); });
  if (btnOK) btnOK->onClick.add([this] { Watch(); });
  AdsControl* ads = AdsControl::Instance;
  if (ads && ads->HasVideo() && !Global::showTryOn) {
    // The offer counts as made from here on, even when no skin is left to offer.
    Global::showTryOn = true;
    offeredSkinId = SkinManager::Instance().RandomLockedSkinId();
    if (offeredSkinId != -1) {
      world().time().timeScale = 0;
      if (img && offeredSkinId >= 0 && offeredSkinId < kSkinCount)
        img->setSprite(balls[static_cast<std::size_t>(offeredSkinId)]);
      return;
    }
  }
  gameObject().setActive(false);
}

// The popup hides rather than goes: it is part of the HUD the next level takes up again.
void TryOn::Decline() {
  gameObject().setActive(false);
  world().time().timeScale = 1;
}

void TryOn::Watch() {
  AdsControl* ads = AdsControl::Instance;
  if (!ads) return;
  // The reward may come after this popup is gone (closed, or a scene load took the HUD back);
  // it then does nothing.
  eng::Ref<eng::GameObject> self = gameObject().ref();
  ads->WatchVideo([self] {
    if (eng::GameObject* o = self.get())
      if (auto* t = o->getComponent<TryOn>()) t->Reward();
  });
}

void TryOn::Reward() {
  if (gameObject().destroying() || !gameObject().activeSelf()) return;
  world().time().timeScale = 1;
  gameObject().setActive(false);
  SkinManager& sm = SkinManager::Instance();
  if (offeredSkinId >= 0 && offeredSkinId < static_cast<int>(sm.skins.size()))
    sm.tryOnSkin = &sm.skins[static_cast<std::size_t>(offeredSkinId)];
  if (GamePlay* gp = GamePlay::Instance) gp->SpawnNormalLevelPlayer();
  touch::RunPendingFirstTouch();
  if (EventRecord* ev = EventRecord::Instance) ev->EventSet("videoSkin", "");
}

}  // namespace rf
