// Colour themes: one AmbientColorSet sets a level's look (lights, background, ring and goal-ring
// materials, the ring-break effect). Colours come from assets/colorset.json; the shared
// materials are made from them once, without any GPU work.
#pragma once
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/material.h"

namespace rf {

// The background is generated: a vertical gradient, top of the screen to bottom.
struct BackgroundGradient {
  glm::vec4 top{1.0f};
  glm::vec4 bottom{1.0f};
};

struct AmbientColorSet {
  int ballId = 0;                   // the skin the theme was made for (informative)
  glm::vec4 ambientColorSet{1.0f};  // ambient light
  glm::vec4 lightColorSet{1.0f};    // main light
  BackgroundGradient bg;
  eng::MaterialPtr yuanhuan;                   // opaque ring segments, walls, rotating walls
  eng::MaterialPtr toumingyuanhuan;            // see-through (breakable) ring segments
  std::vector<eng::MaterialPtr> dibuyuanhuan;  // the goal ring's surface
  // The same two for rings deep in the tower, seen small: the highlight per vertex.
  eng::MaterialPtr yuanhuanFar, toumingyuanhuanFar;
  std::string preName;  // pool of the ring-break effect

  // The colours the materials were made from, and the theme's display name.
  std::string name;
  glm::vec4 yuanhuanColor{1.0f};
  glm::vec4 toumingyuanhuanColor{1.0f, 1.0f, 1.0f, 0.4f};
  std::vector<glm::vec4> dibuyuanhuanColors;

  // (Re)makes the shared materials from the colours above.
  void MakeMaterials();
};

// The theme without its colours; part of the data model, unused by play.
struct BgAndColor {
  BackgroundGradient bg;
  eng::MaterialPtr yuanhuan;
  eng::MaterialPtr toumingyuanhuan;
  std::vector<eng::MaterialPtr> dibuyuanhuan;
  std::string preName;

  static BgAndColor From(const AmbientColorSet& theme) {
    return {theme.bg, theme.yuanhuan, theme.toumingyuanhuan, theme.dibuyuanhuan, theme.preName};
  }
};

// The theme list resource ("colorset" = assets/colorset.json): {"list": [theme, ...]}.
struct AmbientColorSetList {
  static constexpr const char* kResourcePath = "colorset";

  std::vector<AmbientColorSet> list;

  // nullopt, with `*error` naming the file and the field at fault, for a missing or malformed
  // document. Materials are made for every theme.
  static std::optional<AmbientColorSetList> Load(const std::string& path, std::string* error);
  static std::optional<AmbientColorSetList> Parse(const nlohmann::json& doc, const std::string& file,
                                                  std::string* error);
};

}  // namespace rf
