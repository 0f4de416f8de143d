// A list of listeners called in the order they were added (a button's onClick, a toggle's
// onValueChanged, an input surface's press and release).
#pragma once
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
    if (depth_ > 0) {
      clearLater_ = true;
      added_.clear();
    } else {
      listeners_.clear();
    }
  }
  bool empty() const { return size() == 0; }
  std::size_t size() const { return clearLater_ ? added_.size() : listeners_.size() + added_.size(); }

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
};

}  // namespace eng::ui
