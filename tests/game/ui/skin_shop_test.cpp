// The skin shop: the refresh of locked and owned skins, switching, buying for 200 coins with
// the balance checked when the price is paid, the short-of-coins notice, and cancel.
#include <gtest/gtest.h>

#include "game/ui/skin_pictures.h"
#include "game/ui/skin_view.h"
#include "tests/game/ui/hud_fixture.h"

namespace {

using namespace hudtest;
namespace ui = eng::ui;
using rf::SkinView;

// Plays the skin shop through HUD taps and checks the outcome in the shop's widgets, in the live
// player and skin data, and in the store. open() stores the balance, launches the app, takes the
// shop component from the new view and taps into the shop. One id serves as index for both the
// shop's buttons and the manager's skins. From there a tap on a skin wears it, opens the confirm
// dialog or shows the notice, depending on its lock and the balance.
class SkinShopTest : public HudTest {
 protected:
  SkinView* shop = nullptr;
  rf::SkinManager& skins() { return rf::SkinManager::Instance(); }
  void open(int coins) {
    rf::PrefsUtil::SetInt("STR_COINS", coins);
    launch();
    rf::CreateEventRecordObject(world());
    shop = view->Skin->getComponent<SkinView>();
    // The ASSERT macros require a function that returns void, so open() hands its results over
    // through `shop`.
    ASSERT_TRUE(tap(Control::Skin));
    ASSERT_EQ(view->CurrentScreen(), Screen::Shop);
  }
  // Works only while the button's graphic is an Image; with another graphic the cast gives null.
  eng::TextureId picture(int id) { return dynamic_cast<ui::Image*>(shop->btns[id]->rect().graphic())->sprite(); }
  bool badge(int id) { return shop->btns[id]->transform().find("Image")->gameObject().activeSelf(); }
  glm::vec2 selectAt() { return shop->select->gameObject().getComponent<ui::UiRect>()->anchoredPosition(); }
  glm::vec2 buttonAt(int id) { return shop->btns[id]->rect().anchoredPosition(); }
};

TEST_F(SkinShopTest, OpeningMarksTheCurrentSkinAndShowsLockedSkinsLocked) {
  // Unlocked and selected before open(), so the marker and pictures must come from the refresh on
  // opening, not from a tap.
  rf::SkinManager::Instance().skins[6].SetLocked(false);
  rf::SkinManager::Instance().SelectSkin(6);
  open(0);
  EXPECT_EQ(selectAt(), buttonAt(6));
  // Skin 0 is owned without having been unlocked here.
  for (int id : {0, 6}) {
    EXPECT_EQ(picture(id), rf::SkinPicture(id)) << id;
    EXPECT_FALSE(badge(id)) << id;
  }
  for (int id : {1, 5, 7, 19}) {
    EXPECT_EQ(picture(id), rf::LockedSkinPicture(id)) << id;
    EXPECT_TRUE(badge(id)) << id;
  }
}

TEST_F(SkinShopTest, ExactlyTwoHundredCoinsBuyASkinAndTheCounterShowsWhatIsLeft) {
  // The lowest balance that buys: 200 - 200 leaves 0, while 199 in the next test does not even
  // open the dialog.
  open(200);
  view->UpdateCoins(200);  // as the level start shows the balance
  ASSERT_TRUE(tap(Control::ShopSkin, 3));
  ASSERT_EQ(view->CurrentScreen(), Screen::ShopConfirm);
  EXPECT_EQ(shop->pendingSkinId, 3);
  seconds(0.5f);  // analytics is up
  ASSERT_TRUE(tap(Control::ShopBuy));
  EXPECT_EQ(rf::PlayerData::Instance().GetCoins(), 0);
  EXPECT_EQ(rf::PrefsUtil::GetInt("STR_COINS", -1), 0);
  EXPECT_EQ(view->txtCoins->text(), "0") << "the counter shows the balance after the price";
  EXPECT_FALSE(skins().skins[3].IsLocked());
  // The lock is kept as the text "false" under a key ending in the skin's id, so it has to be read
  // as a string.
  EXPECT_EQ(eng::store().getString("STR_LOCKED3", ""), "false");
  EXPECT_EQ(skins().currentSkin->GetId(), 3);
  EXPECT_EQ(rf::PrefsUtil::GetInt("CURRENT_CAR", -1), 3);
  EXPECT_TRUE(eng::log::capturedContains("buySkin     3"));
  EXPECT_FALSE(shown(view->Skin)) << "the purchase closes the shop";
  EXPECT_FALSE(shown(shop->go));
  // Reopened, the new skin shows as owned and marked.
  ASSERT_TRUE(tap(Control::Skin));
  EXPECT_EQ(picture(3), rf::SkinPicture(3));
  EXPECT_FALSE(badge(3));
  EXPECT_EQ(selectAt(), buttonAt(3));
}

TEST_F(SkinShopTest, ShortOfCoinsTheNoticeSlidesInAndHidesAndNothingChanges) {
  open(199);
  ASSERT_TRUE(tap(Control::ShopSkin, 5));
  EXPECT_EQ(view->CurrentScreen(), Screen::Shop) << "no dialog";
  auto* notice = shop->Message->getComponent<ui::UiRect>();
  ASSERT_TRUE(shown(shop->Message));
  // The tap's release started the slide one frame ago.
  EXPECT_LT(notice->anchoredPosition().y, -300.0f);
  EXPECT_EQ(notice->anchoredPosition().x, 0.0f);
  seconds(0.25f);
  EXPECT_GT(notice->anchoredPosition().y, -362.0f);
  EXPECT_LT(notice->anchoredPosition().y, 0.0f);
  seconds(0.25f);
  EXPECT_FALSE(shown(shop->Message));
  EXPECT_EQ(notice->anchoredPosition(), glm::vec2(0, 0));
  EXPECT_EQ(rf::PlayerData::Instance().GetCoins(), 199);
  EXPECT_TRUE(skins().skins[5].IsLocked());
  // A refused purchase writes no lock key at all, not even one that says the skin is locked.
  EXPECT_FALSE(eng::store().hasKey("STR_LOCKED5"));
  EXPECT_EQ(skins().currentSkin->GetId(), 0);
}

TEST_F(SkinShopTest, AnOwnedSkinIsWornAtOnceForNothing) {
  rf::SkinManager::Instance().skins[2].SetLocked(false);
  // More than the price, so a wrongly charged 200 would show as a balance of 300.
  open(500);
  ASSERT_TRUE(tap(Control::ShopSkin, 2));
  EXPECT_EQ(view->CurrentScreen(), Screen::Shop) << "the shop stays open, no dialog";
  EXPECT_EQ(skins().currentSkin->GetId(), 2);
  EXPECT_EQ(rf::PrefsUtil::GetInt("CURRENT_CAR", -1), 2);
  EXPECT_EQ(selectAt(), buttonAt(2));
  EXPECT_EQ(rf::PlayerData::Instance().GetCoins(), 500);
  const auto* icon = view->btnSkin->transform().find("Face/Icon")->gameObject().getComponent<ui::Image>();
  EXPECT_EQ(icon->sprite(), rf::SkinPicture(2)) << "the skin button shows the skin worn";
}

TEST_F(SkinShopTest, CancelChangesNothing) {
  // Enough for the price, so the tap on skin 8 reaches the dialog that Cancel belongs to.
  open(300);
  ASSERT_TRUE(tap(Control::ShopSkin, 8));
  ASSERT_TRUE(tap(Control::ShopCancel));
  EXPECT_EQ(view->CurrentScreen(), Screen::Shop);
  EXPECT_EQ(rf::PlayerData::Instance().GetCoins(), 300);
  EXPECT_TRUE(skins().skins[8].IsLocked());
  EXPECT_EQ(skins().currentSkin->GetId(), 0);
  ASSERT_TRUE(tap(Control::ShopClose));
  EXPECT_FALSE(shown(view->Skin));
}

TEST_F(SkinShopTest, ABalanceThatFellWhileTheDialogWasOpenBuysNothing) {
  open(200);
  ASSERT_TRUE(tap(Control::ShopSkin, 9));
  ASSERT_EQ(view->CurrentScreen(), Screen::ShopConfirm);
  // The dialog opened at 200, enough for the price; now 199 remain, so Buy has to look at the
  // balance again and refuse.
  ASSERT_TRUE(rf::PlayerData::Instance().SpendCoins(1));  // spent elsewhere meanwhile
  ASSERT_TRUE(tap(Control::ShopBuy));
  EXPECT_TRUE(skins().skins[9].IsLocked());
  EXPECT_EQ(skins().currentSkin->GetId(), 0);
  EXPECT_EQ(rf::PlayerData::Instance().GetCoins(), 199);
  EXPECT_FALSE(shown(shop->go));
  EXPECT_TRUE(shown(shop->Message)) << "the short-of-coins notice instead";
  // The purchase is logged only when it goes through, so a refused one must leave no such line.
  EXPECT_FALSE(eng::log::capturedContains("buySkin"));
}

}  // namespace
