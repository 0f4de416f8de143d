// Component helpers reaching the owner object.
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace eng {

// Reaches the world through the owning object and turns changes of the enabled flag into onEnable
// and onDisable calls. owner_ is dereferenced without a check, so it must be set first, as
// GameObject::attach does before onCreate.
Transform& Component::transform() const { return owner_->transform(); }
World& Component::world() const { return owner_->world(); }

bool Component::isActiveAndEnabled() const { return enabled_ && !destroyed_ && owner_->activeInHierarchy(); }

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (destroyed_ || !owner_->activeInHierarchy()) return;
  if (enabled && !enabledCalled_) {
    // Set before the hook runs, so an onEnable that disables the component again still gets its
    // onDisable.
    enabledCalled_ = true;
    owner_->world().wake(*this);
    onEnable();
  } else if (!enabled && enabledCalled_) {
    enabledCalled_ = false;
    onDisable();
  }
}

void Component::setUpdating(bool on) {
  if (updating_ == on) return;
  updating_ = on;
  if (on && !destroyed_ && enabledCalled_) owner_->world().wake(*this);
}

void Component::addMessageHandler(const std::string& method, std::function<void(const std::string&)> handler) {
  owner_->messageHandlers_[method] = std::move(handler);
}

}  // namespace eng
