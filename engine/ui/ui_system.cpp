// Layout of the canvases, pointer routing and draw-list building.
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_behaviour.h"
#include "engine/ui/ui_rect.h"

namespace eng::ui {

// Flattens the canvases into elements_, a list in bottom-to-top order that drawing walks forwards
// and hit testing backwards. Each entry carries the index of the element that would receive its
// press, so routing needs no climb through the hierarchy. Those indices hold only until the next
// layout() rebuilds the list. Registering a canvas or delivering an event clears layoutValid_, and
// beginFrame then lays out again before it routes the next event.
UiSystem::UiSystem(World& world) : world_(world) {
  canvases_.reserve(16);
  sorted_.reserve(16);
  elements_.reserve(512);
  scratchA_.reserve(64);
  scratchB_.reserve(64);
}

// Canvases still registered lose their pointer to this system, so none is left dangling.
UiSystem::~UiSystem() {
  for (Canvas* c : canvases_) c->system_ = nullptr;
}

void UiSystem::registerCanvas(Canvas& canvas) {
  canvas.system_ = this;
  // A growing number records creation order, which settles ties in sortOrder.
  canvas.sequence_ = nextSequence_++;
  canvases_.push_back(&canvas);
  layoutValid_ = false;
}

void UiSystem::unregisterCanvas(Canvas& canvas) {
  canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), &canvas), canvases_.end());
  canvas.system_ = nullptr;
  layoutValid_ = false;
}

// ---- layout ----

int UiSystem::push(UiRect& rect, int inheritedReceiver) {
  Element e{&rect, nullptr, inheritedReceiver, false, false};
  if (Graphic* g = rect.graphic(); g && g->enabled()) e.graphic = g;
  for (UiBehaviour* b : rect.behaviours()) {
    if (!b->enabled()) continue;
    if (b->role() == UiBehaviour::Role::Handler) e.handlers = true;
    if (b->role() == UiBehaviour::Role::Surface) e.surface = true;
  }
  const int index = static_cast<int>(elements_.size());
  // An element with a handler or surface receives for itself; others keep the inherited index. If
  // a button is element 3, its plain label at 4 gets receiver 3, so pressing the label reaches the
  // button.
  if (e.handlers || e.surface) e.receiver = index;
  elements_.push_back(e);
  return index;
}

void UiSystem::visit(Transform& parentTransform, const UiRect& parentRect, int receiver) {
  const auto& children = parentTransform.children();
  for (std::size_t i = 0; i < children.size(); ++i) {
    Transform& child = *children[i];
    GameObject& o = child.gameObject();
    // Skipping the object here leaves out its whole subtree, because visit is not called for it.
    if (!o.activeSelf() || o.destroying()) continue;
    UiRect* r = o.getComponent<UiRect>();
    if (!r) {
      // Objects without a rect are looked through: their children lay out in the parent.
      visit(child, parentRect, receiver);
      continue;
    }
    if (r->canvas()) continue;  // a nested canvas is a root of its own
    // Must come before the visit below, since the children lay out against these results.
    r->layoutUnder(parentRect.localRect(), parentRect.localToCanvas(), parentRect.canvasToWindow(),
                   parentRect.canvasBounds());
    const int index = push(*r, receiver);
    visit(child, *r, elements_[static_cast<std::size_t>(index)].receiver);
  }
}

void UiSystem::layout() {
  elements_.clear();
  const glm::vec2 window = glm::max(world_.input().windowSize(), glm::vec2(1.0f));
  const Insets insets = world_.input().safeInsets();
  // Sorting a copy leaves canvases_ in creation order.
  sorted_.assign(canvases_.begin(), canvases_.end());
  // Insertion sort: a handful of canvases, and no allocation.
  for (std::size_t i = 1; i < sorted_.size(); ++i)
    for (std::size_t j = i; j > 0; --j) {
      Canvas* a = sorted_[j - 1];
      Canvas* b = sorted_[j];
      // The part before j is already sorted, so the first pair in order ends the search. Canvases
      // A, B and C with orders 5, 0 and 5 come out as B, A, C.
      if (a->in_.sortOrder < b->in_.sortOrder || (a->in_.sortOrder == b->in_.sortOrder && a->sequence_ < b->sequence_))
        break;
      std::swap(sorted_[j - 1], sorted_[j]);
    }
  for (Canvas* c : sorted_) {
    GameObject& o = c->gameObject();
    if (o.destroying() || !c->enabled() || !o.activeInHierarchy()) continue;
    UiRect* r = c->rectIfAlive();
    if (!r) continue;
    r->layoutAsCanvasRoot(c->canvasSize(window, insets), c->safeRect(window, insets),
                          c->canvasToWindow(window, insets));
    // A canvas starts with no receiver, so a nested one does not pass presses to handlers of the
    // canvas around it.
    const int index = push(*r, -1);
    visit(o.transform(), *r, elements_[static_cast<std::size_t>(index)].receiver);
  }
  layoutValid_ = true;
}

// ---- hit testing ----

int UiSystem::hitIndex(glm::vec2 p) const {
  for (std::size_t k = elements_.size(); k-- > 0;) {
    const Element& e = elements_[k];
    if (e.surface) continue;
    // A graphic that is no raycast target lets the press through even when its element has
    // handlers; without a graphic, handlers alone make the element a target.
    const bool target = e.graphic ? e.graphic->raycastTarget() : e.handlers;
    if (target && e.rect->containsScreenPoint(p)) return static_cast<int>(k);
  }
  return -1;
}

UiRect* UiSystem::receiverRect(glm::vec2 p) const {
  if (const int hit = hitIndex(p); hit >= 0) {
    const int r = elements_[static_cast<std::size_t>(hit)].receiver;
    // A hit element without a receiver blocks the press: the search ends here and the surfaces are
    // not tried.
    return r >= 0 ? elements_[static_cast<std::size_t>(r)].rect : nullptr;
  }
  for (std::size_t k = elements_.size(); k-- > 0;)
    if (elements_[k].surface && elements_[k].rect->containsScreenPoint(p)) return elements_[k].rect;
  return nullptr;
}

GameObject* UiSystem::hitAt(glm::vec2 windowPixel) {
  layout();
  const int hit = hitIndex(windowPixel);
  return hit < 0 ? nullptr : &elements_[static_cast<std::size_t>(hit)].rect->gameObject();
}

GameObject* UiSystem::receiverAt(glm::vec2 windowPixel) {
  layout();
  UiRect* r = receiverRect(windowPixel);
  return r ? &r->gameObject() : nullptr;
}

GameObject* UiSystem::pressTarget() const {
  UiRect* r = pressTarget_.get();
  return r ? &r->gameObject() : nullptr;
}

Rect UiSystem::screenRectOf(GameObject& object) {
  UiRect* r = object.getComponent<UiRect>();
  return r ? r->screenRect() : Rect{};
}

glm::vec2 UiSystem::pixelCenterOf(GameObject& object) {
  UiRect* r = object.getComponent<UiRect>();
  return r ? r->screenCenter() : glm::vec2(0.0f);
}

// ---- routing ----

void UiSystem::deliver(UiRect& target, Hook hook, glm::vec2 position, bool inside) {
  const PointerEventData data{position, pressPosition_, inside};
  // Handlers may add components or destroy things; index afresh each time.
  for (std::size_t i = 0; i < target.behaviours().size(); ++i) {
    UiBehaviour* b = target.behaviours()[i];
    // Checked just before each call, so a component switched off by an earlier handler hears
    // nothing.
    if (!b->isActiveAndEnabled()) continue;
    switch (hook) {
      case Hook::Down:
        b->onPointerDown(data);
        break;
      case Hook::Up:
        b->onPointerUp(data);
        break;
      case Hook::Click:
        b->onPointerClick(data);
        break;
      case Hook::Drag:
        b->onPointerDrag(data);
        break;
    }
  }
  layoutValid_ = false;  // handlers may have shown, hidden or moved elements
}

void UiSystem::press(glm::vec2 p) {
  UiRect* target = receiverRect(p);
  // A second press without a release (synthetic input) takes the pointer from the first.
  if (UiRect* previous = pressTarget_.get(); previous && previous != target) deliver(*previous, Hook::Up, p, false);
  pressTarget_ = Ref<UiRect>(target);
  // Set after the Up above, so the previous target still sees its own press position, and before
  // the Down below, which carries the new one.
  pressPosition_ = p;
  if (target) deliver(*target, Hook::Down, p, true);
}

void UiSystem::move(glm::vec2 p) {
  UiRect* target = pressTarget_.get();
  if (!target) return;
  // The holder keeps getting drags after the pointer leaves it; only the inside flag changes.
  deliver(*target, Hook::Drag, p, receiverRect(p) == target);
}

void UiSystem::release(glm::vec2 p) {
  UiRect* target = pressTarget_.get();
  // Let go before delivery, so pressTarget() is already empty while the Up and Click handlers run.
  pressTarget_.reset();
  if (!target) return;
  // Decided before Up is delivered, so a handler that moves or resizes the element does not change
  // whether this release clicks.
  const bool inside = receiverRect(p) == target;
  deliver(*target, Hook::Up, p, inside);
  if (inside) deliver(*target, Hook::Click, p, true);
}

void UiSystem::beginFrame(World& world) {
  const auto& events = world.input().events();
  if (events.empty()) return;
  // Elements may have changed since the last layout, so the first event always gets a fresh one.
  layoutValid_ = false;
  for (const PointerEvent& e : events) {
    // Events that reach no element leave the layout valid, so a run of moves with no button held
    // shares one pass.
    if (!layoutValid_) layout();
    switch (e.type) {
      case PointerEvent::Type::Press:
        press(e.position);
        break;
      case PointerEvent::Type::Move:
        move(e.position);
        break;
      case PointerEvent::Type::Release:
        release(e.position);
        break;
    }
  }
}

// ---- drawing ----

void UiSystem::buildDrawList() {
  // Laid out afresh, so changes made after input routing show in this frame's drawing.
  layout();
  drawList_.clear();
  for (const Element& e : elements_) {
    if (!e.graphic) continue;
    DrawContext ctx{drawList_, e.rect->localToWindow(), e.rect->localRect(), scratchA_, scratchB_};
    e.graphic->draw(ctx);
  }
}

void UiSystem::render(World&) { buildDrawList(); }

}  // namespace eng::ui
