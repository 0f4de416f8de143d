// SkinView: refresh, selection, the confirmation and the purchase.
#include "game/ui/skin_view.h"

#include <string>

#include "engine/storage/store.h"
#include "engine/tween/tween.h"
#include "game/data/player_data.h"
#include "game/data/skin_manager.h"
#include "game/play/game_play.h"
#include "game/services/event_record.h"

namespace rf {

namespace ui = eng::ui;

// Runs the skin shop: Setup wires the buttons, and Show reveals the panel and brings its pictures
// up to date. Clicking an unlocked skin wears it at once. Clicking a locked one either keeps its
// id in pendingSkinId and opens the dialog, or slides in the short-of-coins notice. Purchase works
// on that kept id, so a Click must have set it first, and it takes the coins before it unlocks the
// skin. A second Setup call would bind the handlers twice.
void SkinView::Setup() {
  if (btnClose) btnClose->onClick.add([this] { gameObject().setActive(false); });
  if (btnUnLocked) btnUnLocked->onClick.add([this] { Purchase(); });
  if (btnCancel)
    btnCancel->onClick.add([this] {
      if (go) go->setActive(false);
    });
  for (int i = 0; i < kSkinCount; ++i)
    if (ui::Button* b = btns[static_cast<std::size_t>(i)]) b->onClick.add([this, i] { Click(i); });
}

void SkinView::Show() {
  gameObject().setActive(true);
  Refresh();
}

void SkinView::PlaceSelect() {
  SkinRecord* current = SkinManager::Instance().currentSkin;
  if (!select || !current) return;
  const int id = current->GetId();
  if (id < 0 || id >= kSkinCount || !btns[static_cast<std::size_t>(id)]) return;
  auto* marker = select->gameObject().getComponent<ui::UiRect>();
  const ui::UiRect& target = btns[static_cast<std::size_t>(id)]->rect();
  if (marker) {
    // An anchored position marks the same spot only under equal anchors and pivot, so these are
    // copied along with it.
    marker->setAnchors(target.anchorMin(), target.anchorMax());
    marker->setPivot(target.pivot());
    marker->setAnchoredPosition(target.anchoredPosition());
  }
}

void SkinView::Refresh() {
  PlaceSelect();
  SkinManager& sm = SkinManager::Instance();
  for (int i = 0; i < kSkinCount; ++i) {
    ui::Button* b = btns[static_cast<std::size_t>(i)];
    // The skin list may be shorter than the button row; buttons beyond its end are left as they
    // are.
    if (!b || i >= static_cast<int>(sm.skins.size())) continue;
    auto* img = dynamic_cast<ui::Image*>(b->rect().graphic());
    if (sm.skins[static_cast<std::size_t>(i)].IsLocked()) {
      if (img) img->setSprite(locked_balls[static_cast<std::size_t>(i)]);
      continue;
    }
    // A skin bought since the panel was built gets its own picture back.
    if (img && balls[static_cast<std::size_t>(i)]) img->setSprite(balls[static_cast<std::size_t>(i)]);
    if (eng::Transform* badge = b->transform().find("Image")) badge->gameObject().setActive(false);
  }
}

void SkinView::Click(int id) {
  SkinManager& sm = SkinManager::Instance();
  if (id < 0 || id >= static_cast<int>(sm.skins.size())) return;
  if (!sm.skins[static_cast<std::size_t>(id)].IsLocked()) {
    sm.SelectSkin(id);
    // Must follow SelectSkin, because the marker is placed from the manager's currentSkin.
    PlaceSelect();
    if (GamePlay* gp = GamePlay::Instance) gp->SpawnNormalLevelPlayer();
    if (onSkinChanged) onSkinChanged(id);
    return;
  }
  if (PlayerData::Instance().GetCoins() >= SkinPrice) {
    // No coins move yet. Exactly 200 coins are enough to open the dialog, and Purchase tests the
    // balance again.
    pendingSkinId = id;
    // The dialog previews the skin as it will look once bought.
    if (goPicture) goPicture->setSprite(balls[static_cast<std::size_t>(id)]);
    if (go) go->setActive(true);
    return;
  }
  ShowShortOfCoins();
}

void SkinView::ShowShortOfCoins() {
  if (!Message) return;
  auto* rect = Message->getComponent<ui::UiRect>();
  if (!rect) return;
  // Without this, a slide still running from an earlier click would go on moving the notice and
  // hide it when it completed, cutting the new one short.
  eng::tween::cancelAll(*Message);
  rect->setAnchoredPosition(kMessageFrom);
  Message->setActive(true);
  eng::GameObject* notice = Message;
  eng::tween::value(*Message, kMessageFrom, glm::vec2(0, 0), kMessageSeconds, [rect](const glm::vec2& p) {
    rect->setAnchoredPosition(p);
  }).onComplete([notice] { notice->setActive(false); });
}

void SkinView::Purchase() {
  SkinManager& sm = SkinManager::Instance();
  if (pendingSkinId < 0 || pendingSkinId >= static_cast<int>(sm.skins.size())) return;
  // The balance may have changed since the dialog opened (a sign-in reward, a coin landing):
  // the skin is handed over only once the price has really been paid.
  if (!PlayerData::Instance().SpendCoins(SkinPrice)) {
    if (go) go->setActive(false);
    ShowShortOfCoins();
    return;
  }
  if (onCoinsChanged) onCoinsChanged(PlayerData::Instance().GetCoins());
  // The panel closes without a Refresh, so the bought skin's button keeps its locked picture until
  // the next Show.
  gameObject().setActive(false);
  if (go) go->setActive(false);
  // Unlocking comes before selection, so the skin is already owned when it becomes the current
  // one.
  sm.skins[static_cast<std::size_t>(pendingSkinId)].SetLocked(false);
  sm.SelectSkin(pendingSkinId);
  if (GamePlay* gp = GamePlay::Instance) gp->SpawnNormalLevelPlayer();
  if (onSkinChanged) onSkinChanged(pendingSkinId);
  eng::store().settle();  // the coins paid and the skin bought become lasting together
  if (EventRecord* ev = EventRecord::Instance) ev->EventSet("buySkin", std::to_string(pendingSkinId));
}

}  // namespace rf
