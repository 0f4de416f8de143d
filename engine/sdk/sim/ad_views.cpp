// Building the simulated ads' UI.
#include "engine/sdk/sim/ad_views.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/ui.h"

namespace eng::sdk::sim {
namespace {

using namespace eng::ui;

// Builds the object trees of a full-screen ad card and a banner strip, after which only texts and
// active flags change. Both constructors start from canvasRoot, whose root outlives scene loads,
// and hang their parts on it through element and label. Without a UiSystem the root is still
// created but stays bare and the refs to its parts stay empty, so later methods check a ref before
// using it. Presses leave through the callbacks given to the constructors, and each destructor
// destroys its root if that still exists.
GameObject& canvasRoot(World& world, const char* name, int sortOrder) {
  GameObject& root = world.createObject(name);
  world.dontDestroyOnLoad(root);
  if (!world.system<UiSystem>()) {
    // Static, so the warning is logged once per run however many cards and strips are built.
    static bool said = false;
    if (!said) log::warn("ads: no UI in this world; simulated ads play unseen");
    said = true;
    return root;
  }
  root.addComponent<Canvas>()->setSortOrder(sortOrder);
  return root;
}

// The UiRect is added here, which is why callers use getComponent<UiRect>() on the result without
// a null check.
GameObject& element(World& world, const char* name, GameObject& parent) {
  GameObject& o = world.createObject(name, &parent.transform());
  o.addComponent<UiRect>();
  return o;
}

// The text gets an object of its own, stretched over the parent, so the parent's rect alone
// decides where the text may go.
Text* label(World& world, const char* name, GameObject& parent, const std::string& text, float size, glm::vec4 colour) {
  GameObject& o = element(world, name, parent);
  o.getComponent<UiRect>()->stretch();
  Text* t = o.addComponent<Text>();
  t->setText(text);
  t->setFontSize(size);
  t->setColor(colour);
  return t;
}

}  // namespace

AdCard::AdCard(World& world, std::function<void()> onClose, std::function<void()> onClick) {
  GameObject& root = canvasRoot(world, "SimAdCard", kAdCardSortOrder);
  root_ = &root;
  // Hidden before any part is added and before the early return below, so the card first appears
  // in show().
  root.setActive(false);
  countdownText_.reserve(64);
  // root_ is already set here, so intact() holds without a UI and the owner does not build a new
  // card for each ad.
  if (!world.system<UiSystem>()) return;

  // The backdrop takes every press, so nothing of the game underneath can be touched.
  GameObject& backdrop = element(world, "Backdrop", root);
  backdrop.getComponent<UiRect>()->stretch();
  backdrop.getComponent<UiRect>()->setIgnoreSafeArea(true);  // the card and its close button keep clear
  backdrop.addComponent<ui::Image>()->setColor({0.02f, 0.02f, 0.05f, 0.96f});

  GameObject& body = element(world, "Creative", root);
  body.getComponent<UiRect>()->place({0.5f, 0.5f}, {0, 40}, {900, 1300});
  ui::Image* panel = body.addComponent<ui::Image>();
  panel->setColor({0.16f, 0.38f, 0.78f, 1});
  panel->setCornerRadius(36);
  body.addComponent<Button>()->onClick.add(std::move(onClick));
  body_ = &body;

  GameObject& badge = element(world, "AdBadge", body);
  badge.getComponent<UiRect>()->place({0, 1}, {24, -24}, {110, 64});
  ui::Image* badgeImage = badge.addComponent<ui::Image>();
  badgeImage->setColor({1, 0.8f, 0.1f, 1});
  badgeImage->setCornerRadius(12);
  // The badge lies on top of the creative; it must not take presses meant for the creative's
  // button.
  badgeImage->setRaycastTarget(false);
  label(world, "Text", badge, "Ad", 44, {0.1f, 0.1f, 0.1f, 1});

  GameObject& titleBox = element(world, "Title", body);
  titleBox.getComponent<UiRect>()->place({0.5f, 0.5f}, {0, 120}, {820, 200});
  title_ = label(world, "Text", titleBox, "", 72, {1, 1, 1, 1});
  title_->reserveText(64);

  GameObject& countdownBox = element(world, "Countdown", body);
  countdownBox.getComponent<UiRect>()->place({0.5f, 0.5f}, {0, -120}, {820, 160});
  countdown_ = label(world, "Text", countdownBox, "", 60, {1, 1, 1, 0.9f});
  countdown_->reserveText(64);
  // The longer lines ("Reward earned - close the ad") take two lines inside the card.
  countdown_->setWrap(true);

  // A child of the root, not of the creative, so closing is kept apart from a click on the ad.
  GameObject& close = element(world, "CloseButton", root);
  close.getComponent<UiRect>()->place({1, 1}, {-40, -40}, {150, 150});
  ui::Image* closeImage = close.addComponent<ui::Image>();
  closeImage->setColor({0.9f, 0.9f, 0.9f, 1});
  // Half of the 150-unit side, which makes the button a circle.
  closeImage->setCornerRadius(75);
  close.addComponent<Button>()->onClick.add(std::move(onClose));
  label(world, "Text", close, "X", 72, {0.1f, 0.1f, 0.1f, 1});
  close_ = &close;
}

AdCard::~AdCard() {
  // The ref is empty if the world already destroyed the root; only a living one is handed back to
  // its world.
  if (GameObject* r = root_.get()) r->world().destroy(r);
}

void AdCard::show(std::string_view title) {
  if (ui::Text* t = title_.get()) t->setText(title);
  // Clears the line left by the previous ad before the card becomes active.
  setCountdown("");
  if (GameObject* r = root_.get()) r->setActive(true);
}

void AdCard::hide() {
  if (GameObject* r = root_.get()) r->setActive(false);
}

void AdCard::setCountdown(std::string_view text) {
  // An unchanged text never reaches the Text component. The copy is kept even without a UI, so
  // countdown() still answers for an unseen ad.
  if (text == countdownText_) return;
  countdownText_.assign(text);
  if (ui::Text* t = countdown_.get()) t->setText(text);
}

BannerStrip::BannerStrip(World& world, int widthPoints, int heightPoints, bool top, std::function<void()> onClick) {
  GameObject& root = canvasRoot(world, "SimAdBanner", kBannerSortOrder);
  root_ = &root;
  if (!world.system<UiSystem>()) return;
  constexpr float kUnitsPerPoint = 3.0f;  // a 1080-wide reference screen is 360 points wide
  GameObject& strip = element(world, "Banner", root);
  // For example, 50 points give 150 units, and the label below then gets a font size of 60.
  const float h = static_cast<float>(heightPoints) * kUnitsPerPoint;
  UiRect* r = strip.getComponent<UiRect>();
  // The strip is centred horizontally and anchored to the top edge (1) or the bottom edge (0).
  r->place({0.5f, top ? 1.0f : 0.0f}, {0, 0}, {static_cast<float>(widthPoints) * kUnitsPerPoint, h});
  ui::Image* back = strip.addComponent<ui::Image>();
  back->setColor({0.95f, 0.95f, 0.95f, 1});
  strip.addComponent<Button>()->onClick.add(std::move(onClick));
  label(world, "Text", strip, "Ad banner", h * 0.4f, {0.2f, 0.2f, 0.2f, 1});
  strip_ = &strip;
}

BannerStrip::~BannerStrip() {
  if (GameObject* r = root_.get()) r->world().destroy(r);
}

void BannerStrip::setVisible(bool visible) {
  if (GameObject* r = root_.get()) r->setActive(visible);
}

bool BannerStrip::visible() const {
  GameObject* r = root_.get();
  return r && r->activeSelf();
}

}  // namespace eng::sdk::sim
