// Pointer routing: the topmost element takes a press, clicks need press and release on the
// same element, the input surface hears only what nothing else takes.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using namespace uitest;
using Type = PointerEvent::Type;

const glm::vec2 kMiddle{540, 960};

TEST(UiHitTest, PicksTheTopmostElement) {
  UiWorld w;
  GameObject& back = w.image("Back", {0, 0}, {600, 600});
  GameObject& child = w.image("Child", {0, 0}, {200, 200}, &back.transform());
  GameObject& front = w.image("Front", {200, 0}, {200, 200});  // later sibling of Back, over its right part

  EXPECT_EQ(w.ui.hitAt(kMiddle), &child) << "a child lies over its parent";
  EXPECT_EQ(w.ui.hitAt({740, 960}), &front) << "a later sibling lies over an earlier one";
  EXPECT_EQ(w.ui.hitAt({300, 960}), &back);
  EXPECT_EQ(w.ui.hitAt({10, 10}), nullptr);

  // A second canvas with a higher sortOrder lies over the first, though created later and
  // though the first one's elements come later in its own hierarchy.
  GameObject& topCanvas = w.world.createObject("Popups");
  topCanvas.addComponent<Canvas>()->setSortOrder(10);
  GameObject& card = w.world.createObject("Card", &topCanvas.transform());
  card.addComponent<UiRect>()->place({0.5f, 0.5f}, {0, 0}, {100, 100});
  card.addComponent<ui::Image>();
  EXPECT_EQ(w.ui.hitAt(kMiddle), &card);
  topCanvas.getComponent<Canvas>()->setSortOrder(-1);
  EXPECT_EQ(w.ui.hitAt(kMiddle), &child) << "a lower sortOrder goes under";
}

TEST(UiHitTest, SkipsInactiveDisabledAndNonTargetElements) {
  UiWorld w;
  GameObject& back = w.image("Back", {0, 0}, {600, 600});
  GameObject& top = w.image("Top", {0, 0}, {200, 200});

  struct Case {
    const char* what;
    std::function<void()> hide, restore;
  };
  const Case cases[] = {
      {"inactive object", [&] { top.setActive(false); }, [&] { top.setActive(true); }},
      {"inactive parent",
       [&] {
         top.transform().setParent(&w.image("Holder", {0, 0}, {10, 10}).transform(), false);
         top.transform().parent()->gameObject().setActive(false);
       },
       [&] {
         GameObject& holder = top.transform().parent()->gameObject();
         top.transform().setParent(&w.canvasObject.transform(), false);
         w.world.destroy(&holder);
         w.world.flushDestroyed();
       }},
      {"raycastTarget off", [&] { top.getComponent<ui::Image>()->setRaycastTarget(false); },
       [&] { top.getComponent<ui::Image>()->setRaycastTarget(true); }},
      {"image disabled", [&] { top.getComponent<ui::Image>()->setEnabled(false); },
       [&] { top.getComponent<ui::Image>()->setEnabled(true); }},
      {"being destroyed", [&] { w.world.destroy(&top); }, [] {}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(w.ui.hitAt(kMiddle), &top) << c.what;
    c.hide();
    EXPECT_EQ(w.ui.hitAt(kMiddle), &back) << c.what;
    c.restore();
  }

  // Texts let presses through by default.
  GameObject& label = w.element("Label", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 400});
  label.addComponent<Text>()->setText("1");
  EXPECT_EQ(w.ui.hitAt(kMiddle), &back);
}

TEST(UiClick, GoesToTheTopmostButtonOnly) {
  UiWorld w;
  int lower = 0, upper = 0;
  GameObject& a = w.button("Lower", {0, 0}, {400, 400}, &lower);
  w.button("Upper", {0, 0}, {200, 200}, &upper);

  w.tap(kMiddle);
  EXPECT_EQ(upper, 1);
  EXPECT_EQ(lower, 0);
  w.tap(w.centerOf(a) + glm::vec2(150, 150));  // on Lower, outside Upper
  EXPECT_EQ(upper, 1);
  EXPECT_EQ(lower, 1);
}

TEST(UiClick, NeedsPressAndReleaseOnTheSameElement) {
  UiWorld w;
  int left = 0, right = 0;
  GameObject& l = w.button("Left", {-300, 0}, {200, 200}, &left);
  GameObject& r = w.button("Right", {300, 0}, {200, 200}, &right);
  const glm::vec2 outside{540, 1800};

  struct Case {
    const char* what;
    glm::vec2 from, to;
    int left, right;  // clicks expected after the gesture (cumulative)
  };
  const Case cases[] = {
      {"press on a button, release outside", w.centerOf(l), outside, 0, 0},
      {"press outside, release on a button", outside, w.centerOf(l), 0, 0},
      {"press on one button, release on another", w.centerOf(l), w.centerOf(r), 0, 0},
      {"press and release on the button, moving within it", w.centerOf(l), w.centerOf(l) + glm::vec2(90, 90), 1, 0},
  };
  for (const Case& c : cases) {
    w.drag(c.from, c.to);
    EXPECT_EQ(left, c.left) << c.what;
    EXPECT_EQ(right, c.right) << c.what;
  }

  // Leaving and coming back before the release still clicks.
  w.push(Type::Press, w.centerOf(r));
  w.frame();
  w.push(Type::Move, outside);
  w.push(Type::Move, w.centerOf(r));
  w.push(Type::Release, w.centerOf(r));
  w.frame();
  EXPECT_EQ(right, 1);

  // All in one frame works as well.
  w.push(Type::Press, w.centerOf(r));
  w.push(Type::Release, w.centerOf(r));
  w.frame();
  EXPECT_EQ(right, 2);
}

TEST(UiClick, PlainElementsBlockAndChildrenPassClicksToTheirButton) {
  UiWorld w;
  int clicks = 0;
  GameObject& b = w.button("Button", {0, 0}, {400, 200}, &clicks);
  GameObject& label = w.element("Label", &b.transform(), {0.5f, 0.5f}, {0, 0}, {300, 100});
  auto* text = label.addComponent<Text>();
  text->setText("OK");
  text->setRaycastTarget(true);
  GameObject& icon = w.image("Icon", {150, 0}, {50, 50}, &b.transform());

  w.tap(kMiddle);
  w.tap(w.centerOf(icon));
  EXPECT_EQ(clicks, 2) << "hits on children reach the button";
  EXPECT_EQ(w.ui.receiverAt(kMiddle), &b);

  // A full-screen dimmer over the button takes the press and gives it to nobody.
  w.image("Dimmer", {0, 0}, {1080, 1920});
  EXPECT_EQ(w.ui.receiverAt(kMiddle), nullptr);
  w.tap(kMiddle);
  EXPECT_EQ(clicks, 2);
}

TEST(UiClick, ListenersMayChangeTheListAndHideTheirPopup) {
  UiWorld w;
  GameObject& popup = w.image("Popup", {0, 0}, {600, 600});
  int first = 0, second = 0;
  GameObject& close = w.button("Close", {0, 0}, {200, 200}, nullptr, &popup.transform());
  auto* button = close.getComponent<Button>();
  button->onClick.add([&] {
    ++first;
    button->onClick.clear();
    button->onClick.add([&] { ++second; });
    popup.setActive(false);
  });
  button->onClick.add([&] { ++first; });  // already queued when the list was cleared: still runs

  w.tap(kMiddle);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(w.ui.hitAt(kMiddle), nullptr) << "the hidden popup takes no press";
  w.tap(kMiddle);
  EXPECT_EQ(second, 0);
  popup.setActive(true);
  w.tap(kMiddle);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(second, 1);

  // A destroyed popup is gone from the next press on.
  w.world.destroy(&popup);
  w.frame();
  w.tap(kMiddle);
  EXPECT_EQ(second, 1);
}

TEST(UiClick, WorksWhileTheGameIsPaused) {
  UiWorld w;
  int clicks = 0;
  w.button("Resume", {0, 0}, {200, 200}, &clicks);
  w.world.time().timeScale = 0;
  w.tap(kMiddle);
  EXPECT_EQ(clicks, 1);
}

TEST(UiButton, ShowsPressedAndDisabledLooks) {
  UiWorld w;
  int clicks = 0;
  GameObject& o = w.button("Button", {0, 0}, {200, 200}, &clicks);
  auto* button = o.getComponent<Button>();
  auto* image = o.getComponent<ui::Image>();
  auto* rect = o.getComponent<UiRect>();
  const SelectableLook look;

  w.push(Type::Press, kMiddle);
  w.frame();
  EXPECT_TRUE(button->isPressed());
  EXPECT_EQ(image->tint(), look.pressed);
  EXPECT_FLOAT_EQ(rect->visualScale(), look.pressedScale);
  EXPECT_LT(w.ui.screenRectOf(o).width(), 200.0f) << "shrinks while pressed";
  w.push(Type::Move, {540, 1800});
  w.frame();
  EXPECT_FALSE(button->isPressed()) << "the pointer left";
  EXPECT_EQ(image->tint(), look.normal);
  w.push(Type::Move, kMiddle);
  w.push(Type::Release, kMiddle);
  w.frame();
  EXPECT_EQ(image->tint(), look.normal);
  EXPECT_FLOAT_EQ(rect->visualScale(), 1.0f);
  EXPECT_EQ(clicks, 1);

  // Not interactable: looks disabled, still takes the press (nothing beneath hears it), no click.
  button->setInteractable(false);
  EXPECT_EQ(image->tint(), look.disabled);
  w.tap(kMiddle);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(w.ui.receiverAt(kMiddle), &o);

  // A button added before its image picks the image up as its target.
  GameObject& late = w.element("Late", nullptr, {0.5f, 0.5f}, {0, 400}, {100, 100});
  late.addComponent<Button>()->setInteractable(false);
  auto* lateImage = late.addComponent<ui::Image>();
  EXPECT_EQ(lateImage->tint(), look.disabled);
}

TEST(UiToggle, ClickFlipsStateAndCheckmark) {
  UiWorld w;
  GameObject& o = w.image("Star", {0, 0}, {200, 200});
  GameObject& mark = w.image("Checkmark", {0, 0}, {100, 100}, &o.transform());
  mark.getComponent<ui::Image>()->setRaycastTarget(false);
  auto* toggle = o.addComponent<Toggle>();
  toggle->setCheckmark(&mark);
  std::vector<bool> heard;
  toggle->onValueChanged.add([&](bool on) { heard.push_back(on); });

  EXPECT_FALSE(mark.activeSelf());
  w.tap(kMiddle);
  EXPECT_TRUE(toggle->isOn());
  EXPECT_TRUE(mark.activeSelf());
  w.tap(kMiddle);
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(mark.activeSelf());
  toggle->setIsOn(false);  // unchanged: silent
  toggle->setIsOnWithoutNotify(true);
  EXPECT_TRUE(mark.activeSelf());
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST(UiClickTrigger, ReplacedTriggersRunAfterTheToggle) {
  // Five stars, each a toggle with a click trigger that sets stars 0..i on, as a rating row.
  UiWorld w;
  std::vector<Toggle*> stars;
  std::vector<int> chosen;
  for (int i = 0; i < 5; ++i) {
    GameObject& s = w.image("Star" + std::to_string(i), {-400 + 200 * i, 0}, {150, 150});
    stars.push_back(s.addComponent<Toggle>());
    auto* trigger = s.addComponent<ClickTrigger>();
    trigger->addTrigger(TriggerType::PointerClick, [&] { chosen.push_back(-1); });  // replaced below
  }
  for (int i = 0; i < 5; ++i) {
    auto* trigger = stars[static_cast<std::size_t>(i)]->gameObject().getComponent<ClickTrigger>();
    trigger->setTriggers({{TriggerType::PointerClick, [&, i] {
                             chosen.push_back(i);
                             for (int j = 0; j < 5; ++j) stars[static_cast<std::size_t>(j)]->setIsOn(j <= i);
                           }}});
    EXPECT_EQ(trigger->triggers().size(), 1u);
  }

  w.tap(w.centerOf(stars[2]->gameObject()));
  EXPECT_EQ(chosen, std::vector<int>{2});
  for (int j = 0; j < 5; ++j) EXPECT_EQ(stars[static_cast<std::size_t>(j)]->isOn(), j <= 2) << "star " << j;

  int downs = 0, ups = 0;
  auto* t = stars[0]->gameObject().getComponent<ClickTrigger>();
  t->addTrigger(TriggerType::PointerDown, [&] { ++downs; });
  t->addTrigger(TriggerType::PointerUp, [&] { ++ups; });
  w.drag(w.centerOf(stars[0]->gameObject()), {540, 1800});  // released away: no click
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(chosen, std::vector<int>{2});
}

struct SurfaceLog {
  std::vector<std::string> events;
  void attach(InputSurface& s) {
    s.onPress.add([this](glm::vec2 p) { events.push_back("press " + std::to_string(int(p.x))); });
    s.onRelease.add([this](glm::vec2 p) { events.push_back("release " + std::to_string(int(p.x))); });
  }
};

TEST(UiInputSurface, HearsOnlyPressesNoElementTakes) {
  UiWorld w;
  // Created last and so last in the hierarchy: it still lies under everything.
  int clicks = 0;
  GameObject& b = w.button("Skin", {0, 600}, {200, 200}, &clicks);
  GameObject& info = w.image("Info", {0, -600}, {400, 100});
  GameObject& surfaceObject = w.world.createObject("TouchArea", &w.canvasObject.transform());
  auto* surface = surfaceObject.addComponent<InputSurface>();
  SurfaceLog log;
  log.attach(*surface);

  EXPECT_EQ(w.ui.screenRectOf(surfaceObject).size(), glm::vec2(1080, 1920)) << "full screen by default";
  EXPECT_EQ(w.ui.receiverAt(kMiddle), &surfaceObject);
  EXPECT_EQ(w.ui.hitAt(kMiddle), nullptr) << "the surface is not an ordinary hit";

  w.tap(w.centerOf(b));
  w.tap(w.centerOf(info));
  EXPECT_TRUE(log.events.empty()) << "the button and the image took those";
  EXPECT_EQ(clicks, 1);

  // A press on the free area is the surface's; its release too, even over the button.
  w.push(Type::Press, {100, 960});
  w.frame();
  EXPECT_TRUE(surface->isDown());
  EXPECT_EQ(surface->pressPosition(), glm::vec2(100, 960));
  w.push(Type::Move, {300, 970});
  w.frame();
  EXPECT_EQ(surface->pointerPosition(), glm::vec2(300, 970));
  w.push(Type::Release, w.centerOf(b));
  w.frame();
  EXPECT_FALSE(surface->isDown());
  EXPECT_EQ(clicks, 1) << "the button did not take a release it never had the press of";
  EXPECT_EQ(log.events, (std::vector<std::string>{"press 100", "release 540"}));

  // A second press without a release (synthetic input) reaches the surface again.
  log.events.clear();
  w.push(Type::Press, {100, 960});
  w.push(Type::Press, {120, 960});
  w.frame();
  EXPECT_EQ(log.events, (std::vector<std::string>{"press 100", "press 120"}));
  // ... and a press taken by a button ends the surface's.
  w.push(Type::Press, w.centerOf(b));
  w.frame();
  EXPECT_FALSE(surface->isDown());
  w.push(Type::Release, w.centerOf(b));
  w.frame();
  EXPECT_EQ(clicks, 2);
}

TEST(UiInputSurface, UnderEveryCanvas) {
  UiWorld w;
  GameObject& surfaceObject = w.world.createObject("TouchArea", &w.canvasObject.transform());
  surfaceObject.addComponent<InputSurface>();
  w.canvas->setSortOrder(5);  // the surface's canvas is above the popup canvas
  GameObject& popups = w.world.createObject("Popups");
  popups.addComponent<Canvas>();
  GameObject& panel = w.world.createObject("Panel", &popups.transform());
  panel.addComponent<UiRect>()->place({0.5f, 0.5f}, {0, 0}, {400, 400});
  panel.addComponent<ui::Image>();

  EXPECT_EQ(w.ui.receiverAt(kMiddle), nullptr) << "the popup's panel blocks";
  EXPECT_EQ(w.ui.receiverAt({50, 50}), &surfaceObject);
  popups.setActive(false);
  EXPECT_EQ(w.ui.receiverAt(kMiddle), &surfaceObject);
}

TEST(UiSystemLifetime, CanvasesMayOutliveOrPrecedeTheWorldTeardown) {
  // Destroying a canvas object, then the world, unregisters cleanly.
  auto w = std::make_unique<UiWorld>();
  w->image("A", {0, 0}, {10, 10});
  w->world.destroy(&w->canvasObject);
  w->frame();
  EXPECT_EQ(w->ui.hitAt(kMiddle), nullptr);
  EXPECT_EQ(w->ui.elementCount(), 0u);
  w.reset();
  // A canvas in a world without the system says so in the log.
  eng::log::startCapture();
  {
    World bare;
    bare.createObject("Canvas").addComponent<Canvas>();
  }
  EXPECT_TRUE(eng::log::capturedContains("without a UiSystem"));
  eng::log::stopCapture();
}

}  // namespace
