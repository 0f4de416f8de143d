// Template builders of the floating texts and the rate prompt.
#include "game/ui/ui_templates.h"

#include <string>

#include "engine/ui/ui.h"
#include "game/fx/hint_ani.h"
#include "game/fx/score_ani.h"
#include "game/ui/hud_style.h"
#include "game/ui/rate_us.h"
#include "game/ui/ui_icons.h"

namespace rf {

namespace ui = eng::ui;
using namespace hud;

namespace {

// Creates the object that each builder below fills in and returns by address; the object itself
// belongs to the world.
eng::GameObject& root(eng::World& world, const char* name, eng::Transform* parent) {
  return world.createObject(name, parent);
}

}  // namespace

// Nests a stretched label in a 360 x 150 box and hands its text to ScoreAni. The root is switched
// off only after the label and the component are in place.
eng::GameObject* BuildScoreTemplate(eng::World& world, eng::Transform* parent) {
  // Each builder asks for the font itself, so they can run in whatever order the prefabs are first
  // wanted.
  EnsureFont();
  eng::GameObject& o = root(world, "Score", parent);
  o.addComponent<ui::UiRect>()->place({0.5f, 0.5f}, {0, 0}, {360, 150});
  eng::GameObject& label = Stretched(world, "Score", o.transform());
  ui::Text* t = Label(label, "+0", 96, TextLook::Scene);
  auto* ani = o.addComponent<ScoreAni>();
  ani->txt = t;
  o.setActive(false);
  return &o;
}

eng::GameObject* BuildMessageTemplate(eng::World& world, eng::Transform* parent) {
  EnsureFont();
  eng::GameObject& o = root(world, "Message", parent);
  auto* rect = o.addComponent<ui::UiRect>();
  rect->place({0.5f, 0.5f}, HintAni::kStart, {1000, 170});
  eng::GameObject& label = Stretched(world, "Text", o.transform());
  ui::Text* t = Label(label, "", HintAni::kFontSize, TextLook::Scene);
  // The text is empty here, so its length is not known yet: wrapping comes first, and shrinking
  // from kFontSize down to kSmallestFontSize is what helps a long message fit the 1000 x 170 box.
  t->setWrap(true);
  t->setShrinkToFit(HintAni::kSmallestFontSize);
  t->setColor(color::kGold);
  t->setOutline({.enabled = true, .color = {0.36f, 0.16f, 0.02f, 0.85f}, .thickness = 7});
  auto* ani = o.addComponent<HintAni>();
  // HintAni gets the rect as well as the text; the rect was placed at HintAni::kStart above, so
  // the template and the component share one starting point.
  ani->rct = rect;
  ani->txtMessage = t;
  o.setActive(false);
  return &o;
}

eng::GameObject* BuildRateUsTemplate(eng::World& world, eng::Transform* parent) {
  EnsureFont();
  eng::GameObject& o = root(world, "RateUs", parent);
  o.addComponent<ui::UiRect>()->stretch();
  MakeBackdrop(world, "Backdrop", o.transform());
  eng::GameObject& face = MakePanel(world, "Panel", o.transform(), {0, 40}, {900, 760});
  // The whole panel is the popup's own button: a tap anywhere on it leads to the store page.
  auto* popupButton = face.addComponent<ui::Button>();
  popupButton->setLook({.pressedScale = 0.98f});
  MakeLabel(world, "Title", face.transform(), {0.5f, 1}, {0, -130}, {700, 110}, "Enjoying Ringfall?", 70,
            TextLook::Panel);
  ui::Text* sub = MakeLabel(world, "Subtitle", face.transform(), {0.5f, 1}, {0, -230}, {760, 80},
                            "Tap a star to rate us", type::kBody, TextLook::Panel);
  sub->setColor(color::kInkSoft);

  auto* rate = o.addComponent<RateUs>();
  rate->btnPopup = popupButton;
  // One lookup serves all ten star images, five grey and five gold: the icon is a white shape that
  // the colour passed to Fill tints.
  const eng::TextureId star = IconTexture(Icon::Star);
  for (int i = 0; i < 5; ++i) {
    // Centres the row on the panel: i = 0 gives -300, i = 2 gives 0 and i = 4 gives 300. Stars 136
    // wide at a step of 150 leave a gap of 14.
    const float x = (static_cast<float>(i) - 2.0f) * 150.0f;
    eng::GameObject& s =
        Element(world, "Star" + std::to_string(i + 1), face.transform(), {0.5f, 0.5f}, {x, -10}, {136, 136});
    Fill(s, color::kGrey, 0, star, true);
    // Toggle before trigger: the toggle's own flip comes first and the star row is then set.
    auto* toggle = s.addComponent<ui::Toggle>();
    toggle->setLook({.pressed = {0.9f, 0.9f, 0.9f, 1}, .pressedScale = 0.9f});
    // The gold star covers the grey one exactly and serves as the toggle's checkmark, so the grey
    // one needs no change when the star is turned on.
    eng::GameObject& on = Stretched(world, "On", s.transform());
    Fill(on, color::kGold, 0, star);
    toggle->setCheckmark(&on);
    s.addComponent<ui::ClickTrigger>();
    // Pushed from left to right, so the index in rateStarToggle is the star's number less one.
    rate->rateStarToggle.push_back(toggle);
  }
  ButtonParts rateBtn = MakeButton(world, "RateButton", face.transform(), {0.5f, 0}, {0, 90}, {520, 130},
                                   {.color = color::kGreen, .label = "Rate now"});
  // The label button belongs to the popup area: its press is the popup's own click.
  rateBtn.button->onClick.add([rate] { rate->OpenStoreAndClose(); });
  rate->btnClose = MakeCloseButton(world, "btnClose", face.transform()).button;
  return &o;
}

// The lambdas capture nothing and work on the world and parent handed to them, so a registration
// keeps no reference to this call's argument.
void RegisterUiTemplates(eng::World& world) {
  world.registerPrefab("Score", [](eng::World& w, eng::Transform* p) { return BuildScoreTemplate(w, p); });
  world.registerPrefab("Message", [](eng::World& w, eng::Transform* p) { return BuildMessageTemplate(w, p); });
  world.registerPrefab("RateUs", [](eng::World& w, eng::Transform* p) { return BuildRateUsTemplate(w, p); });
}

}  // namespace rf
