// A list of listeners called in the order they were added (a button's onClick, a toggle's
// onValueChanged, an input surface's press and release).
#pragma once
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace eng::ui {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // While the event runs, changes take effect once it has finished: every listener present
  // when it started is called, and none is freed while running.
  void add(Listener listener) {
    if (depth_ > 0)
      added_.push_back(std::move(listener));
    else
      listeners_.push_back(std::move(listener));
  }
  void clear() {
    builtIntact_ = false;
    if (depth_ > 0) {
      clearLater_ = true;
      added_.clear();
    } else {
      listeners_.clear();
    }
  }
  bool empty() const { return size() == 0; }
  std::size_t size() const { return clearLater_ ? added_.size() : listeners_.size() + added_.size(); }

  // A pooled element keeps the listeners its template gave it and gets just those back when it
  // is handed out again: those its users added go with the use they were added for.
  void keepAsBuilt() {
    built_ = listeners_;
    builtIntact_ = true;
  }
  void restoreBuilt() {
    added_.clear();
    clearLater_ = false;
    // Listeners are only ever added after the built ones, so unless the list was cleared they
    // are still its first.
    if (builtIntact_ && listeners_.size() >= built_.size())
      listeners_.erase(listeners_.begin() + static_cast<std::ptrdiff_t>(built_.size()), listeners_.end());
    else
      listeners_ = built_;
    builtIntact_ = true;
  }

  void invoke(Args... args) {
    ++depth_;
    const std::size_t n = listeners_.size();
    for (std::size_t i = 0; i < n; ++i)
      if (listeners_[i]) listeners_[i](args...);
    if (--depth_ == 0) {
      if (clearLater_) listeners_.clear();
      clearLater_ = false;
      for (Listener& l : added_) listeners_.push_back(std::move(l));
      added_.clear();
    }
  }

 private:
  std::vector<Listener> listeners_;
  std::vector<Listener> added_;
  int depth_ = 0;
  bool clearLater_ = false;
  std::vector<Listener> built_;
  bool builtIntact_ = true;
};

}  // namespace eng::ui
