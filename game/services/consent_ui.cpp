// The consent popup: its buttons and its layout with the engine's UI.
#include "game/services/consent_ui.h"

#include "engine/ui/ui.h"
#include "game/services/ad_config.h"
#include "game/services/consent_admob.h"

namespace rf {

// Builds the consent popup and turns its button presses into stored choices. CreateConsentPopup
// lays out a root with the component and, below it, the popup object that is switched on and off.
// Yes and No write through ConsentAdmob and then hide the popup; closing hides it without writing,
// so the choice key stays absent. ConsentAdmob reaches the popup through the static pointer and
// opens it with ShowConsent.
void ConsentUI::onDestroy() {
  if (consentUI == this) consentUI = nullptr;
}

// The close button is set only while showing; hiding ignores withCloseButton. Without a popup
// object the call does nothing.
void ConsentUI::ShowConsent(bool show, bool withCloseButton) {
  eng::GameObject* popup = consentObj.get();
  if (!popup) return;
  if (!show) {
    popup->setActive(false);
    return;
  }
  popup->setActive(true);
  if (eng::GameObject* close = closeObj.get()) close->setActive(withCloseButton);
}

// The flag means non-personalised, so agreeing stores false. Storing it also creates the choice
// key, which stops the question from returning.
void ConsentUI::ConsentYes() {
  ConsentAdmob::setIsShowNonPersonalizedAdRequests(false);
  ShowConsent(false, false);
}

void ConsentUI::ConsentNo() {
  ConsentAdmob::setIsShowNonPersonalizedAdRequests(true);
  ShowConsent(false, false);
}

void ConsentUI::ConsentAbout() { AdConfig::OpenPrivacyPolicy(); }

void ConsentUI::ConsentClose() { ShowConsent(false, false); }

namespace {

using namespace eng::ui;

constexpr int kPopupSortOrder = 20000;  // over the HUD and its popups, under a full-screen ad

// Position and size are in the parent's UI space, with the anchor as a fraction of the parent:
// 0.5, 0.5 is its centre.
eng::GameObject& element(eng::World& w, const char* name, eng::Transform& parent, glm::vec2 anchor, glm::vec2 pos,
                         glm::vec2 size) {
  eng::GameObject& o = w.createObject(name, &parent);
  o.addComponent<UiRect>()->place(anchor, pos, size);
  return o;
}

// The text stretches over its parent, so the parent's size sets the area in which the words are
// laid out.
Text& label(eng::World& w, eng::Transform& parent, const char* text, float fontSize, glm::vec4 colour) {
  eng::GameObject& o = w.createObject("Text", &parent);
  o.addComponent<UiRect>()->stretch();
  Text* t = o.addComponent<Text>();
  t->setText(text);
  t->setFontSize(fontSize);
  t->setColor(colour);
  return *t;
}

eng::GameObject& button(eng::World& w, const char* name, eng::Transform& parent, glm::vec2 pos, glm::vec2 size,
                        const char* text, glm::vec4 colour, std::function<void()> onClick) {
  eng::GameObject& o = element(w, name, parent, {0.5f, 0.5f}, pos, size);
  Image* img = o.addComponent<Image>();
  img->setColor(colour);
  // Half the height gives fully rounded ends: a button 130 high gets a radius of 65.
  img->setCornerRadius(size.y * 0.5f);
  o.addComponent<Button>()->onClick.add(std::move(onClick));
  label(w, o.transform(), text, 52, {1, 1, 1, 1});
  return o;
}

}  // namespace

ConsentUI* CreateConsentPopup(eng::World& world, eng::Transform* parent) {
  eng::GameObject& root = world.createObject("ConsentUI", parent);
  auto* ui = root.addComponent<ConsentUI>();
  // Without a UI system the canvas is left out, but the objects and button handlers are still
  // built, so the popup's logic works without drawing.
  if (world.system<UiSystem>()) root.addComponent<Canvas>()->setSortOrder(kPopupSortOrder);

  eng::GameObject& popup = world.createObject("ConsentPopup", &root.transform());
  popup.addComponent<UiRect>()->stretch();
  // The popup is a child of the root, so hiding it leaves the object that carries the ConsentUI
  // component active.
  ui->consentObj = &popup;

  // The dimmed backdrop takes every press, so the game underneath cannot be touched.
  eng::GameObject& backdrop = world.createObject("Backdrop", &popup.transform());
  backdrop.addComponent<UiRect>()->stretch();
  backdrop.getComponent<UiRect>()->setIgnoreSafeArea(true);  // under the notch too; the panel keeps clear
  backdrop.addComponent<Image>()->setColor({0, 0, 0, 0.62f});

  eng::GameObject& panel = element(world, "Panel", popup.transform(), {0.5f, 0.5f}, {0, 0}, {900, 1040});
  Image* panelImage = panel.addComponent<Image>();
  panelImage->setColor({0.98f, 0.98f, 0.97f, 1});
  panelImage->setCornerRadius(48);

  eng::GameObject& title = element(world, "Title", panel.transform(), {0.5f, 1}, {0, -80}, {640, 110});
  label(world, title.transform(), "Personalised ads", 56, {0.12f, 0.12f, 0.16f, 1});

  eng::GameObject& body = element(world, "Message", panel.transform(), {0.5f, 1}, {0, -200}, {780, 330});
  Text& message = label(world, body.transform(),
                        "We and our ad partners can use data about this device to show ads that suit you. "
                        "May we show you personalised ads?",
                        42, {0.25f, 0.25f, 0.3f, 1});
  message.setWrap(true);
  message.setAlignment(TextAlign::UpperCenter);

  ConsentUI* self = ui;
  // The handlers hold a weak reference, so a press after the component is gone does nothing
  // instead of using a dead pointer.
  const eng::Ref<ConsentUI> weak(self);
  // Turns a member function into a handler without arguments, so the four buttons share one
  // lifetime check.
  auto call = [weak](void (ConsentUI::*fn)()) {
    return [weak, fn] {
      if (ConsentUI* c = weak.get()) (c->*fn)();
    };
  };
  // The buttons are stacked downwards from the panel's centre. Yes at -110 and No at -270 are 160
  // apart, which leaves a gap of 30 between two buttons of height 130.
  ui->yesObj = &button(world, "Yes", panel.transform(), {0, -110}, {620, 130}, "Yes", {0.18f, 0.62f, 0.32f, 1},
                       call(&ConsentUI::ConsentYes));
  ui->noObj = &button(world, "No", panel.transform(), {0, -270}, {620, 130}, "No", {0.45f, 0.47f, 0.52f, 1},
                      call(&ConsentUI::ConsentNo));
  ui->aboutObj = &button(world, "About", panel.transform(), {0, -420}, {420, 100}, "About", {0.2f, 0.42f, 0.8f, 1},
                         call(&ConsentUI::ConsentAbout));

  eng::GameObject& close = element(world, "Close", panel.transform(), {1, 1}, {-30, -30}, {110, 110});
  Image* closeImage = close.addComponent<Image>();
  closeImage->setColor({0.8f, 0.8f, 0.82f, 1});
  // Half of the 110 side, which makes the square button a circle.
  closeImage->setCornerRadius(55);
  close.addComponent<Button>()->onClick.add(call(&ConsentUI::ConsentClose));
  label(world, close.transform(), "X", 56, {0.2f, 0.2f, 0.25f, 1});
  ui->closeObj = &close;

  // Starts hidden; ShowConsent(true, ...) is what makes it visible.
  popup.setActive(false);
  return ui;
}

}  // namespace rf
