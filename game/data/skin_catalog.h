// The 20 ball skins as data (assets/skins.json): look, colour theme, paint-splat pool, bounce
// force and squash curve of each, and the colour of every splat pool they name.
#pragma once
#include <glm/glm.hpp>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/curve.h"

namespace rf {

enum class SkinPattern { Solid, Stripe, Dots, Glow };
const char* toString(SkinPattern pattern);

struct SkinDef {
  int id = 0;
  std::string name;
  glm::vec4 color{1.0f};           // body colour
  glm::vec4 secondaryColor{1.0f};  // stripes, dots or glow; the body colour when not given
  SkinPattern pattern = SkinPattern::Solid;
  int colorId = 0;                       // colour theme index
  std::string effectName;                // paint-splat pool
  float jumpForce = 5;                   // upward impulse of a bounce (impulse units: mass x m/s)
  eng::AnimationCurve donghuaAnimation;  // x scale of the visual over the 0.8 s squash
};

class SkinCatalog {
 public:
  static constexpr const char* kResourcePath = "skins";
  static constexpr int kSkinCount = 20;
  static constexpr float kSquashSeconds = 0.8f;

  // The shared catalog; when start-up has not loaded it, the first call loads "skins" and a
  // failure is logged (the catalog is then empty).
  static const SkinCatalog& Instance();
  // Start-up: (re)builds the shared catalog from `path`; false with `*error` on bad data.
  static bool Load(std::string* error, const std::string& path = kResourcePath);
  static void ResetForTests();

  // nullopt, with `*error` naming the file and the field at fault: a missing field, a wrong
  // kind, fewer than 20 skins, ids out of order, a squash curve that does not start and end
  // at 1 within 0..0.8 s, or a splat pool without a colour.
  static std::optional<SkinCatalog> Read(const std::string& path, std::string* error);
  static std::optional<SkinCatalog> Parse(const nlohmann::json& doc, const std::string& file, std::string* error);

  const std::vector<SkinDef>& skins() const { return skins_; }
  // nullptr for an id outside the catalog.
  const SkinDef* find(int id) const;
  // Splat pool name -> the colour of its paint.
  const std::map<std::string, glm::vec4>& splatColors() const { return splats_; }

 private:
  std::vector<SkinDef> skins_;
  std::map<std::string, glm::vec4> splats_;
};

}  // namespace rf
