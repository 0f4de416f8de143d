// ColorSetLibrary: loading the themes and the guarded lookup.
#include "game/tower/color_set_library.h"

#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace rf {

// Keeps the loaded themes in one process-wide object and hands them out by index. Instance loads
// on first use and Load replaces the whole object, both through the one static pointer held here.
// References taken from GetTheme or List die with the old object when Load or ResetForTests runs.
std::unique_ptr<ColorSetLibrary>& ColorSetLibrary::instance() {
  static std::unique_ptr<ColorSetLibrary> s;
  return s;
}

ColorSetLibrary::ColorSetLibrary() {
  fallback.name = "fallback";
  fallback.preName = "Break_Shards";
  fallback.dibuyuanhuanColors = {glm::vec4(1.0f)};
  fallback.MakeMaterials();
}

ColorSetLibrary& ColorSetLibrary::Instance() {
  auto& s = instance();
  if (!s) {
    std::string error;
    if (!Load(&error)) eng::log::error("themes: " + error);
  }
  return *s;
}

bool ColorSetLibrary::Load(std::string* error, const std::string& path) {
  auto& s = instance();
  // The new object goes in before the file is read, so after a failed load Instance still has one
  // to dereference, with an empty list and the fallback.
  s.reset(new ColorSetLibrary());
  auto list = AmbientColorSetList::Load(path, error);
  if (!list) return false;
  s->colors = std::move(*list);
  if (static_cast<int>(s->colors.list.size()) < kThemesExpected) {
    auto file = eng::resources::resolve(path);
    eng::log::error("themes: " + (file ? file->string() : path) + ": list holds " +
                    std::to_string(s->colors.list.size()) + " themes; one per skin id (" +
                    std::to_string(kThemesExpected) + ") is needed");
  }
  return true;
}

void ColorSetLibrary::ResetForTests() { instance().reset(); }

const AmbientColorSet& ColorSetLibrary::GetTheme(int index) const {
  const auto& list = colors.list;
  if (index >= 0 && static_cast<std::size_t>(index) < list.size()) return list[static_cast<std::size_t>(index)];
  eng::log::error("themes: no theme " + std::to_string(index) + " (the list holds " + std::to_string(list.size()) +
                  "); using theme 0");
  // With 20 themes, index 20 or -1 gives theme 0.
  return list.empty() ? fallback : list.front();
}

}  // namespace rf
