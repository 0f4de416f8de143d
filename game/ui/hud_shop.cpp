// The skin shop panel: a 4 x 5 grid of skin buttons on tiles, the current-skin marker, the
// short-of-coins notice and the purchase confirmation.
#include <string>

#include "game/ui/hud_parts.h"
#include "game/ui/hud_style.h"
#include "game/ui/skin_pictures.h"
#include "game/ui/skin_view.h"
#include "game/ui/ui_icons.h"

namespace rf::hud {

namespace ui = eng::ui;

namespace {

// Builds the shop popup once, hidden, and hands its working parts to a SkinView on the popup's
// root. Tiles, marker and balls share one cell layout and are created in that order, which is also
// how they are stacked; the notice and the confirmation come later so that they lie on top.
// SkinView's Setup runs after its pointers are filled in and before the panel is switched off.
constexpr int kColumns = 4;
constexpr float kCell = 200;
constexpr float kGap = 24;

// Columns are centred on the panel's middle line, and rows run down from its top edge, one every
// 224 units. Index 0 gives (-336, -290); index 19, column 3 of row 4, gives (336, -1186).
glm::vec2 cellPosition(int i) {
  const int col = i % kColumns, row = i / kColumns;
  const float x = (static_cast<float>(col) - (kColumns - 1) * 0.5f) * (kCell + kGap);
  const float y = -290.0f - static_cast<float>(row) * (kCell + kGap);
  return {x, y};
}

// A price: coin picture and amount, centred in `parent`.
void priceTag(eng::World& world, eng::Transform& parent, float height, float fontSize, TextLook look) {
  // Sizes and offsets scale with `height`: at 46 the coin is 36.8 wide, centred 45 left of the
  // middle, and the amount's box is 92 wide, centred 16.6 right of it.
  eng::GameObject& coin =
      Element(world, "Coin", parent, {0.5f, 0.5f}, {-height * 0.98f, 0}, {height * 0.8f, height * 0.8f});
  Fill(coin, color::kWhite, 0, IconTexture(Icon::Coin));
  MakeLabel(world, "Price", parent, {0.5f, 0.5f}, {height * 0.36f, 0}, {height * 2.0f, height},
            std::to_string(SkinView::SkinPrice), fontSize, look);
}

}  // namespace

void BuildShop(eng::World& world, eng::Transform& root, GameView& view) {
  eng::GameObject* face = nullptr;
  eng::GameObject& shop = MakePopup(world, "Skin", root, {980, 1560}, face, "SKINS");
  view.Skin = &shop;
  auto* sv = shop.addComponent<SkinView>();
  eng::Transform& f = face->transform();
  sv->btnClose = MakeCloseButton(world, "btnClose", f).button;

  // The tiles have a loop of their own because the marker must come after all of them and before
  // the first ball.
  for (int i = 0; i < SkinView::kSkinCount; ++i) {
    eng::GameObject& tile = Element(world, "Slot" + std::to_string(i), f, {0.5f, 1}, cellPosition(i), {kCell, kCell});
    Fill(tile, color::kTile, kTileRadius);
  }
  // The marker lies between the tiles and the balls: a green tile behind the current skin.
  eng::GameObject& select = Element(world, "select", f, {0.5f, 1}, cellPosition(0), {kCell + 10, kCell + 10});
  Fill(select, color::kGreen, kTileRadius + 4);
  // Anchored by its top-right corner, the tick sticks out 10 units past the marker's corner both
  // ways; radius 32 is half its size, so it is a circle.
  eng::GameObject& tick = Element(world, "Tick", select.transform(), {1, 1}, {10, 10}, {64, 64});
  Fill(tick, color::kWhite, 32);
  eng::GameObject& tickIcon = Element(world, "Icon", tick.transform(), {0.5f, 0.5f}, {0, 0}, {38, 38});
  Fill(tickIcon, color::kGreen, 0, IconTexture(Icon::Check));
  sv->select = &select.transform();

  for (int i = 0; i < SkinView::kSkinCount; ++i) {
    eng::GameObject& b = Element(world, "Ball" + std::to_string(i), f, {0.5f, 1}, cellPosition(i), {kCell, kCell});
    Fill(b, color::kWhite, 0, SkinPicture(i), true);
    auto* button = b.addComponent<ui::Button>();
    button->setLook({.pressed = {0.85f, 0.85f, 0.85f, 1}, .pressedScale = 0.92f});
    // The price badge, hidden for skins the player owns.
    eng::GameObject& badge = Element(world, "Image", b.transform(), {0.5f, 0}, {0, -4}, {150, 54});
    Fill(badge, {0.10f, 0.12f, 0.22f, 0.78f}, 27);
    priceTag(world, badge.transform(), 46, 36, TextLook::Button);
    // Index i ties a button to its two pictures and its grid cell, so the three arrays must be
    // filled in step.
    sv->btns[static_cast<std::size_t>(i)] = button;
    sv->balls[static_cast<std::size_t>(i)] = SkinPicture(i);
    sv->locked_balls[static_cast<std::size_t>(i)] = LockedSkinPicture(i);
  }
  ui::Text* caption = MakeLabel(world, "Caption", f, {0.5f, 0}, {0, 70}, {900, 70}, "Every locked skin costs 200 coins",
                                type::kSmall, TextLook::Panel);
  caption->setColor(color::kInkSoft);

  // Short-of-coins notice: slides up into the middle of the panel, then hides.
  eng::GameObject& notice = Element(world, "Message", f, {0.5f, 0.5f}, {0, 0}, {780, 140});
  Fill(notice, {0.10f, 0.12f, 0.22f, 0.92f}, 70);
  MakeLabel(world, "Text", notice.transform(), {0.5f, 0.5f}, {0, 0}, {760, 120}, "Not enough coins!", type::kBody,
            TextLook::Button);
  notice.setActive(false);
  sv->Message = &notice;

  // The purchase confirmation over the shop.
  eng::GameObject* dialogFace = nullptr;
  // Its parent is the shop's root, not the panel face, so its backdrop covers the whole shop and
  // keeps presses from the skin buttons beneath.
  eng::GameObject& go = MakePopup(world, "go", shop.transform(), {800, 860}, dialogFace, "Unlock skin?");
  eng::Transform& d = dialogFace->transform();
  eng::GameObject& picture = Element(world, "Picture", d, {0.5f, 0.5f}, {0, 60}, {300, 300});
  sv->goPicture = Fill(picture, color::kWhite, 0, SkinPicture(0));
  ButtonParts buy =
      MakeButton(world, "btnUnLocked", d, {0.5f, 0}, {-180, 70}, {330, 140},
                 {.color = color::kGreen, .label = "200", .icon = IconTexture(Icon::Coin), .iconSize = 76});
  sv->btnUnLocked = buy.button;
  sv->btnCancel =
      MakeButton(world, "btnCancel", d, {0.5f, 0}, {180, 70}, {330, 140}, {.color = color::kGrey, .label = "Cancel"})
          .button;
  go.setActive(false);
  sv->go = &go;

  // Keep any new `sv` assignment above this call, so that Setup finds every widget in place.
  sv->Setup();
  shop.setActive(false);
}

}  // namespace rf::hud
