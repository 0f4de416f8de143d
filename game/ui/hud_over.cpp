// The game-over screen ("Continue?" with the skin, the revive countdown around the video
// button, and Replay) and the restart confirmation.
#include <string>

#include "game/ui/hud_parts.h"
#include "game/ui/hud_style.h"
#include "game/ui/skin_pictures.h"
#include "game/ui/sway.h"
#include "game/ui/ui_icons.h"

namespace rf::hud {

namespace ui = eng::ui;

// Builds the game-over screen and the restart confirmation as hidden popups under the HUD root,
// and stores their widgets in the view. The game-over panel holds two alternatives in one place:
// the video ring with its countdown, and the score summary, which starts hidden. The confirmation
// comes from a general helper that takes its texts, names and colour as arguments and returns its
// buttons through reference parameters.
void BuildOverScreen(eng::World& world, eng::Transform& root, GameView& view) {
  eng::GameObject* face = nullptr;
  eng::GameObject& over = MakePopup(world, "over", root, {860, 1260}, face, "Continue?");
  view.over = &over;
  eng::Transform& f = face->transform();

  // The skin that died, bobbing gently on the panel ("Move" sits right under `over`, where
  // the skin pictures are looked up).
  eng::GameObject& move = Element(world, "Move", over.transform(), {0.5f, 0.5f}, {0, 255}, {260, 260});
  auto* bob = move.addComponent<Sway>();
  // The two ends lie 10 either side of 255, the height at which Move was placed, so the bob stays
  // centred there.
  bob->from = {0, 245};
  bob->to = {0, 265};
  bob->seconds = 0.9f;
  for (int i = 0; i < GameView::kSkinCount; ++i) {
    eng::GameObject& ball = Stretched(world, "Ball" + std::to_string(i), move.transform());
    Fill(ball, color::kWhite, 0, SkinPicture(i));
    // The pictures all fill the same square, so only one should be active at a time; at first none
    // is.
    ball.setActive(false);
  }

  // The countdown ring: a track, the radial fill, and the video button in its middle.
  eng::GameObject& ring = Element(world, "btnVideoLife", f, {0.5f, 0.5f}, {0, -95}, {330, 330});
  Fill(ring, color::kTile, 165, 0, true);
  // The ring is a button of its own, apart from btnVideoLifeStatic in its middle, and the view
  // keeps each in a separate field.
  view.btnVideoLife = ring.addComponent<ui::Button>();
  view.btnVideoLife->setLook({.pressed = {0.9f, 0.9f, 0.9f, 1}, .pressedScale = 0.96f});
  eng::GameObject& timer = Stretched(world, "imgTimer", ring.transform());
  view.imgTimer = Fill(timer, color::kOrange, 165);
  view.imgTimer->setCornerSegments(24);
  view.imgTimer->setFillMethod(ui::FillMethod::Radial360);
  // The ring starts full; lowering the amount empties it, so 0.25 would leave a quarter turn.
  view.imgTimer->setFillAmount(1);
  // A disc in the panel's colour hides the middle of the fill: (330 - 282) / 2 leaves a band 24
  // wide.
  eng::GameObject& hole = Element(world, "Hole", ring.transform(), {0.5f, 0.5f}, {0, 0}, {282, 282});
  Fill(hole, color::kPanel, 141)->setCornerSegments(24);
  ButtonParts video =
      MakeButton(world, "btnVideoLifeStatic", ring.transform(), {0.5f, 0.5f}, {0, 0}, {240, 240},
                 {.color = color::kOrange, .icon = IconTexture(Icon::Video), .iconSize = 110, .round = true});
  view.btnVideoLifeStatic = video.button;
  ui::Text* caption = MakeLabel(world, "Caption", ring.transform(), {0.5f, 0}, {0, -90}, {760, 70},
                                "Watch a video to revive", type::kSmall, TextLook::Panel);
  caption->setColor(color::kInkSoft);

  // When the revive offer runs out, the run's score takes its place.
  eng::GameObject& summary = Element(world, "Summary", f, {0.5f, 0.5f}, {0, -95}, {700, 330});
  ui::Text* yours = MakeLabel(world, "Caption", summary.transform(), {0.5f, 1}, {0, -20}, {700, 80}, "Your score",
                              type::kBody, TextLook::Panel);
  yours->setColor(color::kInkSoft);
  view.txtOverScore = MakeLabel(world, "Score", summary.transform(), {0.5f, 0.5f}, {0, -30}, {700, 170}, "0",
                                type::kHuge, TextLook::Panel);
  // The summary has the ring's centre and height, so the two must not show together; the ring is
  // the one left active.
  summary.setActive(false);
  view.overSummary = &summary;

  // Replay hangs on the face, not on the ring or the summary, so it stays whichever of them shows.
  ButtonParts replay =
      MakeButton(world, "btnReplay", f, {0.5f, 0}, {0, 70}, {520, 140},
                 {.color = color::kGreen, .label = "Replay", .icon = IconTexture(Icon::Replay), .iconSize = 64});
  view.btnReplay = replay.button;
  over.setActive(false);
}

namespace {

// A confirmation: title, one line of text, a confirm and a resume button.
eng::GameObject& confirmation(eng::World& world, eng::Transform& root, const char* name, const char* title,
                              const char* line, const char* confirm, const glm::vec4& confirmColor,
                              const char* confirmName, const char* closeName, ui::Button*& confirmBtn,
                              ui::Button*& closeBtn) {
  eng::GameObject* face = nullptr;
  eng::GameObject& popup = MakePopup(world, name, root, {860, 600}, face, title);
  ui::Text* sub =
      MakeLabel(world, "Line", face->transform(), {0.5f, 1}, {0, -215}, {720, 80}, line, type::kSmall, TextLook::Panel);
  sub->setColor(color::kInkSoft);
  // The buttons are 340 wide, centred at -185 and 185, which leaves 30 between them. `confirmBtn`
  // and `closeBtn` are references to pointers, so these assignments fill the caller's own fields.
  confirmBtn = MakeButton(world, confirmName, face->transform(), {0.5f, 0}, {-185, 70}, {340, 140},
                          {.color = confirmColor, .label = confirm})
                   .button;
  closeBtn = MakeButton(world, closeName, face->transform(), {0.5f, 0}, {185, 70}, {340, 140},
                        {.color = color::kGreen, .label = "Resume"})
                 .button;
  popup.setActive(false);
  return popup;
}

}  // namespace

void BuildConfirmations(eng::World& world, eng::Transform& root, GameView& view) {
  // The pointer kept here is what IsOpen tests for RestartConfirm, and ControlObject finds the two
  // buttons through the view fields passed in.
  view.RestartTanChuang =
      &confirmation(world, root, "RestartTanChuang", "Restart level?", "Your score goes back to 0.", "Restart",
                    color::kOrange, "btnRestart", "btnCloseRestart", view.btnRestart, view.btnCloseRestart);
}

}  // namespace rf::hud
