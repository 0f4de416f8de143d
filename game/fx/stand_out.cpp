// StandOut: the mix toward black or white found in small steps, nearest first.
#include "game/fx/stand_out.h"

#include <algorithm>

#include "engine/render/lighting_model.h"
#include "game/tower/ambient_color_set.h"

namespace rf {

namespace {
// The weakest contrast decides, since the colour must read against each one behind it. An empty
// list gives 1e9, so StandOut then keeps its colour for any ordinary minimum.
float leastContrast(glm::vec3 c, std::initializer_list<glm::vec3> behind) {
  float least = 1e9f;
  for (const glm::vec3& b : behind) least = std::min(least, eng::lighting::contrastRatio(c, b));
  return least;
}
}  // namespace

glm::vec4 StandOut(const glm::vec4& colour, std::initializer_list<glm::vec3> behind, float minimum) {
  const glm::vec3 own(colour);
  constexpr int kSteps = 40;
  glm::vec3 best = own;
  float bestContrast = leastContrast(own, behind);
  // Each step mixes in another 1/40, or 0.025. A colour that already has the contrast never enters
  // the loop.
  for (int i = 0; i <= kSteps && bestContrast < minimum; ++i) {
    const float t = static_cast<float>(i) / kSteps;
    // Black is tried before white, so it wins when both would reach the minimum at the same step.
    for (const glm::vec3 toward : {glm::vec3(0.0f), glm::vec3(1.0f)}) {
      const glm::vec3 c = glm::mix(own, toward, t);
      const float k = leastContrast(c, behind);
      // Only an improvement replaces `best`, so if no step reaches the minimum, the strongest mix
      // seen is what remains.
      if (k > bestContrast) {
        best = c;
        bestContrast = k;
      }
      if (k >= minimum) break;
    }
  }
  return glm::vec4(best, colour.a);
}

glm::vec4 BallPieceColour(const glm::vec4& skinColour, const AmbientColorSet& theme, float screenHeight) {
  // The clamp holds samples inside the window: at a height of 0.05 they fall at 0, 0.05 and 0.15.
  auto sky = [&](float h) { return glm::vec3(glm::mix(theme.bg.top, theme.bg.bottom, std::clamp(h, 0.0f, 1.0f))); };
  return StandOut(skinColour, {sky(screenHeight - 0.1f), sky(screenHeight), sky(screenHeight + 0.1f)});
}

}  // namespace rf
