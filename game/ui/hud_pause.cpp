// The pause panel the ‖ button opens: resume, restart, quit, and the sound and vibration
// switches.
#include "game/ui/hud_parts.h"
#include "game/ui/hud_style.h"
#include "game/ui/ui_icons.h"

namespace rf::hud {

namespace ui = eng::ui;

namespace {

// A row with a label on the left and an on/off switch on the right; returns the switch.
ui::Toggle* switchRow(eng::World& world, eng::Transform& face, const char* name, const char* label, float y) {
  eng::GameObject& row = Element(world, name, face, {0.5f, 1}, {0, y}, {660, 120});
  Fill(row, color::kTile, kTileRadius);
  eng::GameObject& text = Element(world, "Label", row.transform(), {0, 0.5f}, {40, 0}, {380, 100});
  Label(text, label, type::kBody, TextLook::Panel, ui::TextAlign::MiddleLeft);

  // Off: a grey track with the knob on the left. On: the green track with the knob on the right.
  eng::GameObject& track = Element(world, "Switch", row.transform(), {1, 0.5f}, {-30, 0}, {170, 88});
  Fill(track, color::kGrey, 44, 0, true);
  eng::GameObject& offKnob = Element(world, "Knob", track.transform(), {0, 0.5f}, {8, 0}, {72, 72});
  Fill(offKnob, color::kWhite, 36);
  eng::GameObject& on = Stretched(world, "On", track.transform());
  Fill(on, color::kGreen, 44);
  eng::GameObject& onKnob = Element(world, "Knob", on.transform(), {1, 0.5f}, {-8, 0}, {72, 72});
  Fill(onKnob, color::kWhite, 36);
  auto* toggle = track.addComponent<ui::Toggle>();
  toggle->setLook({.pressed = {0.9f, 0.9f, 0.9f, 1}, .pressedScale = 0.95f});
  toggle->setCheckmark(&on);
  return toggle;
}

}  // namespace

void BuildPause(eng::World& world, eng::Transform& root, GameView& view) {
  eng::GameObject* face = nullptr;
  eng::GameObject& popup = MakePopup(world, "ExitTanChuang", root, {860, 1140}, face, "Paused");
  eng::Transform& f = face->transform();
  view.tglSound = switchRow(world, f, "Sound", "Sound", -230);
  view.tglVibration = switchRow(world, f, "Vibration", "Vibration", -370);
  const glm::vec2 size{620, 140};
  view.btnCloseExit = MakeButton(world, "btnCloseExit", f, {0.5f, 1}, {0, -510}, size,
                                 {.color = color::kGreen, .label = "Resume", .icon = IconTexture(Icon::Play)})
                          .button;
  view.btnPauseRestart = MakeButton(world, "btnPauseRestart", f, {0.5f, 1}, {0, -680}, size,
                                    {.color = color::kOrange, .label = "Restart", .icon = IconTexture(Icon::Replay)})
                             .button;
  view.btnExit =
      MakeButton(world, "btnExit", f, {0.5f, 1}, {0, -850}, size, {.color = color::kRed, .label = "Quit game"}).button;
  ui::Text* note = MakeLabel(world, "Line", f, {0.5f, 0}, {0, 60}, {720, 70}, "Your progress is saved.", type::kSmall,
                             TextLook::Panel);
  note->setColor(color::kInkSoft);
  view.txtPauseSaveNote = note;
  popup.setActive(false);
  view.ExitTanChuang = &popup;
}

}  // namespace rf::hud
