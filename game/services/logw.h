// The on-screen debug log: a text that only grows, shown as a label over the whole screen
// once a Logw component has started in a scene; lines logged before that are dropped.
#pragma once
#include <string>

#include "engine/core/core.h"
#include "engine/ui/ui_geometry.h"

namespace eng::ui {
class Text;
}

namespace rf {

class Logw : public eng::Component {
 public:
  static inline std::string logstr;    // every line so far, each ended by "\r\n"
  static inline bool enabled = false;  // a Logw component has started

  // Appends `text` and "\r\n" when enabled; drops it otherwise.
  static void Log(const std::string& text);
  // The label's rectangle: (0, 0, screen width, screen height) in pixels, taken on first use.
  static const eng::ui::Rect& LogArea();
  static void ResetForTests();

  void start() override;
  void update(float dt) override;

 private:
  eng::Ref<eng::ui::Text> label_;
  std::size_t shown_ = 0;  // length of logstr on the label
};

}  // namespace rf
