// The on-screen debug log.
#include "game/services/logw.h"

#include "engine/ui/ui.h"

namespace rf {
namespace {
constexpr int kOverlaySortOrder = 32000;  // over every other canvas, ads included
}

void Logw::Log(const std::string& text) {
  LogArea();
  if (!enabled) return;
  logstr += text;
  logstr += "\r\n";
}

const eng::ui::Rect& Logw::LogArea() {
  static eng::ui::Rect area = [] {
    glm::vec2 size{1080, 1920};
    if (eng::World* w = eng::World::current()) size = w->input().windowSize();
    return eng::ui::Rect{{0, 0}, size};
  }();
  return area;
}

void Logw::ResetForTests() {
  logstr.clear();
  enabled = false;
}

void Logw::start() {
  LogArea();
  enabled = true;
  if (!world().system<eng::ui::UiSystem>()) return;  // nothing to draw on: the text still grows
  eng::GameObject& overlay = world().createObject("LogwOverlay", &transform());
  overlay.addComponent<eng::ui::Canvas>()->setSortOrder(kOverlaySortOrder);
  eng::GameObject& box = world().createObject("Label", &overlay.transform());
  box.addComponent<eng::ui::UiRect>()->stretch();
  auto* text = box.addComponent<eng::ui::Text>();
  text->setAlignment(eng::ui::TextAlign::UpperLeft);
  text->setWrap(true);
  text->setFontSize(30);
  text->setColor({1, 1, 1, 1});
  text->setShadow({.enabled = true});
  label_ = text;
  shown_ = std::string::npos;
}

void Logw::update(float) {
  eng::ui::Text* text = label_.get();
  if (!text || shown_ == logstr.size()) return;  // the text only grows: its length says it all
  shown_ = logstr.size();
  std::string shown;
  shown.reserve(logstr.size());
  for (char c : logstr)
    if (c != '\r') shown += c;  // the label breaks lines at '\n'; '\r' has no glyph
  text->setText(shown);
}

}  // namespace rf
