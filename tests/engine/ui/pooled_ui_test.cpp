// UI elements from a pooled template: handed out again they are as the template built them,
// whatever their last use changed (layout, looks, texts, states, listeners, the drawing order),
// and they still work (a press reaches the built listeners only).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/engine/ui/ui_fixture.h"

namespace {

using namespace uitest;

// "Panel": a panel image with a label, a button (with a built listener) over a toggle, and a
// trigger and an input surface of its own, under the canvas.
struct Panel {
  // Plain pointers into objects the world owns. Once a panel is given back, the tests read just
  // the root's address from the old handle, to compare it with the next one.
  GameObject* root = nullptr;
  UiRect* rect = nullptr;
  ui::Image* image = nullptr;
  Text* label = nullptr;
  Button* button = nullptr;
  Toggle* toggle = nullptr;
  GameObject* check = nullptr;
  ClickTrigger* trigger = nullptr;
  InputSurface* surface = nullptr;

  // Finds the parts by the names the template below gives them. find() returns null for a path
  // that is not there, so a part renamed in the template must be renamed here as well.
  static Panel of(GameObject& root) {
    Panel p;
    p.root = &root;
    p.rect = root.getComponent<UiRect>();
    p.image = root.getComponent<ui::Image>();
    p.label = root.transform().find("Label")->gameObject().getComponent<Text>();
    p.button = root.transform().find("Button")->gameObject().getComponent<Button>();
    p.toggle = root.transform().find("Toggle")->gameObject().getComponent<Toggle>();
    p.check = &root.transform().find("Toggle/Check")->gameObject();
    p.trigger = root.getComponent<ClickTrigger>();
    p.surface = root.transform().find("Surface")->gameObject().getComponent<InputSurface>();
    return p;
  }
};

class PooledUi : public ::testing::Test {
 protected:
  void SetUp() override {
    // The template's lambdas capture the fixture and count in its members, so a count carries over
    // from one use of the panel to the next.
    w.world.registerPrefab("Panel", [this](World& world, Transform* parent) {
      GameObject& o = world.createObject("Panel", parent);
      o.addComponent<UiRect>()->place({0.5f, 0.5f}, {0, 100}, {800, 600});
      ui::Image* img = o.addComponent<ui::Image>();
      img->setColor({0.2f, 0.4f, 0.6f, 1});
      img->setFillMethod(FillMethod::Horizontal);
      img->setFillAmount(0.5f);
      o.addComponent<ClickTrigger>()->addTrigger(TriggerType::PointerClick, [this] { ++panelClicks; });
      GameObject& label = world.createObject("Label", &o.transform());
      label.addComponent<UiRect>()->place({0.5f, 1}, {0, -50}, {700, 100});
      label.addComponent<Text>()->setText("Built");
      GameObject& b = world.createObject("Button", &o.transform());
      b.addComponent<UiRect>()->place({0.5f, 0.5f}, {-200, -100}, {200, 120});
      b.addComponent<ui::Image>();
      b.addComponent<Button>()->onClick.add([this] { ++builtClicks; });
      GameObject& t = world.createObject("Toggle", &o.transform());
      t.addComponent<UiRect>()->place({0.5f, 0.5f}, {200, -100}, {120, 120});
      t.addComponent<ui::Image>();
      auto* toggle = t.addComponent<Toggle>();
      GameObject& check = world.createObject("Check", &t.transform());
      check.addComponent<UiRect>()->stretch();
      check.addComponent<ui::Image>();
      // The toggle starts off, so this hides the check at once; the toggle case below relies on
      // it.
      toggle->setCheckmark(&check);
      GameObject& s = world.createObject("Surface", &o.transform());
      // Adding the surface gives the object a UiRect too, which is why the next line can fetch one
      // that was not added here.
      s.addComponent<InputSurface>()->onPress.add([this](glm::vec2) { ++builtPresses; });
      s.getComponent<UiRect>()->setIgnoreSafeArea(true);  // the whole window
      return &o;
    });
    w.world.keepPoolAcrossScenes("Panel");
  }
  Panel handOut() { return Panel::of(*w.world.instantiate("Panel", &w.canvasObject.transform())); }
  // A use ends: the panel goes back at the end of the frame.
  void giveBack(Panel& p) {
    w.world.destroy(p.root);
    w.frame();
  }

  UiWorld w;
  int panelClicks = 0;
  int builtClicks = 0;
  int builtPresses = 0;
};

// Each case is a full round: hand out, change, give back, hand out again, compare. The changed
// values all differ from the built ones, so a setting that was not reset shows up.
TEST_F(PooledUi, AReusedElementIsAsBuiltWhateverItsLastUseChanged) {
  struct Case {
    const char* what;
    std::function<void(Panel&)> change;
    std::function<bool(Panel&)> asBuilt;
  };
  const Case cases[] = {
      {"layout",
       [](Panel& p) {
         p.rect->setAnchors({0, 0}, {1, 1});
         p.rect->setPivot({0, 0});
         p.rect->setAnchoredPosition({7, 8});
         p.rect->setSizeDelta({1, 2});
         p.rect->setIgnoreSafeArea(true);
       },
       [](Panel& p) {
         return p.rect->anchorMin() == glm::vec2(0.5f) && p.rect->anchorMax() == glm::vec2(0.5f) &&
                p.rect->pivot() == glm::vec2(0.5f) && p.rect->anchoredPosition() == glm::vec2(0, 100) &&
                p.rect->sizeDelta() == glm::vec2(800, 600) && !p.rect->ignoresSafeArea();
       }},
      {"colour, tint and hits",
       [](Panel& p) {
         p.image->setColor({1, 0, 0, 0.5f});
         p.image->setTint({0.5f, 0.5f, 0.5f, 1});
         p.image->setRaycastTarget(false);
       },
       [](Panel& p) {
         return p.image->color() == glm::vec4(0.2f, 0.4f, 0.6f, 1) && p.image->tint() == glm::vec4(1) &&
                p.image->raycastTarget();
       }},
      {"picture and fill",
       [](Panel& p) {
         p.image->setSprite(42);
         p.image->setFillAmount(0.9f);
         p.image->setFillMethod(FillMethod::Radial360);
         p.image->setCornerRadius(30);
       },
       [](Panel& p) {
         // Sprite 0 and corner radius 0 are the component's defaults, as the template sets
         // neither; the half fill and its direction come from the template. Both kinds have to
         // return.
         return p.image->sprite() == 0 && p.image->fillAmount() == 0.5f &&
                p.image->fillMethod() == FillMethod::Horizontal && p.image->cornerRadius() == 0;
       }},
      {"text",
       [](Panel& p) {
         p.label->setText("Changed in use");
         p.label->setFontSize(20);
         p.label->setAlignment(TextAlign::LowerLeft);
         p.label->setColor({0, 1, 0, 1});
       },
       [](Panel& p) {
         return p.label->text() == "Built" && p.label->fontSize() == 48 &&
                p.label->alignment() == TextAlign::MiddleCenter && p.label->color() == glm::vec4(1);
       }},
      {"interactable", [](Panel& p) { p.button->setInteractable(false); },
       [](Panel& p) { return p.button->interactable() && p.button->targetGraphic()->tint() == glm::vec4(1); }},
      {"a toggle switched on", [](Panel& p) { p.toggle->setIsOn(true); },
       [](Panel& p) { return !p.toggle->isOn() && !p.check->activeSelf() && p.toggle->checkmark() == p.check; }},
      {"the drawing order", [](Panel& p) { p.root->transform().find("Label")->setAsLastSibling(); },
       [](Panel& p) { return p.root->transform().child(0)->gameObject().name() == "Label"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Panel p = handOut();
    w.frame();
    c.change(p);
    w.frame();
    giveBack(p);
    Panel again = handOut();
    // Without this, a freshly built panel would pass the comparison below and prove nothing about
    // reuse.
    ASSERT_EQ(again.root, p.root) << "the same panel";
    EXPECT_TRUE(c.asBuilt(again));
    // Back to the pool, so that no panel is still in use when the next case asks for one.
    giveBack(again);
  }
}

TEST_F(PooledUi, AReusedElementHearsItsBuiltListenersOnly) {
  Panel p = handOut();
  w.frame();
  // The listeners of the first use count here. One that survived the return to the pool would
  // raise a count when the second use is tapped.
  int useClicks = 0, usePresses = 0, useChanges = 0;
  p.button->onClick.clear();  // the built listener too, for this use
  p.button->onClick.add([&] { ++useClicks; });
  p.toggle->onValueChanged.add([&](bool) { ++useChanges; });
  p.surface->onPress.add([&](glm::vec2) { ++usePresses; });
  // setTriggers replaces the whole list, so the built trigger is gone for this use and has to be
  // put back for the next.
  p.trigger->setTriggers({{TriggerType::PointerClick, [&] { ++useClicks; }}});
  giveBack(p);

  Panel again = handOut();
  ASSERT_EQ(again.root, p.root);
  w.frame();
  w.tap(w.centerOf(again.button->gameObject()));
  w.tap(w.centerOf(again.toggle->gameObject()));
  // In window pixels the panel's centre is (540, 860). The button spans 240 to 440 across and the
  // toggle 680 to 800, both 900 to 1020 down, so neither covers it.
  w.tap(w.centerOf(*again.root));  // the panel itself, clear of its button and toggle
  // The panel covers 140 to 940 across and 560 to 1160 down, so this point lies outside it.
  w.tap({5, 5});                   // nothing there but the surface
  EXPECT_EQ(builtClicks, 1);
  // One, not three: clicks on the button and the toggle stop there, though both are children of
  // the object that carries the trigger.
  EXPECT_EQ(panelClicks, 1) << "the built trigger is back";
  EXPECT_EQ(builtPresses, 1);
  EXPECT_EQ(useClicks, 0);
  EXPECT_EQ(useChanges, 0);
  EXPECT_EQ(usePresses, 0);
  EXPECT_TRUE(again.toggle->isOn()) << "and it still works";
}

}  // namespace
