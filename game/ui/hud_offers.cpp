// The try-on offer and the daily sign-in popups.
#include <string>

#include "game/ui/hud_parts.h"
#include "game/ui/hud_style.h"
#include "game/ui/sign.h"
#include "game/ui/skin_pictures.h"
#include "game/ui/try_on.h"
#include "game/ui/ui_icons.h"

namespace rf::hud {

namespace ui = eng::ui;

// Builds the try-on offer and the daily sign-in as hidden popups under the HUD root. Each builder
// has MakePopup create the shell, adds the popup's component to it, lays the widgets out on the
// inner face and stores those needed later in the component's fields. MakePopup has to run first
// because it sets `face`, which is null before it. The popup is switched off and handed to the
// view at the end.
void BuildTryOn(eng::World& world, eng::Transform& root, GameView& view) {
  eng::GameObject* face = nullptr;
  eng::GameObject& popup = MakePopup(world, "m_TryOn", root, {840, 960}, face, "Try it free!");
  auto* tryOn = popup.addComponent<TryOn>();
  eng::Transform& f = face->transform();
  ui::Text* sub = MakeLabel(world, "Line", f, {0.5f, 1}, {0, -205}, {760, 70}, "Play this level with a new skin",
                            type::kSmall, TextLook::Panel);
  sub->setColor(color::kInkSoft);
  eng::GameObject& glow = Element(world, "Glow", f, {0.5f, 0.5f}, {0, 30}, {380, 380});
  Fill(glow, color::kTile, 190)->setCornerSegments(24);
  eng::GameObject& picture = Element(world, "img", f, {0.5f, 0.5f}, {0, 30}, {340, 340});
  tryOn->img = Fill(picture, color::kWhite, 0, SkinPicture(0));
  // Slot i holds the picture of skin i, so `img` can be changed by skin number.
  for (int i = 0; i < TryOn::kSkinCount; ++i) tryOn->balls[static_cast<std::size_t>(i)] = SkinPicture(i);
  tryOn->btnOK =
      MakeButton(world, "btnOK", f, {0.5f, 0}, {0, 80}, {620, 150},
                 {.color = color::kOrange, .label = "Watch video", .icon = IconTexture(Icon::Video), .iconSize = 72})
          .button;
  tryOn->btnClose = MakeCloseButton(world, "btnClose", f).button;
  popup.setActive(false);
  view.m_TryOn = popup.ref();
}

namespace {

// One day's button: "Day N", a coin and the reward; the "received" mark over it.
void dayButton(eng::World& world, eng::Transform& parent, Sign& sign, int day, glm::vec2 position, glm::vec2 size) {
  const bool big = day == Sign::kDays - 1;
  // `day` counts from 0 while names and titles count from 1: day 0 is the object "Day1" with the
  // title "Day 1".
  ButtonParts b = MakeButton(world, "Day" + std::to_string(day + 1), parent, {0.5f, 1}, position, size,
                             {.color = big ? color::kOrange : color::kBlue});
  // The lip and the face are separate images, so each gets the tile radius; with only one set,
  // their corners would not match.
  b.object->getComponent<ui::Image>()->setCornerRadius(kTileRadius);
  // Days not due yet look muted but solid (a see-through face would show the darker lip).
  b.button->setLook({.pressed = {0.84f, 0.84f, 0.84f, 1}, .disabled = {0.62f, 0.68f, 0.80f, 1}, .pressedScale = 0.94f});
  b.face->getComponent<ui::Image>()->setCornerRadius(kTileRadius);
  eng::Transform& f = b.face->transform();
  MakeLabel(world, "Title", f, {0.5f, 1}, {0, -16}, {size.x, 60}, "Day " + std::to_string(day + 1), type::kSmall,
            TextLook::Button);
  eng::GameObject& coin = Element(world, "Coin", f, {0.5f, 0.5f}, {0, 0}, {big ? 110.0f : 90.0f, big ? 110.0f : 90.0f});
  Fill(coin, color::kWhite, 0, IconTexture(Icon::Coin));
  MakeLabel(world, "Reward", f, {0.5f, 0}, {0, 14}, {size.x, 64}, Sign::RewardMessage(day), type::kBody,
            TextLook::Button);

  // Added after the title, coin and reward so that it lies over them, and hidden at first.
  eng::GameObject& mark = Stretched(world, "geted", f);
  Fill(mark, {1, 1, 1, 0.55f}, kTileRadius);
  eng::GameObject& disc = Element(world, "Disc", mark.transform(), {0.5f, 0.5f}, {0, 0}, {110, 110});
  Fill(disc, color::kGreen, 55);
  eng::GameObject& check = Element(world, "Check", disc.transform(), {0.5f, 0.5f}, {0, 0}, {66, 66});
  Fill(check, color::kWhite, 0, IconTexture(Icon::Check));
  mark.setActive(false);

  // Both arrays are indexed by the zero-based day, so `day` must lie between 0 and Sign::kDays -
  // 1.
  sign.btnSigns[static_cast<std::size_t>(day)] = b.button;
  sign.geted[static_cast<std::size_t>(day)] = &mark;
}

}  // namespace

void BuildSign(eng::World& world, eng::Transform& root, GameView& view) {
  eng::GameObject* face = nullptr;
  eng::GameObject& popup = MakePopup(world, "m_Sign", root, {980, 960}, face, "Daily Reward");
  auto* sign = popup.addComponent<Sign>();
  eng::Transform& f = face->transform();
  ui::Text* sub = MakeLabel(world, "Line", f, {0.5f, 1}, {0, -200}, {880, 70}, "Come back every day for more coins",
                            type::kSmall, TextLook::Panel);
  sub->setColor(color::kInkSoft);
  const glm::vec2 cell{200, 270};
  // Cells 200 wide at a step of 220 leave gaps of 20. Days 0 to 3 get the centres -330, -110, 110
  // and 330.
  const float step = 220;
  for (int day = 0; day < 4; ++day)
    dayButton(world, f, *sign, day, {(static_cast<float>(day) - 1.5f) * step, -290}, cell);
  // The column count starts again at 0, so days 4 and 5 stand under days 0 and 1. The wide tile
  // after them is 420 across at centre 220: it runs from 10 to 430, the right edge of day 3 above.
  for (int day = 4; day < 6; ++day)
    dayButton(world, f, *sign, day, {(static_cast<float>(day - 4) - 1.5f) * step, -590}, cell);
  // The seventh day pays most and takes the space of two.
  dayButton(world, f, *sign, 6, {step, -590}, {cell.x + step, cell.y});
  sign->btnClose = MakeCloseButton(world, "btnClose", f).button;
  popup.setActive(false);
  view.m_Sign = popup.ref();
}

}  // namespace rf::hud
