// The ball in play wears its skin as the skin's picture shows it: a patterned ball's paint holds
// both its body colour and its second colour (white dots and stripes included), and a plain
// ball is its body colour.
#include <gtest/gtest.h>

#include "engine/render/image.h"
#include "engine/render/mesh_renderer.h"
#include "game/data/skin_catalog.h"
#include "game/play/game_play.h"
#include "tests/support/game_fixture.h"

namespace rf {
namespace {

class BallPaint : public test::GameFixture {};

// Share of the ball's paint within `tolerance` of `c` (material colour times texel).
float ShareOf(const eng::Material& m, glm::vec3 c, float tolerance = 0.03f) {
  const eng::Image* img = m.texture ? eng::TextureRegistry::instance().get(m.texture) : nullptr;
  if (!img) return glm::length(glm::vec3(m.color) - c) <= tolerance ? 1.0f : 0.0f;
  int hit = 0;
  const int n = img->width * img->height;
  for (int i = 0; i < n; ++i) {
    const std::uint8_t* p = &img->rgba[static_cast<std::size_t>(i) * 4];
    const glm::vec3 painted = glm::vec3(m.color) * glm::vec3(p[0], p[1], p[2]) / 255.0f;
    if (glm::length(painted - c) <= tolerance) ++hit;
  }
  return static_cast<float>(hit) / static_cast<float>(n);
}

TEST_F(BallPaint, EveryBallWearsBothColoursOfItsSkin) {
  StartScene();
  int patterned = 0;
  for (const SkinDef& s : SkinCatalog::Instance().skins()) {
    SCOPED_TRACE(s.name);
    eng::GameObject* ball = world->instantiate(GamePlay::Instance->Data().balls[static_cast<std::size_t>(s.id)]);
    ASSERT_NE(ball, nullptr);
    eng::Transform* body = ball->transform().find("Body");
    ASSERT_NE(body, nullptr);
    const eng::Material& m = *body->gameObject().getComponent<eng::MeshRenderer>()->material();
    const glm::vec3 base(s.color), second(s.secondaryColor);
    if (s.pattern == SkinPattern::Stripe || s.pattern == SkinPattern::Dots) {
      ++patterned;
      EXPECT_GT(ShareOf(m, base), 0.5f) << "mostly the body colour";
      EXPECT_GT(ShareOf(m, second), 0.03f) << "the pattern shows in the second colour";
    } else if (s.pattern == SkinPattern::Solid) {
      EXPECT_EQ(ShareOf(m, base), 1.0f);
    }
    world->destroy(ball);
  }
  EXPECT_GE(patterned, 7);
}

}  // namespace
}  // namespace rf
