// The faces of the buttons that carry white labels ("Cancel", "Resume", "Replay"...) are dark
// enough for them, and stand apart from the white panels they sit on, at 3:1 or more.
#include <gtest/gtest.h>

#include "engine/render/lighting_model.h"
#include "game/ui/hud_style.h"

namespace {

namespace c = rf::hud::color;

TEST(ButtonContrast, WhiteLabelsReadOnEveryButtonFace) {
  const std::pair<const char*, glm::vec4> faces[] = {
      {"green", c::kGreen}, {"orange", c::kOrange}, {"blue", c::kBlue}, {"red", c::kRed}, {"grey", c::kGrey}};
  for (const auto& [name, face] : faces) {
    EXPECT_GE(eng::lighting::contrastRatio(glm::vec3(face), glm::vec3(c::kWhite)), 3.0f) << name;
    EXPECT_GE(eng::lighting::contrastRatio(glm::vec3(face), glm::vec3(c::kPanel)), 3.0f) << name << " on a panel";
  }
}

}  // namespace
